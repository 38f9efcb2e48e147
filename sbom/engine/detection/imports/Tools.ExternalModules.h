// External modules: libraries that a project ships or loads and whose SBOM comes from elsewhere. Each is a
// "<name>.cdx.json" in the ExternalModules folder, with a "<name>.meta.json" beside it that names its library files.
// The folder is read anew at each call, and no file's content raises.
#pragma once

#include "platform/runtime/Text.h"

#include <string>
#include <vector>

namespace Kelm::Sbom {

struct TExternalModule
{
    std::string CdxFile;
    std::string MetaFile; ///< Whether or not it exists.
    std::string Name;     ///< Of the SBOM's main component, else of its file.
    std::string Version;
    std::string Purl;
    TStringArray Files;      ///< As the side file writes them.
    std::string Error;       ///< Why the SBOM cannot be read.
    bool IsExternal = false; ///< Provided by the environment, not shipped.
};

std::string MetaFileNameFor(const std::string& ASbomFile);
TStringArray ReadMetaFiles(const std::string& AMetaFile);
bool ReadMetaIsExternal(const std::string& AMetaFile);

/// Writes the side file with "module", "files" and "isExternal", creating its folder. Raises when that fails.
void SaveExternalModuleMeta(const std::string& AMetaFile, const std::string& AModule, const TStringArray& AFiles,
                            bool AIsExternal);

/// One for each SBOM in the folder, unreadable ones included.
std::vector<TExternalModule> LoadExternalModules();

} // namespace Kelm::Sbom
