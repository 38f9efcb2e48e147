// The tools that read to-dos, their changes and the project's status rules.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterTodoQueryTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
