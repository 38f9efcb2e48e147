// Finding files whose names were written for a file system that ignores letter case.
//
// Each name along the path is taken exactly if it exists, else in the one other spelling that does; with several
// other spellings nothing is found. The result is the path as it is spelled on disk, relative if the input was.
#pragma once

#include "platform/os/Files.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

std::optional<std::string> LocateFile(std::string_view APath);
std::optional<std::string> LocateDirectory(std::string_view APath);

/// The path with as many leading names as exist spelled as on disk, and the rest unchanged: what to open, create or
/// name in a message when the file may not exist.
std::string ResolvePathCase(std::string_view APath);
/// `ResolvePathCase` of the absolute form (`ExpandFileName`): how a file that a user, a project or a setting names is
/// opened and shown.
std::string ExpandFileNameCase(std::string_view APath, std::string_view ABaseFolder = {});

/// Whether APath names the file AFile or would name it on a system that ignores letter case: through a symbolic or
/// hard link, or spelt otherwise, also when AFile does not exist yet. For guards, which had better refuse too much.
bool MayNameFile(std::string_view APath, std::string_view AFile);

/// `MayNameFile` of one file for the many paths of a folder walk. The file is looked up once; a path that exists and
/// is no link costs one look, and is resolved only where its name or identity may be the file's. Without that each
/// path had its links resolved several times over. Any thread.
class TNamedFile
{
public:
    explicit TNamedFile(std::string_view AFile);

    bool IsNamedBy(std::string_view APath) const;

private:
    bool CannotBeNamedBy(std::string_view APath) const;

    std::string FFile;
    std::string FRealFile;
    std::optional<TFileIdentity> FIdentity;
};
/// Whether a search of the folder AFolder may read AFile: the file lies below it, or a link to it does. Links are
/// sought only while AFile has more than one name, so a search elsewhere costs no walk.
bool MayHoldFile(std::string_view AFolder, std::string_view AFile);

/// The same look-ups for hot paths: every folder is listed once, and later changes on disk go unnoticed until Clear.
/// One thread at a time.
class TCaseBlindCache
{
public:
    TCaseBlindCache();
    ~TCaseBlindCache();
    TCaseBlindCache(TCaseBlindCache&&) noexcept;
    TCaseBlindCache& operator=(TCaseBlindCache&&) noexcept;

    std::optional<std::string> LocateFile(std::string_view APath);
    std::optional<std::string> LocateDirectory(std::string_view APath);
    /// As the free functions; what exists is still asked of the disk, only the listings are kept.
    std::string ResolvePathCase(std::string_view APath);
    std::string ExpandFileNameCase(std::string_view APath, std::string_view ABaseFolder = {});
    void Clear();

private:
    class TListings;
    std::unique_ptr<TListings> FListings;
};

} // namespace Kelm
