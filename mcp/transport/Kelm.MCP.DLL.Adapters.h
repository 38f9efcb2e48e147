// Wraps the plug-in's callables for the MCP server. An adapter owns all it uses, because it may still run on a
// worker thread after the host is gone.
#pragma once

#include "mcp/transport/Kelm.MCP.DLL.Log.h"
#include "platform/mcp/Offers.h"

#include <memory>

namespace Kelm::Mcp {

using TSharedLog = std::shared_ptr<const TTransportLog>;

TMcpToolMethod MakeToolMethod(const TMcpToolDef& ADef, TSharedLog ALog);
TMcpResourceReader MakeResourceMethod(TMcpResourceFunc ALoader, TSharedLog ALog);
TMcpMethodHandler MakeMethodHandler(std::string AName, TMcpMethodFunc AFunc, TSharedLog ALog);

/// The tool and method calls that run now, of all hosts this module has had.
std::int32_t ActiveCalls();

} // namespace Kelm::Mcp
