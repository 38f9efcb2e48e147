// Agents cannot see the screen, so a thread watches for windows that open while they work and applies rules to them:
//
//   a call rule      lasts as long as a tool call; it logs each new window and offers it to the tool's handler
//   a held rule      carries that handler on while the call's work outlasts the call
//   a standing rule  lasts as long as a debug session
//
// Any thread may use these routines. Handlers run on the observer's thread and must cope with closed windows.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"
#include "mcp/core/windows/Kelm.MCP.App.WindowUtils.h"
#include "platform/runtime/Interface.h"

#include <thread>

namespace Kelm::Mcp {

/// Scans from its construction to its destruction.
class TWindowObserverThread
{
public:
    TWindowObserverThread();
    ~TWindowObserverThread();

private:
    std::jthread FThread;
};

/// The call rule of the constructing thread. Without a handler it only logs.
class [[nodiscard]] TCallRuleScope
{
public:
    TCallRuleScope(const std::string& AOwner, TModalHandler AHandler);
    ~TCallRuleScope();
    TCallRuleScope(const TCallRuleScope&) = delete;
    TCallRuleScope& operator=(const TCallRuleScope&) = delete;

private:
    uint64_t FId;
};

/// Makes the handler of this thread's call the held rule, until the result is released. Empty if it has none.
[[nodiscard]] TRef<IInterface> HoldCallRuleBeyondCall();

/// The rule is pending until `ActivateStandingRule`; without a handler this is `ClearStandingRule`.
void ArmStandingRule(const std::string& AOwner, TModalHandler AHandler);
/// When the debugger reports a process.
void ActivateStandingRule();
/// When no process appeared.
void DiscardPendingStandingRule();
/// When the process has ended.
void ClearStandingRule();
/// A standing rule answers the windows of the debugged process's session, as one of debug_run does.
bool IsStandingRuleLive();

/// The milliseconds since the window was first seen.
int64_t WindowOpenMs(TWindowHandle AWindow);

} // namespace Kelm::Mcp
