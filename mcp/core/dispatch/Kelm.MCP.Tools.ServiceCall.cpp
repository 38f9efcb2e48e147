/*
 * Turns a finished host service call into a tool result; a failure is tested first, because
 * Available is already set when the call throws.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tools.ServiceCall.h"

namespace Kelm::Mcp {

std::optional<TMcpToolResult> THostServiceCall::Result(std::string_view AServiceName) const
{
    if (!Failure.empty())
        return JsonErrorResult(Failure);
    if (Available)
        return ServiceJsonResult(AServiceName, Answer);
    return std::nullopt;
}

} // namespace Kelm::Mcp
