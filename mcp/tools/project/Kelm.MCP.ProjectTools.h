// What the tools for projects, their options and their builds share.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

/// The argument "project" with its usual description, for a member: `TPathArg Project = OpenProjectArg();`.
TPathArg OpenProjectArg();

} // namespace Kelm::Mcp
