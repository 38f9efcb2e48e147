// The packages of one build, the dependencies between them, and their part of the CycloneDX document. A run calls
// Scan, then AnalyseUses (Delphi projects only), then SBOMJsonAddComponents, and only then asks for dependencies. One
// thread at a time.
#pragma once

#include "sbom/engine/detection/packages/Packages.h"
#include "sbom/engine/detection/units/ModuleInfo.h"

#include <deque>
#include <set>
#include <unordered_map>

namespace Kelm::Sbom {

class TPackageList
{
public:
    TPackageList() = default;
    // Modules point into the list.
    TPackageList(const TPackageList&) = delete;
    TPackageList& operator=(const TPackageList&) = delete;

    /// Gives every module that has a file its package. The outcome does not depend on the order of the modules.
    void Scan(TModuleList& AModuleList, const TScannedProject& AProject, const TVirtualSBOMIndex& AVirtualSBOMs);
    /// A package depends on another when one of its units names one of the other's in a uses clause.
    void AnalyseUses(const TModuleList& AModuleList, const TStringArray& AScopes);

    struct TComponentOptions
    {
        bool BsiProfile = false;
        const TModuleList* Evidence = nullptr; ///< To list each package's files in its component.
        TStringArray ReservedRefs;             ///< The bom-refs of the document's other components.
    };

    /// Settles the bom-refs and the dependencies, then appends to the array one component for each package and one
    /// for each unit that has no file.
    void SBOMJsonAddComponents(TJson& AComponents, const TComponentOptions& AOptions);
    /// What the project's own units use, and whatever no path from them reaches.
    const TStringArray& MainDependencyRefs() const { return FMainDependsOn; }
    /// Appends an entry for each package that depends on something.
    void AddPackageDependencies(TJson& ADependencies) const;

    const std::deque<TPackage>& Packages() const { return FPackages; }
    /// The linked units without a file; the name of such a unit is its bom-ref.
    const TStringArray& UnresolvedBomRefs() const { return FUnresolvedModules; }
    /// The linked units whose uses clauses could not be read.
    const TStringArray& UnreadUnits() const { return FUnreadUnits; }

private:
    struct TUses
    {
        std::set<const TPackage*> Packages;
        std::set<std::string> Unresolved;
    };
    using TPackagesByRef = std::unordered_map<std::string, const TPackage*>;

    void ReportUses(size_t ARead, size_t ALinked, int AAmbiguous) const;
    void AssignBomRefs(const TStringArray& AReservedRefs);
    void BuildDependencyEdges();
    TPackagesByRef IndexByRef() const;
    TStringArray EdgesOf(const TPackage& APackage, const TPackagesByRef& AByRef) const;
    void AttachUnreachable(const TPackagesByRef& AByRef);

    std::deque<TPackage> FPackages;
    std::unordered_map<const TPackage*, TUses> FUses;
    bool FUsesAnalysed = false;
    TStringArray FUnresolvedModules;
    TStringArray FUnreadUnits;
    TStringArray FMainDependsOn;
};

} // namespace Kelm::Sbom
