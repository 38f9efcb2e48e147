#include "mcp/plugin/Kelm.MCP.ToolList.h"

namespace Kelm::Mcp {

void RegisterTools([[maybe_unused]] TToolRegistry& ARegistry) {}

} // namespace Kelm::Mcp
