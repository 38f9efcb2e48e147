// Everything that the server offers, and how it is handed to the transport.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"
#include "mcp/core/server/Kelm.MCP.Extensions.Reg.h"
#include "mcp/core/server/Kelm.MCP.Resources.Reg.h"

namespace Kelm::Mcp {

struct TTransport;

struct TCatalog
{
    TToolRegistry Tools;
    TResourceRegistry Resources;
    TExtensionRegistry Extensions;
};

/// Replaces what the transport knows with the catalog, the instructions and the version. Main thread only.
void PushCatalog(TCatalog& ACatalog, const TTransport& ATransport);
TMcpResourceDef ToTransportResource(const TResourceRef& AResource);

/// Agents see tools of many servers in one list, so the first sentence must say whose tool this is.
std::string WithIdePrefix(const std::string& ADescription);
std::string BuildInstructions(const TResourceRegistry& AResources);

} // namespace Kelm::Mcp
