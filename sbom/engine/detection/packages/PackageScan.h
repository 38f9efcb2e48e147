// Decides which package a linked file belongs to, and creates each package when its first file turns up. An object
// serves one scan: it lists every folder at most once and does not follow later changes on disk.
#pragma once

#include "sbom/engine/detection/packages/ComponentRules.h"
#include "sbom/engine/detection/packages/Packages.h"
#include "sbom/engine/detection/packages/SBOM.PackageDetection.h"

#include <deque>
#include <set>
#include <unordered_map>

namespace Kelm::Sbom {

class TPackageScan
{
public:
    /// New packages are appended to APackages.
    TPackageScan(std::deque<TPackage>& APackages, TScannedProject AProject, const TVirtualSBOMIndex& AVirtualSBOMs);

    /// In this order: an entry of the package map, the project, a C++Builder library, the nearest folder above the
    /// file that marks itself as a package, and at last a folder with a telling name. A folder that is a package
    /// already counts as marked, so the outcome can depend on the order of the calls.
    TPackage& PackageOf(const std::string& AFile);

    /// Reports virtual SBOMs that no longer apply because they carry a name that their package once had.
    void WarnFormerNameVirtualSBOMs() const;

private:
    struct TMarks
    {
        bool HasSbom = false;
        bool IsAnchor = false; ///< Holds an SBOM, package metadata or a git checkout.
    };

    TPackage& Decide(const std::string& AFile, const std::string& AFolder);
    TPackage* ComponentOf(const std::string& AFolder);
    TPackage& ProjectPackage();
    std::optional<std::string> FindMarkedRoot(const std::string& AFolder);
    TPackage& FallbackPackageOf(const std::string& AFolder);
    void AddFormerNames(const TPackage& APackage, const std::string& AFolder);

    bool IsInsideWithoutAnchor(const std::string& AFolder);
    bool AnchorSbomBetween(const std::string& AFolder, const std::string& ARoot);
    const TMarks& MarksOf(const std::string& AFolder);

    TPackage* FindByBasePath(const std::string& AFolder) const;
    TPackage& PackageAt(const std::string& AFolder);
    TPackage& Add(TPackage APackage);

    std::deque<TPackage>& FPackages;
    const TScannedProject FProject;
    const TVirtualSBOMIndex& FVirtualSBOMs;
    const TPackageDetectionRules FRules;
    TComponentRules FComponents;

    std::unordered_map<std::string, TPackage*> FByRealBasePath;
    std::unordered_map<std::string, TPackage*> FByUnitFolder;
    std::unordered_map<std::string, TMarks> FMarks;
    std::unordered_map<const TPackage*, TStringArray> FFormerNames;
    std::set<std::string> FReportedRoots;
};

} // namespace Kelm::Sbom
