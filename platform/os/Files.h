// Asking about files and reading them whole. Any thread.
//
// Like everything in this layer, these routines accept either delimiter and take names in their exact letter case.
// Pass a name that comes from a user or a project file through CaseBlind.h first. Bytes are held in std::string.
#pragma once

#include "platform/os/OsError.h"

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Kelm {

using TFileTime = std::chrono::system_clock::time_point;

/// Equal for all names of one file. Replacing a file gives it a new identity: key maps by RealPath.
struct TFileIdentity
{
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;

    auto operator<=>(const TFileIdentity&) const = default;
};

struct TFileFacts
{
    TFileIdentity Identity;
    std::uint64_t Size = 0;
    TFileTime Modified;
    TFileTime Created; ///< The time of the last change where the file system records no birth.
    bool IsDirectory = false;
    bool IsRegular = false;    ///< False for folders, devices, pipes and sockets.
    bool IsReadOnly = false;   ///< Nobody has write permission; holds for the superuser too.
    bool IsExecutable = false; ///< Somebody has execute permission.
};

/// Follows links; nothing when the path leads nowhere.
std::optional<TFileFacts> GetFileFacts(std::string_view APath);

/// True for a regular file or a link to one.
bool FileExists(std::string_view APath);
/// Whether replacing the file would pull it from under a user: a program runs from it (opening it for writing fails
/// with ETXTBSY), or this process has it mapped, as a loaded module. Other open files do not count, nor do files
/// that are merely read-only. False for a file that does not exist.
bool IsFileInUse(std::string_view APath);
bool DirectoryExists(std::string_view APath);
/// True for anything of that name, a dangling link included.
bool PathExists(std::string_view APath);
bool IsSymbolicLink(std::string_view APath);

/// The absolute path with every link resolved; the part that does not exist yet is appended as it is. Two paths
/// name the same file when these texts are equal, which makes the result the key for maps of files.
std::string RealPath(std::string_view APath);
/// `RealPath` for the many files of one pass: the links along each folder are resolved once, so later changes of
/// them go unnoticed. One thread at a time.
class TRealPathCache
{
public:
    std::string RealPath(std::string_view APath);

private:
    struct TResolved
    {
        std::string Path;
        /// Of the links that a path may pass through.
        int LinksLeft;
    };
    std::unordered_map<std::string, TResolved> FFolders;
};

/// By identity when both exist, else by real path, or, where neither is there yet, as one name in one folder, the
/// folders compared by identity (a folder reached through a bind mount has a real path of its own). An empty path
/// equals nothing.
bool SameFile(std::string_view AFirst, std::string_view ASecond);
/// Whether APath, which need not exist, is AFolder or lies below it once all links are resolved.
bool IsRealPathInside(std::string_view APath, std::string_view AFolder);

/// Throws EFOpenError or EReadError.
std::string ReadFileBytes(std::string_view APath);
std::optional<std::string> TryReadFileBytes(std::string_view APath);

/// The file as UTF-8 without byte-order mark, its bytes read as `DecodeAnyText` reads them, so that every reader sees
/// a file alike. Throws like ReadFileBytes.
std::string ReadAllText(std::string_view APath);

} // namespace Kelm
