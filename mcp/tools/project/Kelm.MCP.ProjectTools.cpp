#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"

namespace Kelm::Mcp {

void RegisterProjectTools(TToolRegistry& ARegistry)
{
    RegisterWorkspaceTools(ARegistry);
    RegisterRemoveFromGroupTool(ARegistry);
    RegisterConfigTools(ARegistry);
    RegisterGetOptionsTool(ARegistry);
    RegisterSetOptionsTool(ARegistry);
    RegisterIdePathTools(ARegistry);
    RegisterCompileTool(ARegistry);
    RegisterBuildResultTools(ARegistry);
    RegisterCleanTool(ARegistry);
    RegisterAddFileTool(ARegistry);
    RegisterRemoveFileTool(ARegistry);
    RegisterFileListTools(ARegistry);
    RegisterRenameFileTool(ARegistry);
    RegisterCreateTool(ARegistry);
    RegisterPackageTools(ARegistry);
}

TArg<std::string> OpenProjectArg()
{
    return {"project",
            "Project name or path (e.g. \"MyApp.dproj\"). Pass this explicitly to target the intended project - do "
            "not rely on the active project (it may have been switched).",
            Required};
}

} // namespace Kelm::Mcp
