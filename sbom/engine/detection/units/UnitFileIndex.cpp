/*
 * Builds its tables of unit names and paths once, in the constructor, and answers lookups from
 * them. Paths from the project source go into FSourcePaths, with a message where one cannot be
 * used; the listings of the search paths fill FFileIndex and FLastResort. FindUnitFile asks the
 * three in that order. FromSource() grows with these lookups, so it is read after them.
 */
#include "sbom/engine/detection/units/UnitFileIndex.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/UnitFiles.h"
#include "sbom/engine/detection/units/SBOM.UnitGraph.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>

namespace Kelm::Sbom {

TUnitFileIndex::TUnitFileIndex(const TStringArray& ASearchPaths, const std::string& AProjectSource)
{
    if (!AProjectSource.empty())
        CollectSourcePaths(AProjectSource);
    LOG.Log(Format(LogLines::BuildFileIndexScanningPaths.English, ASearchPaths.size()));
    for (const auto& folder : ASearchPaths)
        if (DirectoryExists(folder))
            IndexFolder(folder);
    LOG.Log(Format(LogLines::BuildFileIndexIndexedFiles.English, FFileIndex.size()));
}

void TUnitFileIndex::CollectSourcePaths(const std::string& AProjectSource)
{
    const auto refs = GetUnitFileRefs(AProjectSource);
    if (!refs) {
        LOG.Log(Format(LogLines::ProjectSourceNotReadableUnits.English, AProjectSource), llWarning);
        return;
    }
    for (const auto& ref : *refs)
        AddSourcePath(AProjectSource, ref);

    // An entry has no path when its file name was refused, and may have both a path and a problem
    // when the file is missing. Hence the two separate counts.
    const auto named = std::ranges::count_if(FSourcePaths, [](const auto& unit) { return !unit.second.Path.empty(); });
    const auto found =
        std::ranges::count_if(FSourcePaths, [](const auto& unit) { return unit.second.Problem.empty(); });
    if (named > 0)
        LOG.Log(Format(LogLines::ProjectSourceUnitSNamed.English, AProjectSource, named, found));
}

void TUnitFileIndex::AddSourcePath(const std::string& AProjectSource, const TUnitFileRef& ARef)
{
    // Creates the entry at the first mention, so a unit whose path is refused is still known and
    // can be reported later.
    auto& unit = FSourcePaths[ARef.UnitName];
    const auto problem = [&](const Loc::TWording& AWording, const auto&... AValues) {
        unit.Problem = Format(RuntimePattern(AWording.English), AProjectSource, ARef.UnitName, AValues...);
    };

    // A file name with a blank other than a space is refused. The problem is noted only while the
    // unit has no path, so a path from an earlier entry stays in force.
    if (std::ranges::any_of(ARef.FileName, [](char c) { return IsBlank(c) && c != ' '; })) {
        if (unit.Path.empty())
            problem(LogLines::UnitPathInvalid, ARef.FileName);
        return;
    }
    // The file name is taken relative to the folder of the project source, not to the current
    // directory.
    const auto path = ExpandFileNameCase(CombinePath(ExtractFileDir(AProjectSource), ARef.FileName));
    if (unit.Path.empty()) {
        // Replaces the whole entry, which also clears the problem of a name refused earlier.
        unit = {.Path = path};
        if (!FileExists(path))
            problem(LogLines::UnitPathMissing, ARef.FileName, path);
    } else if (!SameFile(unit.Path, path)) {
        // Conditional compilation chose one of them, and we cannot tell which.
        problem(LogLines::UnitTwoPaths, unit.Path, path);
    }
}

void TUnitFileIndex::IndexFolder(const std::string& AFolder)
{
    // A folder that cannot be listed is logged and skipped; the others are still indexed.
    try {
        const auto entries = ListDirectory(ExpandFileName(AFolder));
        // try_emplace keeps what is there, so the order of the calls is the ranking: first by
        // folder, then by extension. Foo.dcu in the first folder beats Foo.dpr in the second.
        const auto index = [&](TByUnit<std::string>& AIndex, std::string_view AExtension) {
            for (const auto& entry : entries)
                if (entry.IsFile && HasExtension(entry.Name, AExtension))
                    AIndex.try_emplace(ExtractFileStem(entry.Name), entry.Path);
        };
        // A unit's source as the compiler looks for it, before a program's and a compiled unit.
        for (const auto extension : Pascal::CompilerSourceExtensions)
            index(FFileIndex, extension);
        index(FFileIndex, ".dpr");
        index(FFileIndex, ".dcu");
        // Has its own table, since in FFileIndex such a file from an early folder would shut out a
        // better one from a later folder.
        index(FLastResort, Pascal::LastResortExtension);
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::BuildFileIndexCannotRead.English, AFolder, error.what()), llWarning);
    }
}

std::string TUnitFileIndex::FindUnitFile(const std::string& AUnitName)
{
    if (const auto named = FSourcePaths.find(AUnitName); named != FSourcePaths.end()) {
        if (named->second.Problem.empty()) {
            ++FFromSource;
            return named->second.Path;
        }
        // After the warning the lookup goes on to the search paths, so the unit may still be found
        // there.
        LOG.Log(named->second.Problem, llWarning);
    }
    for (const auto* index : {&FFileIndex, &FLastResort})
        if (const auto indexed = index->find(AUnitName); indexed != index->end())
            return indexed->second;
    return {};
}

} // namespace Kelm::Sbom
