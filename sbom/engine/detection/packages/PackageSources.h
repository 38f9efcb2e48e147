// The sources that a package's facts are read from. Each TryClassify routine tests whether the folder is of its kind;
// if so it fills the package and returns true.
#pragma once

#include "platform/os/Directory.h"
#include "sbom/engine/detection/packages/Packages.h"

namespace Kelm::Sbom {

inline constexpr char PackageInfoFile[] = "packageinfo.json";
inline constexpr char TmsBuildFile[] = "tmsbuild.yaml";

bool IsPackageSbom(const TDirectoryEntry& AEntry, std::string_view AIgnoredSbom);
/// The first "*.cdx.json" claims the folder, even when it is unusable.
bool TryClassifySBOMFile(TPackage& APackage, std::string_view AIgnoredSbom);
/// Looks for a virtual SBOM by the package's name, then by its purl.
void TryVirtualSBOM(TPackage& APackage, const TVirtualSBOMIndex& AVirtualSBOMs);
/// False, with a warning and the package unchanged, for a file that is unusable.
bool ReadVirtualSBOM(TPackage& APackage, const std::string& AFile);

bool TryClassifyPackageInfo(TPackage& APackage);
/// Whether the folder is ".../CatalogRepository/<name>/<version>".
bool IsCatalogRepositoryPackage(std::string_view AFolder);
bool TryClassifyGetIt(TPackage& APackage);
/// Raises when the file is no YAML.
bool TryClassifySmartSetup(TPackage& APackage);
/// Fills only what the package's own SBOM left empty. Raises when the file is no YAML.
void CompleteFromTmsBuildYaml(TPackage& APackage);
/// Takes a licence only if all the licence files are recognised and agree.
void ReadLicenseFiles(TPackage& APackage);

/// By reading the git folder or by running git, as the configuration says.
bool TryClassifyGit(TPackage& APackage);

} // namespace Kelm::Sbom
