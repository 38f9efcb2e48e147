// For the JSON tools whose error texts have no prefix. Any thread.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"

namespace Kelm::Mcp {

/// A failure of the work is answered with its bare message; the dispatcher would put "Error: " in front.
inline TMcpToolFunc WithBareErrors(TMcpToolFunc AWork)
{
    return [work = std::move(AWork)] {
        try {
            return work();
        } catch (const EArgumentException&) {
            throw;
        } catch (const std::exception& error) {
            return JsonErrorResult(error.what());
        }
    };
}

} // namespace Kelm::Mcp
