/*
 * Resolves the path and encoding arguments of the file tools, turns failed checks into
 * EToolRefusal and lets changes to files run one at a time.
 */
#include "mcp/tools/files/Kelm.MCP.File.Call.h"

#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "platform/os/Files.h"

namespace Kelm::Mcp {

TStringArray EncodingNames()
{
    return {"auto", "utf-8", "utf-8-bom", "utf-16le", "utf-16be"};
}

TStringArray BomChoices()
{
    return {"auto", "true", "false"};
}

TFileEncodingChoice RequestedEncoding(const TArg<std::string>& AEncoding, const TArg<std::string>& ABom,
                                      const std::string& APath)
{
    return ResolveFileEncoding(ArgString(AEncoding), ArgString(ABom), APath, true);
}

std::string PathArg(const TPathArg& AArg)
{
    return ResolveProjectPath(NonEmptyArg(AArg));
}

std::string RequireFile(std::string APath)
{
    if (auto error = NoFileError(APath); !error.empty())
        throw EToolRefusal(std::move(error));
    return APath;
}

// Fits checks such as RewriteRefusal, where an empty string means that there is no objection.
void RefuseIfAny(const std::string& ARefusal)
{
    if (!ARefusal.empty())
        throw EToolRefusal(ARefusal);
}

Loc::TBilingual FileErrorText(std::string_view AEnglish)
{
    // The server's wordings last, so that the family's texts read inside its frames too.
    static constexpr auto wordings = Loc::Joined(FileErrors::All, RefusalWordings::All);
    return Loc::ReadBack(wordings, AEnglish);
}

// One mutex serves the whole process. The caller must keep the returned lock in a variable while
// it changes files, since a discarded one unlocks at once, and must not call again on the same
// thread while holding it: the mutex is not recursive.
std::unique_lock<std::mutex> LockFileChanges()
{
    static std::mutex changes;
    return std::unique_lock(changes);
}

} // namespace Kelm::Mcp
