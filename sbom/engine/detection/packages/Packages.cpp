/*
 * Builds packages from folders and component hits and works out their purls. Classify tries the
 * sources in a fixed order, an SBOM in the folder first, then the classifiers, and falls back on
 * the folder's name, so there is always a package to return. The Create routines then add what is
 * still lacking, from a virtual SBOM and from the package map. The order is the ranking of the
 * sources: later steps are skipped once an SBOM was found, or fill only empty fields.
 * CreateComponent goes its own way and takes the identity from the map entry.
 */
#include "sbom/engine/detection/packages/Packages.h"

#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "sbom/engine/detection/packages/ComponentRules.h"
#include "sbom/engine/detection/packages/FallbackFolders.h"
#include "sbom/engine/detection/packages/PackageSources.h"
#include "sbom/engine/detection/packages/RadStudio.h"
#include "sbom/engine/document/Tools.global.Purls.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

// For a folder without an SBOM. The first that claims it ends the search.
constexpr bool (*Classifiers[])(TPackage&) = {TryClassifyCppRuntime, TryClassifyDelphiSubsystem, TryClassifyPackageInfo,
                                              TryClassifyGetIt,      TryClassifySmartSetup,      TryClassifyGit};

TPackage PackageAt(const std::string& ABasePath)
{
    TPackage package;
    package.BasePath = ABasePath;
    package.PackageName = ExtractFileName(ABasePath);
    return package;
}

TPackage FallbackPackage(const std::string& ABasePath)
{
    auto package = PackageAt(ABasePath);
    package.Kind = "misc";
    // The flag records that the version is only read off the folder's name. TryVirtualSBOM uses it
    // to decide whether a differing version deserves a warning.
    if (const auto split = SplitNameVersion(package.PackageName)) {
        package.PackageName = split->Name;
        package.Version = split->Version;
        package.VersionFromDirName = true;
        LOG.Log(Format(LogLines::FallbackPackageVersionAt.English, package.PackageName, package.Version, ABasePath));
    } else {
        LOG.Log(Format(LogLines::FallbackPackageAt.English, package.PackageName, ABasePath));
    }
    return package;
}

/// Without an AIgnoredSbom, no SBOM file of the folder is read.
TPackage Classify(const std::string& ABasePath, std::optional<std::string_view> AIgnoredSbom)
{
    // The package lives inside the try block, so when a classifier raises, its half-filled state
    // is dropped and the fallback starts afresh from the path.
    try {
        auto package = PackageAt(ABasePath);
        // All classifiers work on the same package, and any_of stops at the first that returns
        // true. One that returns false must therefore leave the package unchanged, or its values
        // would leak into the next one's result.
        const auto claims = [&](auto AClassify) { return AClassify(package); };
        if (!ABasePath.empty() &&
            ((AIgnoredSbom && TryClassifySBOMFile(package, *AIgnoredSbom)) || std::ranges::any_of(Classifiers, claims)))
            return package;
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::PackageNotClassified.English, DescribeException(error), ABasePath), llWarning);
    }
    return FallbackPackage(ABasePath);
}

/// Fills the gaps of the package and names what was taken.
std::string CompleteOrigin(TPackage& APackage, const TPackageOrigin& AOrigin, const std::string& ALicenseNote)
{
    TStringArray notes;
    // Both forms of a licence must be missing before the origin's is used. It is marked as not
    // declared, because it is the map's statement and not the package's own.
    if (APackage.License.empty() && APackage.Licenses.IsNull() && !AOrigin.License.empty()) {
        APackage.License = AOrigin.License;
        APackage.LicenseDeclared = false;
        notes.push_back(ALicenseNote);
    }
    if (APackage.Manufacturer.IsEmpty() && !AOrigin.Manufacturer.IsEmpty()) {
        APackage.Manufacturer = AOrigin.Manufacturer;
        notes.emplace_back(LogLines::TakenManufacturer.English);
    }
    if (APackage.Supplier.IsEmpty() && !AOrigin.Supplier.IsEmpty()) {
        APackage.Supplier = AOrigin.Supplier;
        notes.emplace_back(LogLines::TakenSupplier.English);
    }
    return Join(notes, ", ");
}

void ApplyPackageMapEntry(TPackage& APackage)
{
    // The repository address is known only if a git remote was read before, so this has to run
    // after Classify.
    const auto entry = FindPackageMapEntry(APackage.PackageName, APackage.VcsUrl);
    if (!entry)
        return;
    if (const auto taken = CompleteOrigin(APackage, *entry, Format(LogLines::TakenLicenceOf.English, entry->License));
        !taken.empty())
        LOG.Log(Format(LogLines::PackageFrom.English, APackage.PackageName, taken, entry->Source));
    else
        LOG.Log(Format(LogLines::PackagePackageMapEntryIn.English, APackage.PackageName, entry->Source));
}

/// Returns where the version comes from.
std::string_view ApplyComponentVersion(TPackage& APackage, const TComponentHit& AHit)
{
    // The caller has read nothing but the virtual SBOM so far, so a version that is already there
    // can only come from it.
    if (AHit.Version.empty())
        return (APackage.Version.empty() ? LogLines::None : LogLines::VersionFromVirtualSbom).English;
    if (!APackage.Version.empty() && !SameText(APackage.Version, AHit.Version))
        LOG.Log(Format(LogLines::TheVirtualSBOMStatesVersion.English, APackage.VirtualSBOMFile, APackage.Version,
                       AHit.RootDir, AHit.Version),
                llWarning);
    // The version found with the component beats the virtual SBOM's. If the SBOM says "2.0" and
    // the hit "2.1", a warning is logged and "2.1" is used, together with its own note on whether
    // it comes from a folder name.
    APackage.Version = AHit.Version;
    APackage.VersionFromDirName = AHit.VersionFromDirName;
    return (AHit.VersionFromDirName ? LogLines::VersionFromFolderName : LogLines::VersionFromComponentEntry).English;
}

} // namespace

TPackage TPackage::Create(const std::string& ABasePath, const TVirtualSBOMIndex& AVirtualSBOMs,
                          std::string_view AIgnoredSbom)
{
    // The package's name is the last part of the path, so a trailing separator has to go first.
    auto package = Classify(ExcludeTrailingPathDelimiter(ABasePath), AIgnoredSbom);
    if (!package.HasSBOM())
        TryVirtualSBOM(package, AVirtualSBOMs);
    // The map is the last resort: it is asked only when neither the folder nor the index supplied
    // an SBOM.
    if (!package.HasSBOM() && package.IsComponent())
        ApplyPackageMapEntry(package);
    return package;
}

TPackage TPackage::CreateProject(const std::string& ABasePath, std::string AName,
                                 const TVirtualSBOMIndex& AVirtualSBOMs)
{
    // With no value for the ignored file, SBOM files in the project's folder are not read at all.
    auto package = Classify(ExcludeTrailingPathDelimiter(ABasePath), std::nullopt);
    // The lookup still uses the name found by Classify. The project's name is set afterwards and
    // so replaces one that the virtual SBOM may have brought.
    if (!package.HasSBOM())
        TryVirtualSBOM(package, AVirtualSBOMs);
    package.SetProjectIdentity(std::move(AName));
    return package;
}

TPackage TPackage::Create(const std::string& ABasePath)
{
    // Builds a new index on each call. For many packages, build one index and use the overload
    // that takes it.
    return Create(ABasePath, TVirtualSBOMIndex(GetVirtualSBOMDir()));
}

TPackage TPackage::CreateComponent(const TComponentHit& AHit, const TVirtualSBOMIndex& AVirtualSBOMs)
{
    const auto& entry = AHit.Entry;
    TPackage package;
    package.BasePath = ExcludeTrailingPathDelimiter(AHit.RootDir);
    // Comes before all other fields are set, since reading the SBOM replaces the package's facts
    // and may change its name and kind.
    if (const auto file = FindVirtualSBOMFor(entry, AVirtualSBOMs))
        ReadVirtualSBOM(package, *file);

    package.PackageType = ptComponent;
    package.Kind = "component";
    // The name from the map entry wins over the one in the virtual SBOM, which stays only when the
    // entry has none.
    if (!entry.Name.empty() || package.PackageName.empty())
        package.PackageName = entry.DisplayName();
    // Must settle the version first, because the purl built next contains it.
    const auto versionSource = ApplyComponentVersion(package, AHit);
    package.ExplicitPurl = PurlWithVersion(entry.IdentityPurl(), package.Version);
    const auto taken = CompleteOrigin(package, entry, std::string(LogLines::TakenLicence.English));

    const auto& layer = entry.Layer == clDataDir ? LogLines::DataFolderPackageMap : LogLines::ShippedPackageMap;
    const auto sbom = package.HasSBOM() ? Format(LogLines::WithVirtualSbom.English, package.VirtualSBOMFile)
                                        : std::string(LogLines::WithoutVirtualSbom.English);
    if (taken.empty())
        LOG.Log(Format(LogLines::ComponentVersionFromRootEntered.English, package.PackageName, package.Purl(),
                       versionSource, AHit.RootDir, entry.Root, layer.English, sbom));
    else
        LOG.Log(Format(LogLines::ComponentVersionTaken.English, package.PackageName, package.Purl(), versionSource,
                       AHit.RootDir, entry.Root, layer.English, sbom, taken));
    return package;
}

void TPackage::SetProjectIdentity(std::string AName)
{
    PackageType = ptProject;
    Kind = "project";
    PackageName = std::move(AName);
}

// The checks run from the most specific to the most general. A purl stated by an SBOM or set by
// CreateComponent is returned as it is, without a look at the other fields.
std::string TPackage::Purl() const
{
    if (!ExplicitPurl.empty())
        return ExplicitPurl;

    const auto rawVersion = Version.empty() ? "" : "@" + Version;
    if (Kind.starts_with("delphi."))
        return "pkg:radstudio/delphi/" + LowerCase(ReplaceAll(ExtractFileName(BasePath), " ", "_")) + rawVersion;
    // The part after the first dot is the name: for the kind "cppb.abc" the dot is at 4, and "abc"
    // follows.
    if (Kind.starts_with("cppb."))
        return "pkg:radstudio/cppb/" + Kind.substr(Kind.find('.') + 1) + rawVersion;

    const bool isHosted = Kind == "github" || Kind == "gitlab" || Kind == "bitbucket";
    if (isHosted && !RepoOwner.empty() && !RepoName.empty())
        return BuildPurl(Kind, RepoOwner, RepoName, Version);
    // A hosted repository without owner or name cannot fill the service's own purl type. Like a
    // plain git one it becomes "generic", and the address goes along as "vcs_url", percent-encoded
    // so that its own separators do not break the query.
    if (isHosted || Kind == "git")
        return BuildPurl("generic", "", PackageName, Version) +
               (VcsUrl.empty() ? "" : "?vcs_url=" + PercentEncode(NormalizeVcsUrl(VcsUrl)));
    // Kinds such as "misc" and "project" are not purl types, so they are written as "generic".
    return BuildPurl(Kind == "getit" || Kind == "smartsetup" ? Kind : "generic", Namespace, PackageName, Version);
}

} // namespace Kelm::Sbom
