// "package-map.json" tells the engine what folders do not say about themselves. There are two layers: the file beside
// the engine, then the one in the data folder. Both are cached per module, without a lock, and read again when one
// changes. Bad entries are logged and left out; nothing here raises.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/document/Tools.global.Records.h"

#include <optional>
#include <vector>

namespace Kelm::Sbom {

class TVirtualSBOMIndex;

enum TComponentLayer { clShipped, clDataDir };

inline constexpr std::string_view VersionPlaceholder = "{version}";

/// What both kinds of entry can add to a package.
struct TPackageOrigin
{
    std::string License;
    TSBOMSupplier Manufacturer;
    TSBOMSupplier Supplier;
};

/// Declares that all units below a folder form one component.
struct TComponentEntry : TPackageOrigin
{
    std::string Root; ///< May hold macros, and "{version}" in its last folder name.
    std::string Name;
    std::string Purl; ///< Without a version.
    std::string Version;
    std::string VersionFile;
    std::string VersionPattern;
    std::string VersionFormat;
    std::string Source; ///< The file that holds the entry.
    TComponentLayer Layer = clDataDir;

    std::string IdentityPurl() const;
    std::string DisplayName() const;
    /// The entry as the file holds it.
    TJson ToJson() const;
};

/// Completes a package that was detected, chosen by its name, its git remote or both.
struct TPackageMapEntry : TPackageOrigin
{
    std::string Name;
    std::string GitRemote; ///< "host/owner/repository" in lower case.
    std::string Source;
};

/// In layer order; they need not exist.
TStringArray PackageMapFiles();

/// Of both layers and unchecked; see ComponentEntryProblem.
std::vector<TComponentEntry> GetComponentEntries();
/// The first that fits, so a shipped entry wins.
std::optional<TPackageMapEntry> FindPackageMapEntry(std::string_view AName, std::string_view ARemote);

/// Makes the entries the component entries of the data folder's file; its other members and package entries stay.
/// Raises, leaving the file as it was, when it cannot be read or holds no JSON object.
void SaveComponentEntries(const std::vector<TComponentEntry>& AEntries);

/// Empty when the entry is usable.
std::string ComponentEntryProblem(const TComponentEntry& AEntry);
std::optional<std::string> FindVirtualSBOMFor(const TComponentEntry& AEntry, const TVirtualSBOMIndex& AIndex);

/// The usable entries, in their order, that no virtual SBOM of the index describes.
std::vector<TComponentEntry> EntriesWithoutVirtualSBOM(const std::vector<TComponentEntry>& AEntries,
                                                       const TVirtualSBOMIndex& AIndex);
/// The fixed version, else the highest that the entry's folders on this computer give; empty when none does.
std::string ResolveEntryVersion(const TComponentEntry& AEntry);
/// Negative, zero or positive. Both split at ".", "-", "_", " " and "+"; a pair of numbers compares as numbers, any
/// other pair as text ignoring case, and a missing segment is empty text, so 2.0 comes before 2.0.1 and 1.0-beta
/// after 1.0.
int CompareVersionStrings(std::string_view ALeft, std::string_view ARight);

} // namespace Kelm::Sbom
