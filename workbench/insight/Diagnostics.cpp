/*
 * Stores each file's errors in one map under a mutex, so that one thread can replace a file's list
 * while another reads it. Lookups hand out copies, which stay valid after the lock is released.
 */
#include "workbench/insight/Diagnostics.h"

#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

namespace Kelm::Workbench {

std::vector<TOTAErrorInfo> TDiagnostics::Get(const std::string& AFileName) const
{
    const std::scoped_lock lock(FLock);
    const auto found = FErrors.find(AFileName);
    return found == FErrors.end() ? std::vector<TOTAErrorInfo>{} : found->second;
}

// Replaces the file's whole list; errors of an earlier check are not merged in.
void TDiagnostics::Set(const std::string& AFileName, std::vector<TOTAErrorInfo> AErrors)
{
    const std::scoped_lock lock(FLock);
    FErrors[AFileName] = std::move(AErrors);
}

void TDiagnostics::Forget(const std::string& AFileName)
{
    const std::scoped_lock lock(FLock);
    FErrors.erase(AFileName);
}

bool IsCheckedSource(std::string_view AFileName)
{
    return MatchText(ExtractFileExt(AFileName), {".pas", ".pp", ".dpr", ".dpk", ".lpr"});
}

} // namespace Kelm::Workbench
