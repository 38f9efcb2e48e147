// Listing, showing and closing the IDE's own windows.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.Windows.h"

namespace Kelm::Mcp {

/// How ide_list_open_windows describes a window.
TJson IdeWindowToJson(const TIdeWindow& AWindow);

} // namespace Kelm::Mcp
