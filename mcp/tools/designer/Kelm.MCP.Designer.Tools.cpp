/*
 * Four calls register five tools, as the first adds both the set and the restore tool.
 */
#include "mcp/tools/designer/Kelm.MCP.Designer.Tools.h"

namespace Kelm::Mcp {

void RegisterFormTextTools(TToolRegistry& ARegistry)
{
    RegisterSetDfmTextTools(ARegistry);
    RegisterGetDfmTextTool(ARegistry);
    RegisterToggleViewTool(ARegistry);
    RegisterDesignerScreenshotTool(ARegistry);
}

} // namespace Kelm::Mcp
