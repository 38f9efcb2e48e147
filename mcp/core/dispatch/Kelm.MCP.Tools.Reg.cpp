#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

TMCPToolParam Required(std::string AName, TMcpParamType AType, std::string ADescription,
                       std::vector<std::string> AEnumValues)
{
    return {std::move(AName), std::move(ADescription), AType, true, std::move(AEnumValues)};
}

TMCPToolParam Optional(std::string AName, TMcpParamType AType, std::string ADescription,
                       std::vector<std::string> AEnumValues)
{
    return {std::move(AName), std::move(ADescription), AType, false, std::move(AEnumValues)};
}

void TToolRegistry::Add(TMCPToolDef ADefinition)
{
    FItems.push_back(std::make_shared<const TMCPToolDef>(std::move(ADefinition)));
}

} // namespace Kelm::Mcp
