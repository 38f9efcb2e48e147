// An SBOM that describes the compiler's run-time library as the system installed it, for the folder through which
// add-ons find the compiler's units: the SBOM engine takes a package's facts from such a file. Any thread.
#pragma once

#include <string>

namespace Kelm::Workbench {

/// AUnitFile is one of the run-time library's compiled units. The licence and the supplier are those that the
/// installed package states; without a package manager that knows the file, the SBOM names neither.
std::string RuntimeSbomText(const std::string& AVersion, const std::string& AUnitFile);

} // namespace Kelm::Workbench
