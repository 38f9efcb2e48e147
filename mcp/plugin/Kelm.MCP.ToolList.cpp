#include "mcp/plugin/Kelm.MCP.ToolList.h"

#include "mcp/tools/ide/Kelm.MCP.Tool.IDEDialogs.h"

namespace Kelm::Mcp {

void RegisterTools(TToolRegistry& ARegistry)
{
    RegisterDialogTools(ARegistry);
}

} // namespace Kelm::Mcp
