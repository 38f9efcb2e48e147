// What the option and configuration tools share.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"

namespace Kelm::Mcp {

inline constexpr std::string_view NoProjectFallbackText = ProjectErrors::NoProjectFallback.English;

/// Main thread only.
inline TProjectSaveOutcome SaveIfChanged(IOTAProject& AProject, bool AChanged)
{
    if (!AChanged)
        return {};
    AProject.MarkModified();
    return SaveProjectModule(AProject);
}

} // namespace Kelm::Mcp
