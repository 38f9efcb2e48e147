// The tools that create, change and delete to-dos and their notes.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterTodoItemTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
