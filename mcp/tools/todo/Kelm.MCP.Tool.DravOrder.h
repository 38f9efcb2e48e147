// The tools that arrange to-dos: their manual order and their relations.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterTodoOrderTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
