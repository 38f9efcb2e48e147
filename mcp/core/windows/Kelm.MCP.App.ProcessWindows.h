// The windows of another process, such as the debugged one. There are none without a display. Any thread.
#pragma once

#include "mcp/core/windows/Kelm.MCP.App.WindowUtils.h"

namespace Kelm::Mcp {

/// The visible top-level ones, topmost first. The largest that has a title and is no tool window is the main one.
std::vector<TAppWindowInfo> EnumProcessWindows(uint32_t APid, bool AIncludeToolWindows);
std::optional<TAppWindowInfo> FindMainWindow(uint32_t APid);

} // namespace Kelm::Mcp
