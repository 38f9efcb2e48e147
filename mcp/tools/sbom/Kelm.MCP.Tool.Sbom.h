// The tools of the SBOM plug-in: reading and changing a project's SBOM settings.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

void RegisterSbomGetConfigTool(TToolRegistry& ARegistry);
void RegisterSbomSetConfigTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
