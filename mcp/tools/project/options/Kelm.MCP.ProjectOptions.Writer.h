// Writes an option into one node of the IDE's configuration tree, never into the project file. Main thread only.
#pragma once

#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.h"
#include "platform/ide/ProjectOptions.h"

namespace Kelm::Mcp {

/// A list entry that was not written, because the IDE's library path covers it.
struct TMcpSkippedPath
{
    std::string Entry;
    std::string GlobalMatch;
};

struct TOptionWrite
{
    /// False if the value was in place already, so that nothing needs saving.
    bool Changed = false;
    std::vector<TMcpSkippedPath> Skipped;
};

/// Mode and value must have passed `IsModeAllowed` and `ValidateOptionValue`. A search path is compared with the
/// library path of APlatform, its relative entries taken from ABaseFolder.
TOptionWrite ApplyProjectOption(IOTABuildConfiguration& ANode, const TMcpProjectOption& AOption, TMcpOptionMode AMode,
                                std::string_view AValue, std::string_view ABaseFolder = {},
                                std::string_view APlatform = {});

} // namespace Kelm::Mcp
