// The tools for to-dos, files on disk, searching, HTTP, the agent's hooks and the server itself.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterMiscTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
