// A call of another plug-in's service that answers JSON text, as the settings tools of the signing and SBOM plug-ins
// make it: found through the host and called on the main thread, whatever thread the tool runs on.
#pragma once

#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "platform/runtime/Exceptions.h"

#include <functional>
#include <optional>
#include <string>

namespace Kelm::Mcp {

struct THostServiceCall
{
    bool Available = false;
    std::string Answer;
    /// The exception's class name and message.
    std::string Failure;

    /// The failure as an error result, else the service's answer (Kelm.MCP.Tools.Results.h); nothing when the host
    /// offered no such service.
    std::optional<TMcpToolResult> Result(std::string_view AServiceName) const;
};

/// AOnMissing runs on the main thread too, in place of the call, when the host has no such service.
template <class TService>
THostServiceCall CallHostService(const std::function<std::string(TService&)>& ACall,
                                 const std::function<void()>& AOnMissing = {})
{
    THostServiceCall call;
    SyncToolOnMainThread([&] {
        try {
            if (const auto service = GetHostService<TService>()) {
                call.Available = true;
                call.Answer = ACall(*service);
            } else if (AOnMissing) {
                AOnMissing();
            }
        } catch (const std::exception& error) {
            call.Failure = DescribeException(error);
        }
    });
    return call;
}

} // namespace Kelm::Mcp
