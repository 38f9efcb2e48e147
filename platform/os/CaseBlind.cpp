/*
 * Finds files and folders whose names are spelt in another case than on disk, and tells whether a
 * path may lead to a given file. `ResolveWith` corrects a path name by name from folder listings.
 * The free functions list folders afresh at each call, while `TCaseBlindCache` keeps listings and
 * found folders until `Clear`, so it does not notice later changes on disk. `TNamedFile` and
 * `MayHoldFile` add real paths and file identities, to see through symbolic and hard links.
 */
#include "platform/os/CaseBlind.h"

#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/os/Native.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <unordered_map>

namespace Kelm {
namespace {

/// A folder's entries by upper-cased name.
class TListing
{
public:
    // A folder that cannot be listed gives an empty listing, in which no name is found.
    explicit TListing(const std::string& AFolder)
    {
        for (auto& entry : TryListDirectory(AFolder.empty() ? "." : AFolder).value_or(std::vector<TDirectoryEntry>{}))
            FSpellings[UnicodeUpperCase(entry.Name)].push_back(std::move(entry));
    }

    // The exact spelling wins; another one counts if it is the sole candidate. With "Readme" and
    // "README" in the folder, "README" finds itself but "readme" finds nothing, as either could be
    // meant. The result points into this listing.
    const TDirectoryEntry* Find(const std::string& AName) const
    {
        const auto found = FSpellings.find(UnicodeUpperCase(AName));
        if (found == FSpellings.end())
            return nullptr;
        const auto& spellings = found->second;
        const auto exact = std::ranges::find(spellings, AName, &TDirectoryEntry::Name);
        if (exact != spellings.end())
            return &*exact;
        return spellings.size() == 1 ? &spellings.front() : nullptr;
    }

private:
    std::unordered_map<std::string, std::vector<TDirectoryEntry>> FSpellings;
};

std::string RootOf(std::string_view APath)
{
    return IsAbsolutePath(APath) ? "/" : "";
}

std::optional<std::string> LocateIf(std::string_view APath, bool (*AExists)(std::string_view))
{
    // `ResolvePathCase` returns a path even where nothing was found, so the result has to be
    // tested.
    auto path = ResolvePathCase(APath);
    if (!AExists(path))
        return std::nullopt;
    return path;
}

/// `ResolvePathCase`, with AListingOf giving the listing of a folder (the empty path is the current one) that stays
/// valid while the name is looked up in it.
template <typename TListingOf>
std::string ResolveWith(std::string_view APath, TListingOf&& AListingOf)
{
    // Neither a drive nor another machine's share is found here, in any spelling.
    if (HasDriveLetter(APath) || IsNetworkPath(APath) || PathExists(APath))
        return ToSlashes(APath);
    auto path = RootOf(APath);
    // Turns false at the first name that is not found; the rest is then appended as given, without
    // listing folders that are not there. With just "/data" on disk, "/Data/X/y" becomes
    // "/data/X/y".
    bool exists = true;
    for (auto& name : SplitPath(APath)) {
        if (exists && !PathExists(IncludeTrailingPathDelimiter(path) + name)) {
            // The reference keeps a listing returned by value alive to the end of this block,
            // which `entry` needs as it points into it.
            const auto& listing = AListingOf(path);
            const auto* entry = listing.Find(name);
            exists = entry != nullptr;
            if (entry)
                name = entry->Name;
        }
        path = IncludeTrailingPathDelimiter(path) + name;
    }
    return !APath.empty() && IsPathDelimiter(APath.back()) ? IncludeTrailingPathDelimiter(path) : path;
}

/// A file that has another name, a hard link, somewhere.
bool HasOtherNames(std::string_view AFile)
{
    struct statx status
    {};
    // Follows symbolic links, so the links of the file itself are counted. A failed call counts as
    // no other name.
    return statx(AT_FDCWD, Native::SystemPath(AFile).c_str(), 0, STATX_NLINK, &status) == 0 && status.stx_nlink > 1;
}

} // namespace

bool MayNameFile(std::string_view APath, std::string_view AFile)
{
    return TNamedFile(AFile).IsNamedBy(APath);
}

// The real path and the identity are taken once, here, and serve for all later questions. A file
// that does not exist leaves `FIdentity` empty.
TNamedFile::TNamedFile(std::string_view AFile) : FFile(AFile), FRealFile(RealPath(AFile))
{
    if (const auto facts = GetFileFacts(AFile))
        FIdentity = facts->Identity;
}

bool TNamedFile::IsNamedBy(std::string_view APath) const
{
    const auto path = TrimView(APath);
    // The quick test comes first because resolving the case may have to list every folder on the
    // path.
    if (path.empty() || CannotBeNamedBy(path))
        return false;
    const auto onDisk = ResolvePathCase(path);
    // Compares the path as given, then in its spelling on disk, then with links resolved.
    return SameFile(path, FFile) || SameFile(onDisk, FFile) || SameText(RealPath(onDisk), FRealFile);
}

/// A path that is there as it is spelt and is no link has its own name as the last name of its real path; then only a
/// name that may be the file's, or the file's identity, can make it name the file.
bool TNamedFile::CannotBeNamedBy(std::string_view APath) const
{
    const auto systemPath = Native::SystemPath(APath);
    const auto name = ExtractFileName(systemPath);
    const auto isPlainName = [](std::string_view AName) { return !AName.empty() && AName != "." && AName != ".."; };
    // False means "not ruled out", not "names the file". An empty name, "." or ".." tells nothing
    // about the file's name, and an equal name may well be the file's.
    if (!isPlainName(name) || !isPlainName(ExtractFileName(FFile)) || !isPlainName(ExtractFileName(FRealFile)) ||
        SameText(name, ExtractFileName(FFile)) || SameText(name, ExtractFileName(FRealFile)))
        return false;
    struct statx status
    {};
    // The link itself is examined, not its target, since a link's name says nothing about where it
    // leads. A path that is not there as spelt may exist in another case, so it is not ruled out
    // either.
    if (statx(AT_FDCWD, systemPath.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO, &status) != 0 ||
        S_ISLNK(status.stx_mode))
        return false;
    // A hard link has another name but the same device and inode, so it must not be ruled out.
    // Without an identity there was no file for this existing path to be.
    return !FIdentity ||
           *FIdentity != TFileIdentity{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino};
}

bool MayHoldFile(std::string_view AFolder, std::string_view AFile)
{
    if (IsRealPathInside(AFile, AFolder))
        return true;
    const auto file = GetFileFacts(AFile);
    // The real path already answered for the file's own place. Without a second hard link there is
    // nothing left to find, which saves walking the whole folder.
    if (!file || !HasOtherNames(AFile))
        return false;
    // Finding an entry with the same identity stops the walk, and the negation turns that into
    // true.
    return !WalkDirectory(AFolder, [&](const TDirectoryEntry& AEntry) {
        const auto facts = AEntry.IsFile ? GetFileFacts(AEntry.Path) : std::nullopt;
        return facts && facts->Identity == file->Identity ? TWalkAction::waStop : TWalkAction::waContinue;
    });
}

std::string ResolvePathCase(std::string_view APath)
{
    return ResolveWith(APath, [](const std::string& AFolder) { return TListing(AFolder); });
}

std::string ExpandFileNameCase(std::string_view APath, std::string_view ABaseFolder)
{
    return ResolvePathCase(ExpandFileName(APath, ABaseFolder));
}

std::optional<std::string> LocateFile(std::string_view APath)
{
    return LocateIf(APath, FileExists);
}

std::optional<std::string> LocateDirectory(std::string_view APath)
{
    return LocateIf(APath, DirectoryExists);
}

// Folders are remembered by the path asked for, listings by the path they were read from. `File`
// and `SearchFolder` first settle the folder and then look up a single name in its listing.
class TCaseBlindCache::TListings
{
public:
    std::optional<std::string> File(std::string_view APath)
    {
        const auto folder = Folder(ExtractFileDir(APath));
        const auto* entry = folder ? ListingOf(*folder).Find(ExtractFileName(APath)) : nullptr;
        // A folder of that name is no answer to a request for a file.
        if (!entry || !entry->IsFile)
            return std::nullopt;
        return IncludeTrailingPathDelimiter(*folder) + entry->Name;
    }

    /// The empty path is the current folder.
    std::optional<std::string> Folder(const std::string& APath)
    {
        // Misses are remembered too: a folder created after a failed search stays unknown until
        // the cache is cleared.
        if (const auto known = FFolders.find(APath); known != FFolders.end())
            return known->second;
        // The search calls `Folder` again for the parents and adds them to the same map; the right
        // side of the assignment is evaluated before this entry is made.
        return FFolders[APath] = SearchFolder(APath);
    }

    std::string ResolvePathCase(std::string_view APath)
    {
        return ResolveWith(APath, [this](const std::string& AFolder) -> const TListing& { return ListingOf(AFolder); });
    }

private:
    // Climbs until a folder exists as spelt or the path is empty, then corrects the names on the
    // way back. For "Src/Lib" with "src/lib" on disk, the parent "Src" becomes "src", and "Lib" is
    // then looked up there.
    std::optional<std::string> SearchFolder(const std::string& APath)
    {
        if (APath.empty() || DirectoryExists(APath))
            return APath;
        const auto parent = HasDriveLetter(APath) ? std::nullopt : Folder(ExtractFileDir(APath));
        if (!parent)
            return std::nullopt;
        const auto name = ExtractFileName(APath);
        // These are steps, not names to look up in a listing.
        if (name == "." || name == "..")
            return CombinePath(*parent, name);
        const auto* entry = ListingOf(*parent).Find(name);
        if (!entry || !entry->IsDirectory)
            return std::nullopt;
        return IncludeTrailingPathDelimiter(*parent) + entry->Name;
    }

    const TListing& ListingOf(const std::string& AFolder)
    {
        // The folder is read just once, when its key is new. References to the map's values stay
        // valid as others are added, which `ResolveWith` relies on.
        return FListings.try_emplace(AFolder, AFolder).first->second;
    }

    std::unordered_map<std::string, std::optional<std::string>> FFolders;
    std::unordered_map<std::string, TListing> FListings;
};

TCaseBlindCache::TCaseBlindCache() : FListings(std::make_unique<TListings>()) {}
// Defined here, where `TListings` is complete, as the `unique_ptr` needs in order to delete it.
TCaseBlindCache::~TCaseBlindCache() = default;
// The cache moved from is left without listings and must not be asked until `Clear` or an
// assignment gives it new ones.
TCaseBlindCache::TCaseBlindCache(TCaseBlindCache&&) noexcept = default;
TCaseBlindCache& TCaseBlindCache::operator=(TCaseBlindCache&&) noexcept = default;

std::optional<std::string> TCaseBlindCache::LocateFile(std::string_view APath)
{
    return FListings->File(APath);
}

std::optional<std::string> TCaseBlindCache::LocateDirectory(std::string_view APath)
{
    // "Lib/" and "Lib" share one entry, and the delimiter is put back below. An empty path gives
    // nothing, which also keeps `back` from being called on it.
    auto folder = APath.empty() ? std::nullopt : FListings->Folder(ExcludeTrailingPathDelimiter(APath));
    if (folder && IsPathDelimiter(APath.back()))
        return IncludeTrailingPathDelimiter(*folder);
    return folder;
}

std::string TCaseBlindCache::ResolvePathCase(std::string_view APath)
{
    return FListings->ResolvePathCase(APath);
}

std::string TCaseBlindCache::ExpandFileNameCase(std::string_view APath, std::string_view ABaseFolder)
{
    return ResolvePathCase(ExpandFileName(APath, ABaseFolder));
}

void TCaseBlindCache::Clear()
{
    FListings = std::make_unique<TListings>();
}

} // namespace Kelm
