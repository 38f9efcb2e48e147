// The tool that replaces a text in one file on disk.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterTextReplaceTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
