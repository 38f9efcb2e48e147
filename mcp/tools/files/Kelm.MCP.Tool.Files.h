// The tools that read, write, move and delete files on disk. They take no IDE lock and never touch an editor's buffer.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterFileTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
