#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

const std::vector<TToolParam>& TToolDef::Params() const
{
    static const std::vector<TToolParam> none;
    return Arguments ? Arguments->Params() : none;
}

void TToolRegistry::Add(TToolDef ADefinition)
{
    FItems.push_back(std::make_shared<const TToolDef>(std::move(ADefinition)));
}

} // namespace Kelm::Mcp
