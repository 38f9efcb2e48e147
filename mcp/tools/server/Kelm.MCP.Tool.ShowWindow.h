// Opening the server's own window in the IDE.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

void RegisterShowWindowTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
