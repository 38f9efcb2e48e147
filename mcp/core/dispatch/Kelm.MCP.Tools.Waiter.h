// Main-thread work that a tool waits for with a time limit, so that it can answer although the IDE is busy.
// The work may outlive the call: it must capture by value. Kelm.MCP.Window.Wait.h adds waits that notice dialogs.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"
#include "platform/runtime/Interface.h"
#include "platform/runtime/TimeLimits.h"

#include <chrono>
#include <exception>

namespace Kelm::Mcp {

using TMilliseconds = std::chrono::milliseconds;

/// Any thread.
struct IToolWaiter : virtual IInterface
{
    static constexpr TGuid Iid{"{6F1C2A84-4B3D-4E9A-9C1E-2D7B5A0F3E11}"};

    virtual void SetResult(TMcpToolResult AResult) = 0;
    virtual void SetFailure(std::exception_ptr AFailure) = 0;
    /// Rethrows the work's failure, if it had one.
    virtual TMcpToolResult GetResult() const = 0;
    /// The work is done: releases the holds and wakes the waiting call.
    virtual void Signal() = 0;
    virtual bool WaitFor(TMilliseconds ATimeout) = 0;
    /// The call returns without the result. False, and nothing changes, if the work is done already.
    virtual bool Abandon() = 0;
    virtual bool IsAbandoned() const = 0;
    /// `Abandon`, keeping the holds alive until the work is done.
    virtual bool HoldUntilSignaled(std::vector<TRef<IInterface>> AHolds) = 0;
};

TRef<IToolWaiter> NewToolWaiter();

struct TPostOptions
{
    /// Runs as the tool's marked work: `GetResult` throws `EIdeBusy` if it would have run inside another tool's.
    bool Exclusive = false;
    /// Work whose call has given up before it began is not done: its waiter is only signalled.
    bool SkipIfAbandoned = false;
    /// Hears, on the main thread, of a result that no call waits for any more. A failure comes as an error result.
    std::function<void(const TMcpToolResult&)> OnLateResult;
};

/// An `OnLateResult` for work whose outcome the user should still learn: logs "<tool> finished after the call had
/// returned: <text>" to the IDE's message view, as a warning if the result is an error.
void LogLateResult(const TMcpToolResult& AResult);

/// Queues the work for the main thread; the waiter gets its result or its exception.
[[nodiscard]] TRef<IToolWaiter> PostToolWork(TMcpToolFunc AWork, TPostOptions AOptions = {});

/// False, with the waiter abandoned, when the time is up. Logs every ten seconds that the call still waits.
bool WaitForToolWaiter(IToolWaiter& AWaiter, TMilliseconds ATimeout);
TMcpToolResult MainThreadBusyResult(TMilliseconds ATimeout);

/// Posts a read and waits for it; `MainThreadBusyResult` if it gets no turn in time.
TMcpToolResult ReadOnMainThread(TMcpToolFunc AWork, TMilliseconds ATimeout = TimeLimits::Mcp::MainThreadRead.Value());

/// The wait loop of worker threads: the platform's `PollUntil`, which also throws `EAbort` when the plug-in shuts down.
bool PollUntil(TMilliseconds ATimeout, const std::function<void()>& APause, const std::function<bool()>& ADone);
/// The same, sleeping in between.
bool PollUntil(TMilliseconds ATimeout, TMilliseconds AInterval, const std::function<bool()>& ADone);

/// Waits until the work is done, AGiveUp says so or the time is up; true in the first case. Every ten seconds
/// (`TimeLimits::Mcp::ProgressReport`), the last time when the time is up, it logs "<tool>: <AProgress> <seconds> s",
/// unless AProgress is empty.
bool WatchWaiter(IToolWaiter& AWaiter, TMilliseconds ATimeout, const Loc::TBilingual& AProgress,
                 const std::function<bool()>& AGiveUp = {});

} // namespace Kelm::Mcp
