// What an agent must not do with its own file and shell tools. The IDE holds buffers of open files and writes its own
// state back, so a change made beside it is lost, and a shell build compiles stale sources. Any thread.
//
// The rules for commands read only their text: they steer a well-meaning agent and are no sandbox.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Mcp {

inline constexpr char HookAllowJson[] = "{}";

/// The path that the agent's tool works on, the way that tool takes it: one relative to the folder the agent works in
/// from there, and a Grep without path that folder itself. Relative where that folder is not known.
std::string AgentToolPath(std::string_view ATool, std::string_view APath, std::string_view AWorkingFolder);

/// `HookAllowJson`, or a denial whose reason names the IDE tool to use instead. APath as `AgentToolPath` gives it.
std::string HookDecision(std::string_view ATool, std::string_view APath, std::string_view ACommand, bool AFileExists);

} // namespace Kelm::Mcp
