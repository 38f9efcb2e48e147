// The tool that sends one HTTP request, bounded in time and size.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterHttpRequestTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
