/*
 * Runs a tool's work on the main thread while a worker thread waits for it with a time limit.
 * PostToolWork queues the work with a shared waiter, and RunPostedWork stores the result or the
 * exception in it and then signals. The waiting side polls in short slices and abandons the waiter
 * when the time is up. Signalling and abandoning take the same lock, so whichever comes first
 * decides whether the call collects the outcome or OnLateResult hears of it.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"

#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/dispatch/Kelm.MCP.Refusals.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/server/Kelm.MCP.FileLog.h"
#include "platform/runtime/Polling.h"

#include <fmt/format.h>

#include <condition_variable>

namespace Kelm::Mcp {

using namespace std::chrono_literals;

namespace {

// The longest that one poll blocks, so a shutdown, a give-up or a due progress line is noticed
// soon; a signal ends the slice early.
constexpr auto WaitSlice = 200ms;

class TToolWaiter : public TInterfacedObject<IToolWaiter>
{
public:
    void SetResult(TMcpToolResult AResult) override
    {
        const std::lock_guard lock(FLock);
        FResult = std::move(AResult);
    }

    void SetFailure(std::exception_ptr AFailure) override
    {
        const std::lock_guard lock(FLock);
        FFailure = std::move(AFailure);
    }

    TMcpToolResult GetResult() const override
    {
        const std::lock_guard lock(FLock);
        // Before the signal neither field need be set, and the caller would get an empty result,
        // so wait first.
        if (FFailure)
            std::rethrow_exception(FFailure);
        return FResult;
    }

    void Signal() override
    {
        // Released last and outside the lock: the holds end the IDE's reservation, and log.
        std::vector<TRef<IInterface>> holds;
        const std::lock_guard lock(FLock);
        // Set under the same lock that empties FHolds: HoldUntilSignaled adds its holds either
        // before the swap or not at all, and none stays behind.
        FSignaled = true;
        holds.swap(FHolds);
        FEvent.notify_all();
    }

    bool WaitFor(TMilliseconds ATimeout) override
    {
        std::unique_lock lock(FLock);
        // The flag, not the notification, decides: a signal sent before the wait began still
        // counts, and every later wait returns true at once.
        return FEvent.wait_for(lock, ATimeout, [this] { return FSignaled; });
    }

    bool Abandon() override { return HoldUntilSignaled({}); }

    bool IsAbandoned() const override
    {
        const std::lock_guard lock(FLock);
        return FAbandoned;
    }

    bool HoldUntilSignaled(std::vector<TRef<IInterface>> AHolds) override
    {
        const std::lock_guard lock(FLock);
        if (FSignaled)
            return false;
        // Never reset; a second call before the signal only adds more holds.
        FAbandoned = true;
        FHolds.insert(FHolds.end(), AHolds.begin(), AHolds.end());
        return true;
    }

private:
    mutable std::mutex FLock;
    std::condition_variable FEvent;
    TMcpToolResult FResult;
    std::exception_ptr FFailure;
    bool FAbandoned = false;
    bool FSignaled = false;
    std::vector<TRef<IInterface>> FHolds;
};

TMcpToolResult LateResultOf(const IToolWaiter& AWaiter)
{
    try {
        return AWaiter.GetResult();
    } catch (const EToolRefusal& refusal) {
        return refusal.Result();
    } catch (const std::exception& error) {
        return ErrorResult(fmt::format("Error: {}", error.what()));
    }
}

void RunPostedWork(IToolWaiter& AWaiter, const TMcpToolFunc& AWork, const TPostOptions& AOptions)
{
    // Looked at once, before the work begins: a call that gives up later does not stop it. Skipped
    // work has no result, so OnLateResult is not called, but the signal must still come to release
    // the holds.
    if (AOptions.SkipIfAbandoned && AWaiter.IsAbandoned()) {
        AWaiter.Signal();
        return;
    }
    try {
        // Declared inside the try block, so that a refusal to start becomes the waiter's failure
        // and the mark is gone before the signal wakes the call.
        std::optional<TMainThreadToolScope> running;
        if (AOptions.Exclusive)
            running.emplace(CurrentToolName());
        AWaiter.SetResult(AWork());
    } catch (...) {
        AWaiter.SetFailure(std::current_exception());
    }
    // Signalled first: after that nobody can abandon the waiter, so either the call or this routine sees the result.
    AWaiter.Signal();
    if (AOptions.OnLateResult && AWaiter.IsAbandoned())
        AOptions.OnLateResult(LateResultOf(AWaiter));
}

TMilliseconds Since(uint64_t AStartTick)
{
    return TMilliseconds(TickCount() - AStartTick);
}

} // namespace

TRef<IToolWaiter> NewToolWaiter()
{
    return MakeRef<TToolWaiter>();
}

TRef<IToolWaiter> PostToolWork(TMcpToolFunc AWork, TPostOptions AOptions)
{
    auto waiter = NewToolWaiter();
    // The lambda holds its own reference to the waiter, which therefore outlives a call that has
    // returned.
    QueueOnMainThread(
        [waiter, work = std::move(AWork), options = std::move(AOptions)] { RunPostedWork(*waiter, work, options); });
    return waiter;
}

void LogLateResult(const TMcpToolResult& AResult)
{
    // Agents read the whole answer; a person reads it in the tab's language, as the tool's family words it.
    const auto call = TCallScope::Current();
    const auto answer = call ? ShownAnswer(*call->Tool, AResult.Text) : Loc::Untranslated(AResult.Text);
    const auto text =
        Loc::FormatBoth("Server.LateResult", "%s finished after the call had returned: %s", CurrentToolName(), answer);
    PluginLog(AResult.IsError ? TKelmLogLevel::llWarning : TKelmLogLevel::llInfo, text);
}

bool PollUntil(TMilliseconds ATimeout, const std::function<void()>& APause, const std::function<bool()>& ADone)
{
    return Kelm::PollUntil(ATimeout, APause, [&] {
        // Asked before the shutdown check, so work that is already done counts as done even while
        // the plug-in ends.
        if (ADone())
            return true;
        THandOverScope::ThrowIfEnded();
        return false;
    });
}

bool PollUntil(TMilliseconds ATimeout, TMilliseconds AInterval, const std::function<bool()>& ADone)
{
    const auto sleep = [&] { std::this_thread::sleep_for(AInterval); };
    return PollUntil(ATimeout, sleep, ADone);
}

bool WatchWaiter(IToolWaiter& AWaiter, TMilliseconds ATimeout, const Loc::TBilingual& AProgress,
                 const std::function<bool()>& AGiveUp)
{
    const auto start = TickCount();
    const auto interval = TimeLimits::Mcp::ProgressReport.Value();
    auto mark = interval;
    const auto report = [&] {
        const auto elapsed = Since(start);
        if (AProgress.English.empty() || elapsed < mark)
            return;
        LogServerInfo(Loc::FormatBoth("Server.Progress", "%s: %s %d s", CurrentToolName(), AProgress,
                                      std::chrono::floor<std::chrono::seconds>(elapsed).count()));
        // The mark moves by whole intervals, so delays do not add up: with ten seconds, a line
        // logged at 10.1 s is followed by one due at 20 s, not 20.1 s.
        mark += interval;
    };
    // The report serves as the pause, because WaitFor in the condition already sleeps.
    if (!PollUntil(ATimeout, report, [&] { return AWaiter.WaitFor(WaitSlice) || (AGiveUp && AGiveUp()); }))
        report(); // for the wait that reached the time limit
    // The poll also ends with true when AGiveUp says so, so the waiter itself is asked; a zero
    // wait only reads its state.
    return AWaiter.WaitFor(0ms);
}

bool WaitForToolWaiter(IToolWaiter& AWaiter, TMilliseconds ATimeout)
{
    // Work that finishes between the last wait and Abandon makes Abandon return false, and the
    // call still counts as answered in time.
    return WatchWaiter(AWaiter, ATimeout,
                       Loc::FormatBoth("Server.WaitingForMain", "waiting for the IDE main thread for")) ||
           !AWaiter.Abandon();
}

TMcpToolResult MainThreadBusyResult(TMilliseconds ATimeout)
{
    return JsonErrorResultWith(
        RefusalWordings::English(RefusalWordings::NoTurn, CurrentToolName(), SecondsText(ATimeout)),
        TJson::Object({{"stillRunning", true}}));
}

TMcpToolResult ReadOnMainThread(TMcpToolFunc AWork, TMilliseconds ATimeout)
{
    // Posted with the default options: after a time-out the read still runs when its turn comes,
    // and its result is dropped.
    const auto waiter = PostToolWork(std::move(AWork));
    return WaitForToolWaiter(*waiter, ATimeout) ? waiter->GetResult() : MainThreadBusyResult(ATimeout);
}

} // namespace Kelm::Mcp
