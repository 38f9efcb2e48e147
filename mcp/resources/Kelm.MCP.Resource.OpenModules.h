// What is open in the IDE: the resource, and the notifications when it changes. Main thread only.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/ScopeGuard.h"

namespace Kelm::Mcp {

class TMCPServer;
class TResourceRegistry;

TJson OpenModulesJson();
void RegisterOpenModulesResource(TResourceRegistry& AResources);

/// While it exists, clients hear of opened and closed files and of a new active project.
class TFileEventRelay
{
public:
    explicit TFileEventRelay(TMCPServer& AServer);

private:
    TScopedRegistration FNotifier;
};

} // namespace Kelm::Mcp
