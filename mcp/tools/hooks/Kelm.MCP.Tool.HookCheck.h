// The tool that an agent's guard hooks call before the agent writes a file or runs a command by its own means.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterHookCheckTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
