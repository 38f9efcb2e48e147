#include "sbom/engine/detection/units/ModuleInfo.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"
#include "sbom/engine/detection/units/MapFile.h"
#include "sbom/engine/detection/units/UnitFileIndex.h"
#include "sbom/engine/log/SbomLog.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {

void TModuleList::LoadFromMap(const std::string& AMapFile, TProjectKind AKind)
{
    Modules.clear();
    if (!FileExists(AMapFile)) {
        LOG.Log("Mapfile not found : " + AMapFile, llError);
        return;
    }
    try {
        const auto map = ReadMapFile(AMapFile, AKind == pkCpp ? mfIlink : mfDelphi);
        if (map.Form == mfIlink)
            LoadIlinkModules(map);
        else
            LoadUnits(map);
    } catch (const std::exception& error) {
        LOG.Log(fmt::format("LoadFromMap: cannot read {} ({}) - the SBOM lists no linked units", AMapFile,
                            DescribeException(error)),
                llError);
    }
}

void TModuleList::LoadUnits(const TMapContent& AMap)
{
    TUnitFileIndex index(SearchPaths, ProjectSource);
    for (const auto& unit : AMap.Modules)
        Modules.push_back({unit.Name, index.FindUnitFile(unit.Name)});

    auto counts =
        fmt::format("{} total, {} not found", Modules.size(), std::ranges::count(Modules, false, &TModuleInfo::Found));
    if (AMap.Form == mfLld)
        counts += fmt::format(", {} archive member sections skipped", AMap.ArchiveSections);
    if (index.FromSource() > 0)
        counts += fmt::format(", {} via their path in the project source", index.FromSource());
    LOG.Log((AMap.Form == mfLld ? "Modules loaded (ld.lld map): " : "Modules loaded: ") + counts);
}

void TModuleList::LoadIlinkModules(const TMapContent& AMap)
{
    size_t notOnDisk = 0;
    for (const auto& file : AMap.Modules) {
        const auto path = ResolvePathCase(NormalizePath(file.Name));
        notOnDisk += FileExists(path) ? 0 : 1;
        Modules.push_back({ExtractFileName(file.Name), path, nullptr, {file.Members.begin(), file.Members.end()}});
    }
    LOG.Log(fmt::format("Modules loaded (ilink): {} files, {} archive member segments, {} files not on disk",
                        Modules.size(), AMap.ArchiveSections, notOnDisk));
}

} // namespace Kelm::Sbom
