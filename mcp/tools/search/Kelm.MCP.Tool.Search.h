// The tools that find files by name and lines by content, on disk.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterSearchTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
