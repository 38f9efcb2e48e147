// The names that tie an SBOM file to its siblings. Text only; any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Sbom {

inline constexpr std::string_view SbomExtension = ".cdx.json";

// The file name without ".cdx.json", or else without its last extension.
std::string SbomBaseName(std::string_view APath);
// "out/App.cdx.json" with ".meta.json" gives "out/App.meta.json".
std::string SiblingFileName(std::string_view APath, std::string_view ASuffix);
std::string SpdxFileNameFor(std::string_view APath);

} // namespace Kelm::Sbom
