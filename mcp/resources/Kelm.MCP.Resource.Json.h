#pragma once

#include "mcp/core/server/Kelm.MCP.Resources.Reg.h"

namespace Kelm::Mcp {

using TDocumentBuilder = std::function<std::string(const std::string& AUri)>;

/// A resource of live JSON; a template if the URI holds a "{". ABuild runs on a worker thread. When it throws, the
/// read still succeeds, with {"error": ...} as its text.
TResourceDef JsonResource(std::string AName, std::string AUri, std::string ADescription, TDocumentBuilder ABuild);

} // namespace Kelm::Mcp
