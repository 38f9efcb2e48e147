// For the JSON tools whose error texts have no prefix. Any thread.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"

namespace Kelm::Mcp {

/// The work's result, or a failure of it answered with its bare message; the dispatcher would put "Error: " in front.
inline TMcpToolResult RunWithBareErrors(const TMcpToolFunc& AWork)
{
    try {
        return AWork();
    } catch (const EArgumentException&) {
        throw;
    } catch (const std::exception& error) {
        return JsonErrorResult(error.what());
    }
}

inline TMcpToolFunc WithBareErrors(TMcpToolFunc AWork)
{
    return [work = std::move(AWork)] { return RunWithBareErrors(work); };
}

template <typename TArgs>
auto WithBareErrors(TMcpToolResult (*AWork)(const TArgs&))
{
    return [AWork](const TArgs& AArgs) { return RunWithBareErrors([&] { return AWork(AArgs); }); };
}

} // namespace Kelm::Mcp
