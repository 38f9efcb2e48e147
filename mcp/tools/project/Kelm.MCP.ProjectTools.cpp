#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"

#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "signing/core/Kelm.Inkseal.ReasonWordings.h"

namespace Kelm::Mcp {

TPathArg OpenProjectArg()
{
    // Every tool that takes it finds the project through ProjectNotFoundText, which words an empty one.
    return {"project",
            "Project name or path (e.g. \"MyApp.dproj\"). Pass this explicitly to target the intended project - do "
            "not rely on the active project (it may have been switched).",
            RequiredWordedByTool};
}

Loc::TBilingual ProjectErrorText(std::string_view AEnglish)
{
    // The server's wordings last, so that the family's texts read inside its frames too.
    static constexpr auto wordings = Loc::Joined(ProjectErrors::All, RefusalWordings::All);
    return Loc::ReadBack(wordings, AEnglish);
}

Loc::TBilingual CompileErrorText(std::string_view AEnglish)
{
    // The signing plug-in's reasons before the server's wider frames, which would take them for their values.
    static constexpr auto wordings =
        Loc::Joined(ProjectErrors::All, Inkseal::SigningReasons::All, RefusalWordings::All);
    return Loc::ReadBack(wordings, AEnglish);
}

} // namespace Kelm::Mcp
