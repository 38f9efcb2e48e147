// ide_invoke_menu: triggers an entry of the IDE's main menu or of a control's context menu as a person's pick, after
// checking it, and reports what became of the command and the windows that it opened.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

void RegisterInvokeMenuTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
