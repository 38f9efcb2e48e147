// Calls a tool through the real dispatcher, on a thread of its own as the transport would.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Dispatcher.h"
#include "tests/support/TestSupport.h"

#include <future>

namespace Kelm::Mcp {

using TRunningCall = std::future<TMcpToolResult>;

inline TRunningCall StartCall(TToolDef ATool, std::string AArguments = "{}")
{
    return std::async(std::launch::async, MakeToolFunc(std::make_shared<TToolDef>(std::move(ATool))),
                      std::move(AArguments), "session", "client");
}

inline bool HasEnded(const TRunningCall& ACall)
{
    return ACall.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

/// Serves the main-thread queue until the call has answered.
inline TMcpToolResult Finish(TRunningCall ACall)
{
    if (!Testing::WaitUntil([&] { return HasEnded(ACall); }))
        std::abort(); // Leaving would block in the future's destructor.
    return ACall.get();
}

inline TMcpToolResult Call(TToolDef ATool, std::string AArguments = "{}")
{
    return Finish(StartCall(std::move(ATool), std::move(AArguments)));
}

} // namespace Kelm::Mcp
