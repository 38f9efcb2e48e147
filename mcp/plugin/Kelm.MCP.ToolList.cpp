#include "mcp/plugin/Kelm.MCP.ToolList.h"

#include "mcp/tools/ide/Kelm.MCP.Tool.IDEDialogs.h"
#include "mcp/tools/misc/Kelm.MCP.MiscTools.h"

namespace Kelm::Mcp {

void RegisterTools(TToolRegistry& ARegistry)
{
    RegisterDialogTools(ARegistry);
    RegisterMiscTools(ARegistry);
}

} // namespace Kelm::Mcp
