// Text arguments that a tool cannot do without. They are refused with `EToolRefusal`, so the agent reads the refusal
// in the tool's own answer form. For the call's worker thread.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.ArgDecl.h"

#include <string>
#include <string_view>

namespace Kelm::Mcp {

/// The text as given; an empty one is refused with "Error: <name> is required".
std::string NonEmptyArg(const TArg<std::string>& AArg);
/// The text as given; one that is empty or blank is refused with ARefusal.
std::string NonBlankArg(const TArg<std::string>& AArg, std::string_view ARefusal);
/// The text trimmed; a blank one is refused with "Error: <name> is required".
std::string TrimmedNonBlankArg(const TArg<std::string>& AArg);

} // namespace Kelm::Mcp
