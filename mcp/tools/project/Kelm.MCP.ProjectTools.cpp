#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"

#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"

namespace Kelm::Mcp {

TPathArg OpenProjectArg()
{
    return {"project",
            "Project name or path (e.g. \"MyApp.dproj\"). Pass this explicitly to target the intended project - do "
            "not rely on the active project (it may have been switched).",
            Required};
}

Loc::TBilingual ProjectErrorText(std::string_view AEnglish)
{
    // The server's wordings last, so that the family's texts read inside its frames too.
    static constexpr auto wordings = Loc::Joined(ProjectErrors::All, RefusalWordings::All);
    return Loc::ReadBack(wordings, AEnglish);
}

} // namespace Kelm::Mcp
