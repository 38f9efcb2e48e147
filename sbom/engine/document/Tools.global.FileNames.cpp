/*
 * Derives the names of sibling files by cutting a path down to its base name and putting the
 * folder and a new suffix around it.
 */
#include "sbom/engine/document/Tools.global.FileNames.h"

#include "platform/os/Path.h"

namespace Kelm::Sbom {

std::string SbomBaseName(std::string_view APath)
{
    // ExtractFileStem alone would make "App.cdx" of "App.cdx.json".
    if (!HasExtension(APath, SbomExtension))
        return ExtractFileStem(APath);
    const auto name = ExtractFileName(APath);
    return name.substr(0, name.size() - SbomExtension.size());
}

std::string SiblingFileName(std::string_view APath, std::string_view ASuffix)
{
    return ExtractFilePath(APath).append(SbomBaseName(APath)).append(ASuffix);
}

std::string SpdxFileNameFor(std::string_view APath)
{
    return SiblingFileName(APath, ".spdx.json");
}

} // namespace Kelm::Sbom
