// ide_get_controls and ide_control_action: the controls of the IDE's own windows, read and operated as a person could.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

void RegisterControlTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
