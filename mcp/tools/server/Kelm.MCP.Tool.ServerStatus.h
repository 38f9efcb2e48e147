// The tool that describes the server, the IDE and the suite. It takes no IDE lock, so it answers while another works.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterServerStatusTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
