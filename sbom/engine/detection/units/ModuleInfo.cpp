/*
 * Fills the module list from a linker's MAP file and ties each entry to a path. The form that
 * ReadMapFile reports picks the route: an ilink map already holds paths, which are only
 * normalised, while the other two forms hold names that a TUnitFileIndex has to look up.
 * SearchPaths and ProjectSource must therefore be set before LoadFromMap is called.
 */
#include "sbom/engine/detection/units/ModuleInfo.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"
#include "sbom/engine/detection/units/MapFile.h"
#include "sbom/engine/detection/units/UnitFileIndex.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {

void TModuleList::LoadFromMap(const std::string& AMapFile, TProjectKind AKind)
{
    // Cleared before the checks, so that a missing map does not leave the modules of an earlier
    // load behind.
    Modules.clear();
    if (!FileExists(AMapFile)) {
        LOG.Log(Format(LogLines::MapfileNotFound.English, AMapFile), llError);
        return;
    }
    try {
        const auto map = ReadMapFile(AMapFile, AKind == pkCpp ? mfIlink : mfDelphi);
        // A C++ project linked by ld.lld is requested as mfIlink but comes back as mfLld, so the
        // map's own form decides here, not AKind.
        if (map.Form == mfIlink)
            LoadIlinkModules(map);
        else
            LoadUnits(map);
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::LoadFromMapCannotReadTheSBOM.English, AMapFile, DescribeException(error)), llError);
    }
}

void TModuleList::LoadUnits(const TMapContent& AMap)
{
    TUnitFileIndex index(SearchPaths, ProjectSource);
    for (const auto& unit : AMap.Modules)
        Modules.push_back({unit.Name, index.FindUnitFile(unit.Name)});

    const auto notFound = std::ranges::count(Modules, false, &TModuleInfo::Found);
    const auto fromSource =
        index.FromSource() > 0 ? Format(LogLines::ModulesViaProjectSource.English, index.FromSource()) : "";
    if (AMap.Form == mfLld)
        LOG.Log(Format(LogLines::ModulesLoadedLld.English, Modules.size(), notFound, AMap.ArchiveSections, fromSource));
    else
        LOG.Log(Format(LogLines::ModulesLoaded.English, Modules.size(), notFound, fromSource));
}

void TModuleList::LoadIlinkModules(const TMapContent& AMap)
{
    size_t notOnDisk = 0;
    for (const auto& file : AMap.Modules) {
        const auto path = ResolvePathCase(NormalizePath(file.Name));
        notOnDisk += FileExists(path) ? 0 : 1;
        // The path is kept even when no file lies there, so notOnDisk, not Found(), tells about
        // the disk here. The set folds members that the map repeats for each segment.
        Modules.push_back({ExtractFileName(file.Name), path, nullptr, {file.Members.begin(), file.Members.end()}});
    }
    LOG.Log(Format(LogLines::ModulesLoadedIlinkFilesArchive.English, Modules.size(), AMap.ArchiveSections, notOnDisk));
}

} // namespace Kelm::Sbom
