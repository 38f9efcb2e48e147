#include "mcp/plugin/Kelm.MCP.ToolList.h"

#include "mcp/skills-db/db/Kelm.MCP.Db.Tools.h"
#include "mcp/tools/debugger/Kelm.MCP.DebuggerTools.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.h"
#include "mcp/tools/ide/Kelm.MCP.Tool.IDEDialogs.h"
#include "mcp/tools/misc/Kelm.MCP.MiscTools.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"

namespace Kelm::Mcp {

void RegisterTools(TToolRegistry& ARegistry)
{
    RegisterDialogTools(ARegistry);
    RegisterDebuggerTools(ARegistry);
    RegisterEditorTools(ARegistry);
    RegisterProjectTools(ARegistry);
    RegisterMiscTools(ARegistry);
    RegisterDbTools(ARegistry);
}

} // namespace Kelm::Mcp
