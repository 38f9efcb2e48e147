/*
 * Makes, fills and removes folders below the temporary folder that belong to one user. The
 * per-user folder has a fixed name, so its owner and mode are checked at every call. The scratch
 * folders carry their process id in the name, by which a later sweep tells abandoned ones from
 * those in use.
 */
#include "platform/os/TempFolder.h"

#include "platform/os/Directory.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Native.h"
#include "platform/os/OwnerTag.h"
#include "platform/os/Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace Kelm {

std::string UserTemporaryFolder()
{
    const auto path = CombinePath(RealPath(TemporaryFolder()), fmt::format("kelm-{}", getuid()));
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        Native::Fail<EInOutError>("create folder", path);
    // Owner and mode are read and changed through this one descriptor, so all the checks concern
    // the same folder even if the name is replaced meanwhile. O_NOFOLLOW makes a link in the last
    // place fail here.
    const TFileDescriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat facts
    {};
    if (!folder || fstat(folder.Get(), &facts) != 0)
        Native::Fail<EInOutError>("open folder", path);
    if (facts.st_uid != getuid())
        throw EInOutError(OsText(OsWordings::OtherUsersFolder, {path}), ErrorAccessDenied);
    // Any bit for group or others counts: 0755 & 077 is 055, so such a folder is set to 0700.
    if ((facts.st_mode & 077) != 0 && fchmod(folder.Get(), 0700) != 0)
        Native::Fail<EInOutError>("close folder to others", path);
    return path;
}

void RemoveAbandonedTempFolders(std::string_view APrefix)
{
    // A temporary folder that cannot be listed counts as empty.
    for (const auto& entry : TryListDirectory(TemporaryFolder()).value_or(std::vector<TDirectoryEntry>())) {
        struct stat facts
        {};
        if (entry.IsDirectory && !entry.IsLink &&
            HasProcessEnded(ProcessInName(entry.Name, fmt::format("{}-", APrefix), "-??????")) &&
            lstat(entry.Path.c_str(), &facts) == 0 && facts.st_uid == getuid())
            DeleteTree(entry.Path);
    }
}

TTempFolder::TTempFolder(std::string_view APrefix, std::string_view AParent)
    : FPath(CombinePath(RealPath(AParent.empty() ? TemporaryFolder() : AParent),
                        fmt::format("{}-{}-XXXXXX", APrefix, CurrentProcessId())))
{
    // Replaces the six X in FPath itself, so the member holds the final name from here on.
    if (!mkdtemp(FPath.data()))
        Native::Fail<EInOutError>("create folder", FPath);
}

TTempFolder::~TTempFolder()
{
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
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
