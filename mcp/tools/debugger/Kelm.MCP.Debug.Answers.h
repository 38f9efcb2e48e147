// What the debugger tools' answers have in common.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.BareErrors.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Debugger.h"

namespace Kelm::Mcp {

/// Null for 0, which stands for an id that is not confirmed.
TJson PidJson(uint32_t APid);

} // namespace Kelm::Mcp
