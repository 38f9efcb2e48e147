// The to-do list of the active project as resources below "drav://current/".
#pragma once

#include "todo/contract/Kelm.Drav.Intf.h"

namespace Kelm::Mcp {

class TMCPServer;
class TResourceRegistry;

void RegisterDravResources(TResourceRegistry& AResources);

/// While it exists, clients hear that the lists have changed whenever the to-do plug-in says so.
class TDravChangeListener
{
public:
    explicit TDravChangeListener(TMCPServer& AServer);
    ~TDravChangeListener();
    TDravChangeListener(const TDravChangeListener&) = delete;
    TDravChangeListener& operator=(const TDravChangeListener&) = delete;

private:
    void OnDravChanged(Drav::IDravChangedEvent& AEvent);

    TMCPServer& FServer;
};

} // namespace Kelm::Mcp
