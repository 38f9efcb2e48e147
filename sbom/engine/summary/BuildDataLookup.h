// Finds the build-data file (".sbomdata") that the run which wrote an SBOM left behind. Problems are logged.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Sbom {

// AGivenFile, or without one the first file beside the SBOM, provided that it names this SBOM and its
// metadata.timestamp. Empty when there is none.
std::string FindBuildDataFile(std::string_view ASbomFile, std::string_view AGivenFile, std::string_view ATimestamp);

} // namespace Kelm::Sbom
