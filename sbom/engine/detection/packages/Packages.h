// One package of the built program: a folder that linked units came from, with what can be learnt there about who
// made it, its version and its licence. One thread at a time.
#pragma once

#include "platform/runtime/Text.h"
#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/engine/environment/Tools.global.Identity.h"

#include <optional>

namespace Kelm::Sbom {

class TVirtualSBOMIndex;
struct TComponentHit;

// The numbers of both enumerations are stored in the build-data file.

enum TSBOMPackageType {
    ptUnknown = 0, ///< Named after its folder, or described by an SBOM in it.
    ptProject = 1,
    ptDelphi = 2,
    ptGetIt = 3,
    ptGIT = 4,
    ptSmartSetup = 5,
    ptCppRuntime = 6,
    ptWindowsImportLib = 7,
    ptGeneric = 8,  ///< Has a "packageinfo.json".
    ptComponent = 9 ///< Declared in the package map.
};

enum TSBOMStatus { ssNoSBOM = 0, ssHasSBOM = 1, ssVirtualSBOM = 2 };

/// The project whose packages are looked for.
struct TScannedProject
{
    std::string Dir;
    TProjectKind Kind = pkDelphi;
    /// The SBOM that is being generated. What an earlier run left there describes no package.
    std::string SBOMFile;
};

/// The facts that an SBOM of the package replaces as a whole, so that two sources never mix in one component.
struct TPackageFacts
{
    std::string Version;
    std::string ExplicitPurl;
    std::string Description;
    std::string Copyright;
    std::string Namespace;
    std::string Group;
    std::string Cpe;
    std::string Publisher;
    std::string License;
    bool LicenseDeclared = false; ///< By the package's authors, not concluded by somebody else.
    TJson Licenses;               ///< The SBOM's array, which takes precedence over License; else null.
    std::vector<TJson> ForeignProperties;
    TSBOMSupplier Supplier;
    TSBOMSupplier Manufacturer;
    std::vector<TSBOMExternalRef> ExternalRefs;
    TStringArray AnchorDependsOn; ///< What the SBOM names as the package's dependencies.
    bool SBOMIsThirdPartyAnalysis = false;
};

struct TPackage : TPackageFacts
{
    /// Reads what the folder says about itself, then its virtual SBOM, else its entry in the package map. A source that
    /// cannot be read is logged; at worst the package is named after the folder. The file AIgnoredSbom is not
    /// taken for the SBOM of the package.
    static TPackage Create(const std::string& ABasePath, const TVirtualSBOMIndex& AVirtualSBOMs,
                           std::string_view AIgnoredSbom = {});
    /// The same with the virtual SBOMs of the data folder.
    static TPackage Create(const std::string& ABasePath);
    /// The package of the project's own units, named AName. An SBOM file in its folder describes some other product,
    /// so only the folder's other marks are read.
    static TPackage CreateProject(const std::string& ABasePath, std::string AName,
                                  const TVirtualSBOMIndex& AVirtualSBOMs);
    /// A component that the package map declares; its folder is not read.
    static TPackage CreateComponent(const TComponentHit& AHit, const TVirtualSBOMIndex& AVirtualSBOMs);

    void SetProjectIdentity(std::string AName);

    /// The explicit one, else built from the current fields.
    std::string Purl() const;
    std::string BomRef() const { return ExplicitBomRef.empty() ? Purl() : ExplicitBomRef; }
    bool HasSBOM() const { return SBOMStatus != ssNoSBOM; }
    /// The project is the document's main component, and import libraries put no code into the program.
    bool IsComponent() const { return PackageType != ptProject && PackageType != ptWindowsImportLib; }

    /// The entry of the build-data file.
    TJson ToJson() const;
    /// The CycloneDX component.
    TJson ToComponent(bool ABsiProfile) const;
    /// Writes a skeleton SBOM into the package's folder or among the virtual SBOMs, and returns its path. A file that
    /// is there already is kept as it is: it may hold a person's work.
    std::optional<std::string> CreatePackageSBOM(bool AVirtual) const;

    std::string BasePath;
    TSBOMPackageType PackageType = ptUnknown;
    TSBOMStatus SBOMStatus = ssNoSBOM;
    std::string PackageName;
    std::string Kind; ///< Such as "delphi.vcl", "github" or "misc"; selects the form of the purl.
    bool VersionFromDirName = false;
    std::string VirtualSBOMFile;
    std::string VcsUrl;
    std::string RepoOwner;
    std::string RepoName;

    // Filled by the package list.
    std::string ExplicitBomRef;
    TStringArray DependsOnRefs;
};

} // namespace Kelm::Sbom
