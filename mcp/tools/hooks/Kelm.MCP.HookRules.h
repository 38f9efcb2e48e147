// What an agent must not do with its own file and shell tools. The IDE holds buffers of open files and writes its own
// state back, so a change made beside it is lost, and a shell build compiles stale sources. Any thread.
//
// The rules for commands read only their text: they steer a well-meaning agent and are no sandbox.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Mcp {

inline constexpr char HookAllowJson[] = "{}";

/// `HookAllowJson`, or a denial whose reason names the IDE tool to use instead.
std::string HookDecision(std::string_view ATool, std::string_view APath, std::string_view ACommand, bool AFileExists);

} // namespace Kelm::Mcp
