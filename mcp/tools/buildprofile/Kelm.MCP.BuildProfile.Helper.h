// What the build-profile tools share: the call of the plug-in's service on the main thread, the arguments that
// several of them take, and waiting for a run to end.
#pragma once

#include "buildprofiles/contract/Kelm.Anvilor.Intf.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"

#include <functional>

namespace Kelm::Mcp {

TPathArg BuildProfileProjectArg();
TNameArg BuildProfileNameArg(std::string ADescription = "Name of the build profile (case-insensitive).");
TArg<int> WaitSecondsArg();

/// The project argument trimmed; refuses an empty one.
std::string RequireBuildProfileProject(const TArg<std::string>& AProject);
/// The profile argument trimmed; refuses an empty one.
std::string RequireBuildProfileName(const TNameArg& AProfile);
/// 0 to 1800; refuses anything else with the text as it was sent.
int ReadWaitSeconds(const TArg<int>& AWaitSeconds);

/// The service's answer, or why there is none.
TMcpToolResult CallAnvilor(const std::function<std::string(Anvilor::IAnvilorService&)>& ACall);
/// The status, read again every half second, and before another call starts a run, while the same run runs, until
/// AWaitSeconds have passed.
TMcpToolResult WaitForBuildRun(int AWaitSeconds);

} // namespace Kelm::Mcp
