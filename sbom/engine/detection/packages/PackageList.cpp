/*
 * Builds the package list of a build and writes it out as components. Scan sorts the modules by
 * folder, lets a TPackageScan give each its package, and keeps the names of those without a file.
 * SBOMJsonAddComponents then settles the bom-refs, derives the edges from them and appends the
 * components. Modules and the maps here hold plain pointers into FPackages, which works because a
 * deque does not move its elements when it grows at the end.
 */
#include "sbom/engine/detection/packages/PackageList.h"

#include "platform/os/Path.h"
#include "sbom/engine/detection/NameLists.h"
#include "sbom/engine/detection/packages/PackageScan.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <unordered_set>

namespace Kelm::Sbom {
namespace {

constexpr size_t MaxListedUnits = 25;

using TLocations = std::set<std::string, TTextLess>;

// Modules without a package are collected under the null key, which no component looks up. An
// archive is listed only through its members: "x.a" with the member "y.o" gives "x.a|y.o".
std::unordered_map<const TPackage*, TLocations> CollectEvidence(const TModuleList* AModuleList)
{
    std::unordered_map<const TPackage*, TLocations> evidence;
    if (!AModuleList)
        return evidence;
    for (const auto& module : AModuleList->Modules) {
        auto& locations = evidence[module.Package];
        if (!module.IsArchive())
            locations.insert(module.FilePath);
        for (const auto& member : module.Members)
            locations.insert(module.FilePath + "|" + member);
    }
    return evidence;
}

TJson EvidenceOf(const TLocations& ALocations)
{
    const auto occurrence = [](const std::string& location) { return TJson::Object({{"location", location}}); };
    return TJson::Object({{"occurrences", TJson::ArrayOf(ALocations, occurrence)}});
}

// The bom-ref must stay the bare unit name, since the dependency edges refer to the unit by it.
TJson UnresolvedComponent(const std::string& AUnit)
{
    auto component = TJson::Object({{"type", "library"}, {"bom-ref", AUnit}, {"name", AUnit}});
    MarkUnresolved(component);
    return component;
}

void WarnOfSharedPurl(const std::string& APurl, const std::vector<TPackage*>& AGroup)
{
    TStringArray paths;
    for (const auto* package : AGroup)
        paths.push_back(package->BasePath);
    LOG.Log(Format(LogLines::SBOMPackagesShareThePurl.English, AGroup.size(), APurl, Join(paths, ", ")), llWarning);
}

} // namespace

void TPackageList::Scan(TModuleList& AModuleList, const TScannedProject& AProject,
                        const TVirtualSBOMIndex& AVirtualSBOMs)
{
    // The keys of FUses point into FPackages, so the two have to be cleared together.
    FPackages.clear();
    FUses.clear();
    FUsesAnalysed = false;
    FUnresolvedModules = FUnreadUnits = FMainDependsOn = {};

    // By folder, parents first: a library's subfolders then join it, whichever unit the linker met first.
    std::multimap<std::pair<std::string, std::string>, TModuleInfo*> byFolder;
    for (auto& module : AModuleList.Modules) {
        // Drops a pointer from an earlier scan. For a unit without a file it stays null, which
        // AnalyseUses tests for.
        module.Package = nullptr;
        if (module.Found())
            byFolder.emplace(std::pair(ExtractFileDir(module.FilePath), module.ModuleName), &module);
        else
            FUnresolvedModules.push_back(module.ModuleName);
    }
    TPackageScan scan(FPackages, AProject, AVirtualSBOMs);
    for (const auto& [place, module] : byFolder)
        module->Package = &scan.PackageOf(module->FilePath);

    // Has to follow the last PackageOf, because a package can still change its type and gather
    // former names until then.
    scan.WarnFormerNameVirtualSBOMs();
    LOG.Log(Format(LogLines::PackageListScanCompletePackages.English, FPackages.size()));
    std::ranges::sort(FUnresolvedModules, TTextLess());
    if (!FUnresolvedModules.empty())
        LOG.Log(Format(LogLines::UnitSFromTheMAP.English, FUnresolvedModules.size(),
                       ShortenedList(FUnresolvedModules, MaxListedUnits)),
                llWarning);
}

void TPackageList::AssignBomRefs(const TStringArray& AReservedRefs)
{
    // Ordered by purl, so the numbering does not depend on the order of the packages in the list.
    std::map<std::string, std::vector<TPackage*>> byPurl;
    for (auto& package : FPackages) {
        package.ExplicitBomRef.clear();
        if (package.IsComponent())
            byPurl[package.Purl()].push_back(&package);
    }

    std::unordered_set<std::string> taken(AReservedRefs.begin(), AReservedRefs.end());
    // Units without a file use their names as bom-refs, so no package may take one of these.
    taken.insert(FUnresolvedModules.begin(), FUnresolvedModules.end());
    for (auto& [purl, group] : byPurl) {
        // The number a package gets follows from its folder, not from the order in which the scan
        // found it.
        std::ranges::stable_sort(group, TTextLess(), &TPackage::BasePath);
        if (group.size() > 1)
            WarnOfSharedPurl(purl, group);
        int number = 1;
        for (auto* package : group) {
            // "x_2" may well be another package's purl.
            auto ref = purl;
            // Two packages with the purl "x" get "x" and "x_2", or "x" and "x_3" if "x_2" is the
            // purl of a third. The own purl is exempt from the second test, as byPurl always
            // contains it.
            while (taken.contains(ref) || (ref != purl && byPurl.contains(ref)))
                ref = fmt::format("{}_{}", purl, ++number);
            package->ExplicitBomRef = ref;
            taken.insert(std::move(ref));
        }
    }
}

void TPackageList::SBOMJsonAddComponents(TJson& AComponents, const TComponentOptions& AOptions)
{
    // The edges are made of bom-refs, so swapping these two calls would write refs that the
    // components do not carry.
    AssignBomRefs(AOptions.ReservedRefs);
    BuildDependencyEdges();

    auto evidence = CollectEvidence(AOptions.Evidence);
    for (const auto& package : FPackages) {
        if (!package.IsComponent())
            continue;
        auto component = package.ToComponent(AOptions.BsiProfile);
        // The lookup adds an empty set for a package without files, and such a component gets no
        // evidence.
        if (const auto& locations = evidence[&package]; !locations.empty())
            component.Add("evidence", EvidenceOf(locations));
        AComponents.Append(std::move(component));
    }
    for (const auto& unit : FUnresolvedModules)
        AComponents.Append(UnresolvedComponent(unit));
}

} // namespace Kelm::Sbom
