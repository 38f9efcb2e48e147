// The tools with which an agent that cannot listen to the server fetches its notifications.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterNotificationTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
