// What was really linked into the program, according to its MAP file, and where each piece lies on disk. One thread
// at a time.
#pragma once

#include "platform/runtime/Text.h"
#include "sbom/engine/environment/Tools.global.Identity.h"

#include <set>
#include <string>
#include <vector>

namespace Kelm::Sbom {

struct TPackage;
struct TMapContent;

/// A linked unit, object file or archive.
struct TModuleInfo
{
    std::string ModuleName;
    std::string FilePath;        ///< Empty when no file was found.
    TPackage* Package = nullptr; ///< Set by the package scan, whose list owns it.
    std::set<std::string, TTextLess> Members;

    bool Found() const { return !FilePath.empty(); }
    bool IsArchive() const { return !Members.empty(); }
};

struct TModuleList
{
    /// Replaces the modules. A map that is missing or cannot be read is logged and leaves the list empty.
    void LoadFromMap(const std::string& AMapFile, TProjectKind AKind);

    TStringArray SearchPaths;
    std::string ProjectSource;        ///< The ".dpr" or ".dpk", or empty.
    std::vector<TModuleInfo> Modules; ///< In the order of the map.

private:
    void LoadUnits(const TMapContent& AMap);
    void LoadIlinkModules(const TMapContent& AMap);
};

} // namespace Kelm::Sbom
