// The tools that connect an agent with the selection in the to-do window.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterTodoWindowTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
