#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

void TToolRegistry::Add(TToolDef ADefinition)
{
    if (ADefinition.Arguments)
        ADefinition.Params = ADefinition.Arguments->Params();
    FItems.push_back(std::make_shared<const TToolDef>(std::move(ADefinition)));
}

} // namespace Kelm::Mcp
