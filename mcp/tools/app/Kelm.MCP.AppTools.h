// The tools that operate the program under the debugger: its windows, their controls, input and captures.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

void RegisterAppUiTreeTool(TToolRegistry& ARegistry);
void RegisterAppInvokeTool(TToolRegistry& ARegistry);
void RegisterAppInputTool(TToolRegistry& ARegistry);
void RegisterAppCaptureTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
