#include "platform/os/Directory.h"

#include "platform/os/Files.h"
#include "platform/os/Native.h"
#include "platform/os/Path.h"
#include "platform/runtime/Unicode.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <set>

namespace Kelm {
namespace {

TDirectoryEntry Describe(DIR* AStream, const dirent& AEntry, const std::string& APrefix)
{
    struct stat status
    {};
    auto type = AEntry.d_type;
    if (type == DT_UNKNOWN && fstatat(dirfd(AStream), AEntry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0)
        type = IFTODT(status.st_mode);
    const bool isLink = type == DT_LNK;
    if (isLink && fstatat(dirfd(AStream), AEntry.d_name, &status, 0) == 0)
        type = IFTODT(status.st_mode);
    return {AEntry.d_name, APrefix + AEntry.d_name, type == DT_DIR, type == DT_REG, isLink};
}

std::vector<TDirectoryEntry> SortedByName(std::vector<TDirectoryEntry> AEntries)
{
    std::vector<std::pair<std::string, TDirectoryEntry*>> order;
    order.reserve(AEntries.size());
    for (auto& entry : AEntries)
        order.emplace_back(UnicodeUpperCase(entry.Name) + '\0' + entry.Name, &entry);
    std::ranges::sort(order);

    std::vector<TDirectoryEntry> sorted;
    sorted.reserve(order.size());
    for (const auto& [key, entry] : order)
        sorted.push_back(std::move(*entry));
    return sorted;
}

/// 0, or the errno value.
int ReadEntries(std::string_view AFolder, std::vector<TDirectoryEntry>& AEntries)
{
    const auto prefix = IncludeTrailingPathDelimiter(Native::SystemPath(AFolder));
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(prefix.c_str()), closedir);
    while (stream) {
        errno = 0;
        const dirent* entry = readdir(stream.get());
        if (!entry)
            break;
        if (const std::string_view name = entry->d_name; name != "." && name != "..")
            AEntries.push_back(Describe(stream.get(), *entry, prefix));
    }
    return errno;
}

class TWalk
{
public:
    using TVisit = std::function<TWalkAction(const TDirectoryEntry&)>;

    TWalk(std::string_view ARoot, const TVisit& AVisit) : FRoot(ARoot), FVisit(AVisit) {}

    bool Enter(std::string_view AFolder)
    {
        const auto facts = GetFileFacts(AFolder);
        if (!facts || !FEntered.insert(facts->Identity).second)
            return true;
        for (const auto& entry : TryListDirectory(AFolder).value_or(std::vector<TDirectoryEntry>{})) {
            const auto action = FVisit(entry);
            if (action == TWalkAction::waStop)
                return false;
            if (action == TWalkAction::waContinue && LeadsToNewFolder(entry) && !Enter(entry.Path))
                return false;
        }
        return true;
    }

private:
    /// A folder below the root is reported under its own name, whichever link sorts before it.
    bool LeadsToNewFolder(const TDirectoryEntry& AEntry) const
    {
        return AEntry.IsDirectory && !(AEntry.IsLink && IsRealPathInside(AEntry.Path, FRoot));
    }

    std::string_view FRoot;
    const TVisit& FVisit;
    std::set<TFileIdentity> FEntered;
};

std::vector<std::string> ListMatching(std::string_view AFolder, std::string_view AMask, TSearchDepth ADepth,
                                      bool TDirectoryEntry::*AKind)
{
    std::vector<std::string> paths;
    WalkDirectory(AFolder, [&](const TDirectoryEntry& entry) {
        if (entry.*AKind && MatchesMask(entry.Name, AMask))
            paths.push_back(entry.Path);
        return ADepth == TSearchDepth::sdRecursive ? TWalkAction::waContinue : TWalkAction::waSkipFolder;
    });
    return paths;
}

} // namespace

std::vector<TDirectoryEntry> ListDirectory(std::string_view AFolder)
{
    std::vector<TDirectoryEntry> entries;
    if (const int error = ReadEntries(AFolder, entries))
        Native::Fail<EInOutError>("list folder", AFolder, error);
    return SortedByName(std::move(entries));
}

std::optional<std::vector<TDirectoryEntry>> TryListDirectory(std::string_view AFolder)
{
    std::vector<TDirectoryEntry> entries;
    if (ReadEntries(AFolder, entries) != 0)
        return std::nullopt;
    return SortedByName(std::move(entries));
}

std::vector<std::string> ListFiles(std::string_view AFolder, std::string_view AMask, TSearchDepth ADepth)
{
    return ListMatching(AFolder, AMask, ADepth, &TDirectoryEntry::IsFile);
}

std::vector<std::string> ListDirectories(std::string_view AFolder, std::string_view AMask, TSearchDepth ADepth)
{
    return ListMatching(AFolder, AMask, ADepth, &TDirectoryEntry::IsDirectory);
}

bool WalkDirectory(std::string_view AFolder, const std::function<TWalkAction(const TDirectoryEntry&)>& AVisit)
{
    return TWalk(AFolder, AVisit).Enter(AFolder);
}

} // namespace Kelm
