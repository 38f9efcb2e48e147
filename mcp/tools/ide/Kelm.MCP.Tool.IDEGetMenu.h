// ide_get_menu: the IDE's main menu, or the context menu of a control in an IDE window, read without running a
// command.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

void RegisterGetMenuTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
