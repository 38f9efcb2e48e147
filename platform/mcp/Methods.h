// The methods of MCP, from parameters to result. Nothing here knows of HTTP. Any thread.
#pragma once

#include "platform/mcp/ServerCore.h"

namespace Kelm::McpServing {

class TSessions;

struct TCall
{
    const TServerCore& Server;
    TSessions& Sessions;
    const TMcpRequestContext& Context;
    const TJson& Params;
};

/// Throws ERpcError.
TJson Dispatch(const std::string& AMethod, const TCall& ACall);
/// Adds what every result of the stateless protocol has, where the result does not bring its own.
TJson Completed(TJson AResult, const TServerCore& AServer);

} // namespace Kelm::McpServing
