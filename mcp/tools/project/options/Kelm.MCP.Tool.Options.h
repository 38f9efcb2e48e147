// What the option and configuration tools share.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"

namespace Kelm::Mcp {

inline constexpr char NoProjectFallbackText[] =
    "Error: \"project\" is required (name or path) - the active project is deliberately not used as a fallback.";

/// Main thread only.
inline TProjectSaveOutcome SaveIfChanged(IOTAProject& AProject, bool AChanged)
{
    if (!AChanged)
        return {};
    AProject.MarkModified();
    return SaveProjectModule(AProject);
}

} // namespace Kelm::Mcp
