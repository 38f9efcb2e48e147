// The component entries of the package map, resolved against the folders of this computer. An object serves one scan
// and does not follow later changes on disk. One thread at a time.
#pragma once

#include "platform/runtime/Regex.h"
#include "sbom/engine/detection/packages/SBOM.PackageMap.h"

#include <map>

namespace Kelm::Sbom {

struct TComponentHit
{
    TComponentEntry Entry;
    std::string RootDir;
    std::string Version;
    bool VersionFromDirName = false;
};

class TComponentRules
{
public:
    /// Warns of each entry that has no effect and says how many are in effect, unless AQuiet: a caller that asks about
    /// one entry at a time would fill the log with these.
    explicit TComponentRules(const std::vector<TComponentEntry>& AEntries, bool AQuiet = false);

    /// The entry with the deepest root at or above the folder; among equals the last of the data folder.
    std::optional<TComponentHit> FindForDir(const std::string& ADir);

private:
    struct TResolved
    {
        TComponentEntry Entry;
        std::string Dir;               ///< With a placeholder, the folder that holds the versions.
        std::optional<TRegex> Segment; ///< Matches the name of one version's folder.
    };

    static std::optional<TResolved> Resolve(const TComponentEntry& AEntry, bool AQuiet);
    static std::optional<TComponentHit> MatchEntry(const TResolved& AResolved, const std::string& ADir);
    std::string VersionFromFile(const TComponentEntry& AEntry, const std::string& ARootDir);

    std::vector<TResolved> FResolved;
    std::map<TStringArray, std::string> FVersionCache;
};

} // namespace Kelm::Sbom
