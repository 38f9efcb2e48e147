// The page "MCP Server" of the IDE's options. Main thread only.
#pragma once

#include "platform/runtime/ScopeGuard.h"

namespace Kelm::Mcp {

/// While it lasts, the options dialog has the page.
TScopedRegistration RegisterMcpOptionsPage();

} // namespace Kelm::Mcp
