// What the option tools tell an agent about a value. ANode is a configuration; APlatform may be empty. Main thread
// only.
#pragma once

#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Evaluation.h"
#include "platform/runtime/Json.h"

namespace Kelm::Mcp {

/// The value that a build uses, where it comes from, and what the IDE shows if that differs.
TJson OptionReport(IOTABuildConfiguration& ANode, std::string_view APlatform, const TMcpProjectOption& AOption,
                   const TResolvedCopies& ACopies);

// These two list what a build would use, for each configuration and platform that a write to the node reaches. Every
// entry says in "matches" whether that is as it should be.

/// Without AExpected, the numbers and the texts must only agree with each other.
TJson VersionReport(IOTABuildConfiguration& ANode, std::string_view APlatform, std::string_view AExpected);
TJson ResolvedCopyReport(IOTABuildConfiguration& ANode, std::string_view APlatform, const TMcpProjectOption& AOption,
                         const TResolvedCopies& ACopies);

} // namespace Kelm::Mcp
