// What happens around every tool call: refusals, the window rule, the automation hold, error shaping and the log
// line. It runs on the transport's worker threads, for several calls at once.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

/// The result never throws. AProtocolOf, which may be null, tells the protocol version of a session.
TMcpToolCall MakeToolFunc(TToolRef ATool, TMcpSessionProtocol* AProtocolOf = nullptr);

} // namespace Kelm::Mcp
