// The tools that write to, clear and read the IDE's message window.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterMessageTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
