/*
 * Gathers what the SBOM cannot state and checks a claim of complete dependencies against the scan.
 * CollectGenerationGaps turns findings into entries of TGenerationGaps, which drops repeats, while
 * CheckDependencyCompleteness only writes warnings and records no gap.
 */
#include "sbom/engine/generation/GenerationGaps.h"

#include "platform/os/Path.h"
#include "platform/runtime/JsonAscii.h"
#include "sbom/engine/detection/NameLists.h"
#include "sbom/engine/detection/imports/Tools.ExternalModules.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"
#include "sbom/engine/generation/ScannedBuild.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

constexpr size_t MaxListedNames = 10;

// System libraries of Windows and Linux are left out, as a missing path is no gap for them.
// Sorting makes the result independent of the order in which the imports were found.
TStringArray MissingLibraries(const TDLLList& ALibraries)
{
    TStringArray names;
    for (const auto& library : ALibraries.Items())
        if (library.FilePath.empty() && library.Category != dcWindows && library.Category != dcLinuxSystem)
            names.push_back(library.DLLName);
    SortOrdinal(names);
    return names;
}

void Contradict(std::string_view AText)
{
    LOG.Log(Format(LogLines::DependencyCompletenessIsSetTo.English, AText), llWarning);
}

// The number counts all names even where the list is shortened: for 12 names the text starts with
// 12, though MaxListedNames is 10.
void ContradictWith(const TStringArray& ANames, std::string_view AWhat)
{
    if (!ANames.empty())
        Contradict(fmt::format("{} {}: {}", ANames.size(), AWhat, ShortenedList(ANames, MaxListedNames)));
}

} // namespace

void TGenerationGaps::AddGap(std::string AKind, std::string AName, std::string ADetail)
{
    // The key is built from copies, so both strings can still be moved into the item. After
    // "Foo.dll" a gap of the same kind for "foo.dll" is dropped, and the first spelling and detail
    // stay.
    if (FKeys.emplace(AKind, LowerCase(AName)).second)
        FItems.push_back({std::move(AKind), std::move(AName), std::move(ADetail)});
}

std::string TGenerationGaps::ToJsonText() const
{
    const auto toJson = [](const TGenerationGap& gap) {
        return TJson::Object({{"kind", gap.Kind}, {"name", gap.Name}, {"detail", gap.Detail}});
    };
    return ToAsciiJson(TJson::Object({{"gaps", TJson::ArrayOf(FItems, toJson)}}));
}

void CollectGenerationGaps(const TScannedBuild& ABuild, const TVirtualSBOMIndex& AVirtualSBOMs, TGenerationGaps& AGaps)
{
    for (const auto& unit : ABuild.Packages.UnresolvedBomRefs())
        AGaps.AddGap(GapUnresolvedUnit, unit,
                     "no source or DCU file in the search or browsing path, listed by name only");
    for (const auto& name : MissingLibraries(ABuild.Libraries))
        AGaps.AddGap(GapDllNotFound, name, "imported, not found on disk, listed without path, version and hash");

    // Compares bare file names, since a module may list its files with a folder.
    const auto isImported = [&](const std::string& file) {
        return ABuild.Libraries.Find(ExtractFileName(file)) != nullptr;
    };
    // A broken module matters only if the binary imports one of its files.
    for (const auto& module : LoadExternalModules())
        if (!module.Error.empty() && std::ranges::any_of(module.Files, isImported))
            AGaps.AddGap(GapModuleSbomUnreadable, module.Name, module.Error);
    // An empty name marks an index entry whose file gave no main component.
    for (const auto& entry : AVirtualSBOMs.Entries())
        if (entry.Core.Name.empty())
            AGaps.AddGap(GapVirtualSbomUnreadable, ExtractFileName(entry.FilePath),
                         "not readable or without metadata.component: " + entry.FilePath);
}

void CheckDependencyCompleteness(const TScannedBuild& ABuild)
{
    // TProject runs AnalyseUses for Delphi projects only, so for C++ this warning always appears.
    if (ABuild.Kind == pkCpp)
        Contradict("the edges between the packages of a C++Builder project are not examined");
    ContradictWith(ABuild.Packages.UnresolvedBomRefs(),
                   "linked unit(s) have no source or DCU file, their own dependencies are not known");
    ContradictWith(ABuild.Packages.UnreadUnits(),
                   "linked unit(s) have no readable source (DCU only), the units they use are not known");

    // The libraries that get a component of their own in the document are those whose further
    // imports remain open.
    TStringArray libraries;
    for (const auto* library : ABuild.LibraryComponents())
        libraries.push_back(library->DLLName);
    SortOrdinal(libraries);
    ContradictWith(libraries,
                   "DLL(s) are not described by an external module, their own dependencies are not examined");
}

} // namespace Kelm::Sbom
