// Picks one CycloneDX file of a folder, listed by the product it describes: the virtual SBOMs, or the packages of
// external modules. Main thread only.
#pragma once

#include <optional>
#include <string>

namespace Kelm::Sbom {

/// The full path of the chosen file; nothing on Cancel or without a selection. An empty caption keeps "Select Virtual
/// SBOM".
std::optional<std::string> PickSbomFrom(const std::string& AFolder, const std::string& ACaption = {});
/// From the folder of virtual SBOMs.
std::optional<std::string> PickVirtualSbom();

} // namespace Kelm::Sbom
