// The tools that edit the acceptance criteria of a to-do and record their results.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterTodoCriterionTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
