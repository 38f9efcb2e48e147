// Where the IDE keeps what holds for all projects. Add-ons find the same files through the variable BDS. Any thread.
#pragma once

#include <string>

namespace Kelm::Workbench {

inline constexpr char IdeVersion[] = "37.0";
/// Where add-ons expect the IDE's settings in the registry.
inline constexpr char BaseRegistryKey[] = "Software\\Embarcadero\\BDS\\37.0";

/// Library and browsing path for each platform. The file need not exist.
std::string EnvOptionsFile();
/// The user's own macros. The file need not exist.
std::string UserMacrosFile();

} // namespace Kelm::Workbench
