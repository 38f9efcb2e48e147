// The IDE's per-user settings files, MSBuild property groups both: "EnvOptions.proj" holds the library settings of each
// platform, "environment.proj" beside it the user's macros. Where they lie, and readers of parsed documents; loading
// them stays with the caller, which knows how a missing or broken file is reported. Any thread.
#pragma once

#include "platform/runtime/Text.h"
#include "platform/runtime/Xml.h"

#include <map>
#include <string>
#include <string_view>

namespace Kelm::Pascal {

inline constexpr char EnvOptionsFileName[] = "EnvOptions.proj";
inline constexpr char UserMacrosFileName[] = "environment.proj";

/// The version that names the IDE's folders: the last folder of the variable BDS; empty without it.
std::string IdeVersionOfEnvironment();
/// Where the IDE of that version keeps the user's settings files, in the application-data folder.
std::string IdeSettingsFolder(std::string_view AVersion);

/// Names ignore letter case.
using TUserMacros = std::map<std::string, std::string, TTextLess>;

/// Every property of the groups that has a value; of one name the last holds.
TUserMacros UserMacrosOf(const TXmlDocument& AEnvironment);

/// Whether a property group of "EnvOptions.proj" holds the settings of that platform: its condition names it.
bool IsGroupOfPlatform(const TXmlElement& AGroup, std::string_view APlatform);
/// The condition of a new group for the platform.
std::string PlatformCondition(std::string_view APlatform);

/// The setting from the first group whose condition names the platform and that holds it; empty without one.
std::string EnvOptionsSetting(const TXmlDocument& AEnvOptions, std::string_view APlatform, std::string_view AName);

} // namespace Kelm::Pascal
