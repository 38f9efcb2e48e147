// A look into the IDE's forms, components, menus, actions and class tables, for debugging the other IDE tools.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

void RegisterIntrospectTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
