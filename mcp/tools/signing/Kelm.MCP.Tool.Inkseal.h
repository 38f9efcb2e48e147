// The tools of the code-signing plug-in: signing any file, and reading and changing a project's signing settings.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

void RegisterInksealSignFileTool(TToolRegistry& ARegistry);
void RegisterInksealGetConfigTool(TToolRegistry& ARegistry);
void RegisterInksealSetConfigTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
