#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"

namespace Kelm::Mcp {

TPathArg OpenProjectArg()
{
    return {"project",
            "Project name or path (e.g. \"MyApp.dproj\"). Pass this explicitly to target the intended project - do "
            "not rely on the active project (it may have been switched).",
            Required};
}

} // namespace Kelm::Mcp
