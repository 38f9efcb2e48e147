// Waiting for posted main-thread work that may stop at a dialog. The tool then answers with the dialog, and the agent
// can press its button. For the worker thread of a call.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"
#include "mcp/core/windows/Kelm.MCP.Window.Dialogs.h"

namespace Kelm::Mcp {

enum TWorkOutcome { woDone, woDialog, woTimedOut };

struct TWorkWait
{
    TWorkOutcome Outcome = woDone;
    /// With `woDialog`.
    TDialogInfo Dialog;
};

/// Ends at a question that opened during the wait. Work that is not done keeps the IDE reserved, and the tool's
/// modal handler armed, until it is. The caller must hold the IDE lock.
TWorkWait WaitForToolWork(IToolWaiter& AWaiter, TMilliseconds ATimeout);

/// Ends at any dialog that blocks the IDE. Work that is not done is abandoned and goes on without the lock.
TWorkWait WaitUnlessBlocked(IToolWaiter& AWaiter, TMilliseconds ATimeout);

/// Posts AWork as the tool's exclusive work, a late result logged, and waits for it as `WaitUnlessBlocked` does: its
/// result, else what AOnDialog answers to the dialog that blocks the IDE or, without one, what AOnTimeOut answers.
TMcpToolResult RunUnlessBlocked(TMcpToolFunc AWork, TMilliseconds ATimeout,
                                const std::function<TMcpToolResult(const TDialogInfo&)>& AOnDialog,
                                const std::function<TMcpToolResult()>& AOnTimeOut);

/// A blocking dialog that is no older than the call and does not just show running work.
std::optional<TDialogInfo> DialogOpenedDuringCall(uint64_t ACallStartTick);

/// {"handle", "class", "title", "markWithdrawn" if so, "texts", "buttons"}, with the enabled buttons or with all.
TJson DialogQuestionJson(const TDialogInfo& ADialog, bool AOnlyEnabledButtons);

/// The answer of a tool whose build waits at the dialog.
TMcpToolResult DialogWaitResult(const TDialogInfo& ADialog, std::string_view AProject);

} // namespace Kelm::Mcp
