// Tells clients what the debugger does, and keeps the noted debuggee and the window observer's standing rule in step
// with its processes. Main thread only.
#pragma once

#include "platform/runtime/Interface.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/ScopeGuard.h"

namespace Kelm::Mcp {

class TMCPServer;
class TResourceRegistry;

void RegisterDebuggerStatusResource(TResourceRegistry& AResources);

/// How many exceptions and faults the debugger has reported.
int ReportedExceptions();
/// The newest line of the event log that tells of an exception; empty without one.
std::string LastEventLogException();
/// The members of "debugger/exception" that a line of the event log tells, in either of the IDE's languages.
void AddExceptionFacts(TJson& AEvent, const std::string& ALine);

class TDebuggerEventRelay
{
public:
    explicit TDebuggerEventRelay(TMCPServer& AServer);
    ~TDebuggerEventRelay();

private:
    class TNotifier;

    TRef<TNotifier> FNotifier;
    TScopedRegistration FRegistration;
};

} // namespace Kelm::Mcp
