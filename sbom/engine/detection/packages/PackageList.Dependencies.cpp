/*
 * Turns the uses clauses of the linked units, and the dependencies that packages declare
 * themselves, into edges between packages. AnalyseUses collects what each package uses in FUses,
 * keyed by the package's address. BuildDependencyEdges later merges this with the declared refs,
 * stores the result in each package and takes the project's own edges as the start of
 * FMainDependsOn. AttachUnreachable then extends that list until it leads to everything linked.
 * The edges are bom-refs, so these must be settled first.
 */
#include "sbom/engine/detection/packages/PackageList.h"

#include "sbom/engine/detection/NameLists.h"
#include "sbom/engine/detection/units/SBOM.UnitGraph.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <unordered_set>

namespace Kelm::Sbom {

void TPackageList::AnalyseUses(const TModuleList& AModuleList, const TStringArray& AScopes)
{
    FUses.clear();
    FUnreadUnits.clear();
    FUsesAnalysed = true;

    TStringArray names;
    // The keys are views into the names that AModuleList holds, so the list must not change while
    // this map is in use.
    std::unordered_map<std::string_view, const TModuleInfo*> byName;
    for (const auto& module : AModuleList.Modules) {
        names.push_back(module.ModuleName);
        byName[module.ModuleName] = &module;
    }
    TUnitNameResolver resolver(names, AScopes);

    size_t read = 0;
    for (const auto& module : AModuleList.Modules) {
        // Scan leaves the package null for units without a file. They have no clause to read and
        // do not count as unread.
        if (!module.Package)
            continue;
        const auto usedUnits = GetUsedUnits(module.FilePath);
        if (!usedUnits) {
            FUnreadUnits.push_back(module.ModuleName);
            continue;
        }
        ++read;
        auto& uses = FUses[module.Package];
        // A unit that uses Foo from package B, Bar without a file and Baz that was not linked
        // records B under Packages and "Bar" under Unresolved; Baz is dropped.
        for (const auto& name : *usedUnits)
            if (const auto used = byName.find(resolver.Resolve(name)); used == byName.end())
                continue;
            else if (!used->second->Package)
                uses.Unresolved.insert(used->second->ModuleName);
            else
                uses.Packages.insert(used->second->Package);
    }
    std::ranges::sort(FUnreadUnits, TTextLess());
    ReportUses(read, names.size(), resolver.Ambiguous());
}

void TPackageList::ReportUses(size_t ARead, size_t ALinked, int AAmbiguous) const
{
    // ALinked includes units without a file: of 10 linked units, 2 of them without a file and 1
    // unreadable, 7 are reported as read and 1 as unread.
    LOG.Log(Format(LogLines::UsesReadTheUsesClauses.English, ARead, ALinked));
    if (!FUnreadUnits.empty())
        LOG.Log(Format(LogLines::UsesLinkedUnitSHave.English, FUnreadUnits.size()), llWarning);
    if (AAmbiguous > 0)
        LOG.Log(Format(LogLines::UsesUnitNameSMatched.English, AAmbiguous), llWarning);
}

// A package's own SBOM names its dependencies by purl, which need not be the bom-ref here.
TPackageList::TPackagesByRef TPackageList::IndexByRef() const
{
    TPackagesByRef byRef;
    // All bom-refs go in before the first purl, and try_emplace keeps the earlier entry, so a
    // bom-ref wins over an equal purl.
    for (const auto key : {&TPackage::BomRef, &TPackage::Purl})
        for (const auto& package : FPackages)
            if (package.IsComponent())
                byRef.try_emplace((package.*key)(), &package);
    return byRef;
}

TStringArray TPackageList::EdgesOf(const TPackage& APackage, const TPackagesByRef& AByRef) const
{
    const auto recorded = FUses.find(&APackage);
    // A copy, so that the declared edges do not end up in FUses. Declared refs that match no
    // package here are dropped.
    auto uses = recorded == FUses.end() ? TUses() : recorded->second;
    for (const auto& ref : APackage.AnchorDependsOn)
        if (const auto declared = AByRef.find(ref); declared != AByRef.end() && APackage.IsComponent())
            uses.Packages.insert(declared->second);

    TStringArray refs(uses.Unresolved.begin(), uses.Unresolved.end());
    for (const auto* used : uses.Packages)
        if (used != &APackage && used->IsComponent())
            refs.push_back(used->BomRef());
    // The set of packages is ordered by address, which varies between runs; sorting makes the
    // output repeatable.
    SortOrdinal(refs);
    return refs;
}

// Everything in the list was linked, so something needs it, even if the edge is in a source we could not read.
void TPackageList::AttachUnreachable(const TPackagesByRef& AByRef)
{
    // Doubles as the visited set: a ref is queued only on its first insertion, so cycles between
    // packages end.
    std::unordered_set<std::string> reached(FMainDependsOn.begin(), FMainDependsOn.end());
    for (auto pending = FMainDependsOn; !pending.empty();) {
        const auto package = AByRef.find(pending.back());
        pending.pop_back();
        if (package != AByRef.end())
            std::ranges::copy_if(package->second->DependsOnRefs, std::back_inserter(pending),
                                 [&](const std::string& ref) { return reached.insert(ref).second; });
    }

    // If nothing reaches C, and C depends on D, both are attached, because this loop does not
    // follow C's edges.
    for (const auto& package : FPackages)
        if (package.IsComponent() && !reached.contains(package.BomRef()))
            FMainDependsOn.push_back(package.BomRef());
    for (const auto& unit : FUnresolvedModules)
        if (!reached.contains(unit))
            FMainDependsOn.push_back(unit);
    SortOrdinal(FMainDependsOn);
}

void TPackageList::BuildDependencyEdges()
{
    const auto byRef = IndexByRef();
    size_t between = 0;
    // Stays empty when the list has no project package; AttachUnreachable then attaches every
    // component.
    FMainDependsOn.clear();
    for (auto& package : FPackages) {
        package.DependsOnRefs = EdgesOf(package, byRef);
        if (package.PackageType == ptProject)
            FMainDependsOn = package.DependsOnRefs;
        else if (package.IsComponent())
            between += package.DependsOnRefs.size();
    }

    // Counted before the list grows: 5 refs here and 8 afterwards are logged as 5 direct and 3
    // attached.
    const auto direct = FMainDependsOn.size();
    AttachUnreachable(byRef);
    if (FUsesAnalysed)
        LOG.Log(Format(LogLines::DependenciesDirectEdgeSOf.English, direct, between, FMainDependsOn.size() - direct));
}

void TPackageList::AddPackageDependencies(TJson& ADependencies) const
{
    for (const auto& package : FPackages)
        if (package.IsComponent() && !package.DependsOnRefs.empty())
            ADependencies.Append(
                TJson::Object({{"ref", package.BomRef()}, {"dependsOn", TJson::ArrayOf(package.DependsOnRefs)}}));
}

} // namespace Kelm::Sbom
