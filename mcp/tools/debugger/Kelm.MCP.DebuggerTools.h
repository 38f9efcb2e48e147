// The tools that start, control and inspect a program under the IDE's debugger.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterDebuggerTools(TToolRegistry& ARegistry);

// Its parts.
void RegisterEventLogTool(TToolRegistry& ARegistry);
void RegisterRunTool(TToolRegistry& ARegistry);
void RegisterRunControlTools(TToolRegistry& ARegistry);
void RegisterBreakpointTools(TToolRegistry& ARegistry);
void RegisterThreadTools(TToolRegistry& ARegistry);
void RegisterEvaluationTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
