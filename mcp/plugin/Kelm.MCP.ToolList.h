#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

/// Every family of tools, in the order in which clients list them.
void RegisterTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
