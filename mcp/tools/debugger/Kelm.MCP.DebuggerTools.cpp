/*
 * Registers the debugger tools group by group with the registry it is given, in a fixed order.
 */
#include "mcp/tools/debugger/Kelm.MCP.DebuggerTools.h"

namespace Kelm::Mcp {

void RegisterDebuggerTools(TToolRegistry& ARegistry)
{
    RegisterEventLogTool(ARegistry);
    RegisterRunTool(ARegistry);
    RegisterRunControlTools(ARegistry);
    RegisterBreakpointTools(ARegistry);
    RegisterThreadTools(ARegistry);
    RegisterEvaluationTools(ARegistry);
}

} // namespace Kelm::Mcp
