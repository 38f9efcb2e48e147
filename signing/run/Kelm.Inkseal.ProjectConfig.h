// A project's signing settings as JSON for other plug-ins: read, and changed after all changes have been checked
// together. The project is named as in the open project group. Main thread only.
#pragma once

#include <string>

namespace Kelm::Inkseal {

std::string GetConfig(const std::string& AProject);
/// AChanges is the text of a JSON object.
std::string SetConfig(const std::string& AProject, const std::string& AChanges);

} // namespace Kelm::Inkseal
