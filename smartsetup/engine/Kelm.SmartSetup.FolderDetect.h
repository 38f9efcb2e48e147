// Finds the TMS SmartSetup folder in the IDE's library search path, where an installation leaves entries below its
// "products" folder. Main thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::SmartSetup {

/// The IDE's "Search Path" for the platform, from its registry key; empty when any part is missing.
std::string ReadLibrarySearchPath(std::string_view APlatform);
/// The first entry of the path that lies below a "\products\" folder whose parent holds tms; empty when none does.
std::string DetectTmsFolderInPath(std::string_view ASearchPath);
std::string DetectTmsFolder(std::string_view APlatform);

} // namespace Kelm::SmartSetup
