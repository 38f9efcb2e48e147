// Where the suite keeps its per-user settings. Several plug-ins name the same files: each owns its own, and the MCP
// server must know all those that hold secrets or name programs, since its tools refuse to change them. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm {

/// The folder of the suite's settings files below the application-data folder; it need not exist.
std::string SuiteSettingsFolder();
/// A file of that folder.
std::string SuiteSettingsFile(std::string_view AName);

} // namespace Kelm
