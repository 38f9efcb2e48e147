#include "platform/os/TempFolder.h"

#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Native.h"
#include "platform/os/Path.h"

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>

namespace Kelm {

TTempFolder::TTempFolder(std::string_view APrefix, std::string_view AParent)
    : FPath(CombinePath(RealPath(AParent.empty() ? TemporaryFolder() : AParent), std::string(APrefix) + "-XXXXXX"))
{
    if (!mkdtemp(FPath.data()))
        Native::Fail<EInOutError>("create folder", FPath);
}

TTempFolder::~TTempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

std::string TTempFolder::operator/(std::string_view ARelativePath) const
{
    return CombinePath(FPath, ARelativePath);
}

std::string TTempFolder::Write(std::string_view ARelativePath, std::string_view ABytes) const
{
    // Scratch files need not survive a crash, and forcing thousands of them to disk takes minutes.
    auto path = *this / ARelativePath;
    ForceDirectories(ExtractFileDir(path));
    const TFileDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file || !Native::WriteAll(file.Get(), ABytes))
        Native::Fail<EWriteError>("write file", path);
    return path;
}

} // namespace Kelm
