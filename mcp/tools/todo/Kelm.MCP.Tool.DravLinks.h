// The tools that edit the links of a to-do.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterTodoLinkTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
