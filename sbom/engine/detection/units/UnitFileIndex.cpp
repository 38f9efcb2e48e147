#include "sbom/engine/detection/units/UnitFileIndex.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/units/SBOM.UnitGraph.h"
#include "sbom/engine/log/SbomLog.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {

TUnitFileIndex::TUnitFileIndex(const TStringArray& ASearchPaths, const std::string& AProjectSource)
{
    if (!AProjectSource.empty())
        CollectSourcePaths(AProjectSource);
    LOG.Log(fmt::format("BuildFileIndex: scanning {} paths...", ASearchPaths.size()));
    for (const auto& folder : ASearchPaths)
        if (DirectoryExists(folder))
            IndexFolder(folder);
    LOG.Log(fmt::format("BuildFileIndex: indexed {} files", FFileIndex.size()));
}

void TUnitFileIndex::CollectSourcePaths(const std::string& AProjectSource)
{
    const auto refs = GetUnitFileRefs(AProjectSource);
    if (!refs) {
        LOG.Log(fmt::format("Project source not readable: {} - units named with a path in it are searched in the "
                            "search paths",
                            AProjectSource),
                llWarning);
        return;
    }
    for (const auto& ref : *refs)
        AddSourcePath(AProjectSource, ref);

    const auto named = std::ranges::count_if(FSourcePaths, [](const auto& unit) { return !unit.second.Path.empty(); });
    const auto found =
        std::ranges::count_if(FSourcePaths, [](const auto& unit) { return unit.second.Problem.empty(); });
    if (named > 0)
        LOG.Log(fmt::format("Project source {}: {} unit(s) named with a path, {} of them found", AProjectSource, named,
                            found));
}

void TUnitFileIndex::AddSourcePath(const std::string& AProjectSource, const TUnitFileRef& ARef)
{
    auto& unit = FSourcePaths[ARef.UnitName];
    const auto problem = [&](const std::string& AText) {
        unit.Problem = fmt::format("The project source {} names unit {} {} the unit is searched in the search paths",
                                   AProjectSource, ARef.UnitName, AText);
    };

    if (std::ranges::any_of(ARef.FileName, [](char c) { return IsBlank(c) && c != ' '; })) {
        if (unit.Path.empty())
            problem(
                fmt::format("with the path '{}', which is not valid (it holds a control character) -", ARef.FileName));
        return;
    }
    const auto path = ExpandFileNameCase(CombinePath(ExtractFileDir(AProjectSource), ARef.FileName));
    if (unit.Path.empty()) {
        unit = {.Path = path};
        if (!FileExists(path))
            problem(fmt::format("in '{}', but {} does not exist -", ARef.FileName, path));
    } else if (!SameFile(unit.Path, path)) {
        // Conditional compilation chose one of them, and we cannot tell which.
        problem(fmt::format("with two paths ({}, {}) - neither is used,", unit.Path, path));
    }
}

void TUnitFileIndex::IndexFolder(const std::string& AFolder)
{
    try {
        const auto entries = ListDirectory(ExpandFileName(AFolder));
        for (const auto* extension : {".pas", ".dpr", ".dcu"})
            for (const auto& entry : entries)
                if (entry.IsFile && HasExtension(entry.Name, extension))
                    FFileIndex.try_emplace(ExtractFileStem(entry.Name), entry.Path);
    } catch (const std::exception& error) {
        LOG.Log(fmt::format("BuildFileIndex: cannot read {} ({})", AFolder, error.what()), llWarning);
    }
}

std::string TUnitFileIndex::FindUnitFile(const std::string& AUnitName)
{
    if (const auto named = FSourcePaths.find(AUnitName); named != FSourcePaths.end()) {
        if (named->second.Problem.empty()) {
            ++FFromSource;
            return named->second.Path;
        }
        LOG.Log(named->second.Problem, llWarning);
    }
    const auto indexed = FFileIndex.find(AUnitName);
    return indexed == FFileIndex.end() ? std::string() : indexed->second;
}

} // namespace Kelm::Sbom
