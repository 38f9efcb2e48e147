#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

void TToolRegistry::Add(TMCPToolDef ADefinition)
{
    FItems.push_back(std::make_shared<const TMCPToolDef>(std::move(ADefinition)));
}

} // namespace Kelm::Mcp
