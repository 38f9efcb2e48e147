// The tools' way to the SBOM plug-in's project settings. Any thread: the call itself runs on the main thread.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "sbom/plugin/contract/Kelm.SBOM.Intf.h"

#include <functional>

namespace Kelm::Mcp {

/// Passes the service's answer through; tells a plug-in that is missing or too old.
TMcpToolResult CallSbomConfig(const std::function<std::string(Sbom::ISBOMProjectConfig&)>& ACall);

} // namespace Kelm::Mcp
