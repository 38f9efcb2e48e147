/*
 * Answers questions about files by path: what they are, whether two names mean one file, where
 * links lead and what a file holds. GetFileFacts is the base of the existence, identity and in-use
 * checks; it follows links, whereas PathExists and IsSymbolicLink look at the entry itself. Real
 * paths come from ResolveLinks, which works name by name on text and reads links as it meets them,
 * so missing names are allowed. TRealPathCache keeps the resolved folders between calls, and
 * nothing else here holds state.
 */
#include "platform/os/Files.h"

#include "platform/os/Environment.h"
#include "platform/os/FileReader.h"
#include "platform/os/Native.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

namespace Kelm {
namespace {

using Native::SystemPath;

TFileTime ToFileTime(const statx_timestamp& AStamp)
{
    // A file system can hold dates that nanoseconds in 64 bits cannot.
    constexpr std::int64_t limit = 9'000'000'000;
    // The limit of 9e9 seconds is 9e18 nanoseconds, below the 64-bit maximum of about 9.22e18, so
    // adding the nanosecond part cannot overflow. Dates beyond roughly 285 years from 1970 are
    // pinned there.
    return TFileTime(std::chrono::seconds(std::clamp<std::int64_t>(AStamp.tv_sec, -limit, limit)) +
                     std::chrono::nanoseconds(AStamp.tv_nsec));
}

std::optional<std::string> LinkTarget(const std::string& APath)
{
    std::string target(PATH_MAX, '\0');
    const auto length = readlink(APath.c_str(), target.data(), target.size());
    // readlink fails on a missing name and on one that is no link, so both give nullopt. It writes
    // no terminator; the length alone marks the end.
    if (length <= 0)
        return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    return target;
}

/// The kernel's own limit.
constexpr int LinkLimit = 40;

/// Unlike realpath(3) this goes on past names that do not exist, and sees where a dangling link points.
std::string ResolveLinks(std::string AFolder, std::string_view APath, int& ALinksLeft)
{
    auto path = IsAbsolutePath(APath) ? "/" : std::move(AFolder);
    ForEachPathName(APath, [&](std::string_view AName) {
        if (AName == "..") {
            // Links before the ".." are already resolved, so this leaves the folder that a link
            // led to. With /a/l pointing to /b/c, "/a/l/../x" becomes /b/x, not /a/x.
            path = ExtractFileDir(path);
        } else if (AName != ".") {
            auto next = IncludeTrailingPathDelimiter(path).append(AName);
            const auto target = ALinksLeft > 0 ? LinkTarget(next) : std::nullopt;
            // A relative target starts from the folder that holds the link, an absolute one from
            // the root. The count is shared by reference through the whole recursion, so a loop of
            // links ends: at zero, further links are kept as plain names.
            path = target ? ResolveLinks(path, *target, --ALinksLeft) : std::move(next);
        }
    });
    return path;
}

} // namespace

std::optional<TFileFacts> GetFileFacts(std::string_view APath)
{
    struct statx status
    {};
    if (statx(AT_FDCWD, SystemPath(APath).c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return std::nullopt;
    // The mask tells whether the file system supplied a birth time; otherwise the time of the last
    // status change stands in. Read-only means that no write bit is set for anyone: 0444 is, 0644
    // is not, whoever asks.
    return TFileFacts{
        .Identity = {makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino},
        .Size = status.stx_size,
        .Modified = ToFileTime(status.stx_mtime),
        .Created = ToFileTime((status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_ctime),
        .IsDirectory = S_ISDIR(status.stx_mode),
        .IsRegular = S_ISREG(status.stx_mode),
        .IsReadOnly = (status.stx_mode & 0222) == 0,
        .IsExecutable = (status.stx_mode & 0111) != 0,
    };
}

namespace {

/// The files that this process has mapped, by their identity, from the kernel's list of mappings.
bool IsMappedHere(const TFileIdentity& AIdentity)
{
    std::string maps;
    try {
        maps = ReadFileBytes("/proc/self/maps");
    } catch (const EOSError&) {
        return false;
    }
    for (std::string_view rest = maps; !rest.empty();) {
        const auto end = rest.find('\n');
        const auto line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // "address perms offset major:minor inode path"
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        // Skipped fields do not count, so 3 means that device and inode were all read. "08:01
        // 1234" gives major 8, minor 1 (both hexadecimal) and inode 1234. Anonymous mappings have
        // inode 0 and are passed over.
        if (std::sscanf(std::string(line).c_str(), "%*s %*s %*s %x:%x %llu", &major, &minor, &inode) == 3 && inode &&
            inode == AIdentity.Inode && makedev(major, minor) == AIdentity.Device)
            return true;
    }
    return false;
}

} // namespace

bool IsFileInUse(std::string_view APath)
{
    const auto facts = GetFileFacts(APath);
    if (!facts || !facts->IsRegular)
        return false;
    // Opening for writing, without truncating, makes the kernel report ETXTBSY for a program that
    // is being run. Other failures, such as missing permission, prove nothing and leave the answer
    // to the mappings of this process.
    const int descriptor = ::open(std::string(APath).c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor >= 0)
        ::close(descriptor);
    else if (errno == ETXTBSY)
        return true;
    return IsMappedHere(facts->Identity);
}

bool FileExists(std::string_view APath)
{
    const auto facts = GetFileFacts(APath);
    return facts && facts->IsRegular;
}

bool DirectoryExists(std::string_view APath)
{
    const auto facts = GetFileFacts(APath);
    return facts && facts->IsDirectory;
}

bool PathExists(std::string_view APath)
{
    struct stat status
    {};
    // lstat does not follow the link, so a dangling one still exists here, though FileExists
    // denies it.
    return lstat(SystemPath(APath).c_str(), &status) == 0;
}

bool IsSymbolicLink(std::string_view APath)
{
    // With a trailing delimiter the system would follow the link and look at the folder behind it.
    return LinkTarget(SystemPath(ExcludeTrailingPathDelimiter(APath))).has_value();
}

std::string RealPath(std::string_view APath)
{
    if (SystemPath(APath).empty())
        return ExpandFileName(APath);
    int linksLeft = LinkLimit;
    return ResolveLinks(IsAbsolutePath(APath) ? "/" : CurrentFolder(), APath, linksLeft);
}

std::string TRealPathCache::RealPath(std::string_view APath)
{
    std::string folder;
    std::string_view name;
    ForEachPathName(APath, [&](std::string_view AName) {
        // Each name joins the folder only when the next one arrives, so "/a/b/c" ends as folder
        // "/a/b" and name "c".
        if (!name.empty())
            folder.append("/").append(name);
        name = AName;
    });
    // A relative path depends on the current folder, and a last name that looks like a drive would start anew.
    if (SystemPath(APath).empty() || !IsAbsolutePath(APath) || name.empty() || IsAbsolutePath(name))
        return Kelm::RealPath(APath);
    if (folder.empty())
        folder = "/";
    auto known = FFolders.find(folder);
    if (known == FFolders.end()) {
        int linksLeft = LinkLimit;
        auto path = ResolveLinks("/", folder, linksLeft);
        // The links still allowed are stored with the path, so that folder and last name together
        // stay within the limit: after 3 links in the folder, 37 remain. A known folder is not
        // resolved again, even if its links have changed; the last name is read anew each time.
        known = FFolders.emplace(folder, TResolved{std::move(path), linksLeft}).first;
    }
    int linksLeft = known->second.LinksLeft;
    return ResolveLinks(known->second.Path, name, linksLeft);
}

namespace {

/// The same name in the same folder, the folders compared by identity: a folder reached through a bind mount, or a
/// folder's own name, has a real path of its own.
bool IsSameEntry(std::string_view AFirst, std::string_view ASecond)
{
    const auto first = ExpandFileName(ExcludeTrailingPathDelimiter(AFirst));
    const auto second = ExpandFileName(ExcludeTrailingPathDelimiter(ASecond));
    // The root has no name to compare, so it never matches here.
    if (ExtractFileName(first).empty() || ExtractFileName(first) != ExtractFileName(second))
        return false;
    const auto firstFolder = GetFileFacts(ExtractFileDir(first));
    const auto secondFolder = firstFolder ? GetFileFacts(ExtractFileDir(second)) : std::nullopt;
    return secondFolder && firstFolder->Identity == secondFolder->Identity;
}

} // namespace

bool SameFile(std::string_view AFirst, std::string_view ASecond)
{
    if (AFirst.empty() || ASecond.empty())
        return false;
    if (AFirst == ASecond)
        return true;
    const auto first = GetFileFacts(AFirst);
    const auto second = GetFileFacts(ASecond);
    // Identity decides when both exist, so two hard links to one file are the same file.
    if (first && second)
        return first->Identity == second->Identity;
    // Without two identities the resolved paths are compared. The folder comparison is for two
    // missing names only.
    return RealPath(AFirst) == RealPath(ASecond) || (!first && !second && IsSameEntry(AFirst, ASecond));
}

bool IsRealPathInside(std::string_view APath, std::string_view AFolder)
{
    return IsPathInside(RealPath(APath), RealPath(AFolder));
}

std::string ReadFileBytes(std::string_view APath)
{
    TFileReader reader(APath);
    std::string bytes(reader.Size(), '\0');
    // Cuts the buffer to what was read, in case the file has shrunk since its size was taken.
    bytes.resize(reader.Read(bytes));
    // The file may have grown, and those under /proc claim to be empty.
    reader.ReadBlocks([&](std::string_view block) { bytes += block; });
    return bytes;
}

std::optional<std::string> TryReadFileBytes(std::string_view APath)
{
    try {
        return ReadFileBytes(APath);
    } catch (const EOSError&) {
        // Only system errors become nullopt; an empty file gives an empty string.
        return std::nullopt;
    }
}

std::string ReadAllText(std::string_view APath)
{
    return DecodeAnyText(ReadFileBytes(APath));
}

} // namespace Kelm
