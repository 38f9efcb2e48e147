// The tool that reports a file's encoding and line breaks, and rewrites it with others.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterFileEncodingTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
