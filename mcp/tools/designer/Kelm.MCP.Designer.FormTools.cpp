/*
 * Hands one registry to the registration function of each form tool in turn. The order of the
 * calls is the order clients see, so a new tool's place here matters.
 */
#include "mcp/tools/designer/Kelm.MCP.Designer.FormTools.h"

namespace Kelm::Mcp {

void RegisterFormDesignerTools(TToolRegistry& ARegistry)
{
    RegisterGetCurrentFormTool(ARegistry);
    RegisterListComponentsTool(ARegistry);
    RegisterComponentPropertiesTool(ARegistry);
    RegisterSetPropertyTool(ARegistry);
    RegisterAddComponentTool(ARegistry);
    RegisterDeleteComponentTool(ARegistry);
    RegisterSelectComponentTool(ARegistry);
    RegisterSetEventTool(ARegistry);
    RegisterClearEventTool(ARegistry);
    RegisterAddCollectionItemTool(ARegistry);
    RegisterDeleteCollectionItemTool(ARegistry);
}

} // namespace Kelm::Mcp
