/*
 * Moves work from worker threads to the main thread, either queued or waited for, and takes the
 * current call along by opening a `TCallScope` around it there. `Ended` turns new work away once
 * shutdown begins, and its address lets the destructor cancel what is still queued. `RunMarked`
 * builds on `RunUnmarked` and adds the mark that refuses a second tool.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"

#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "platform/runtime/DateTime.h"

#include <mutex>

namespace Kelm::Mcp {

namespace {

struct TRunningTool
{
    std::string Name;
    uint64_t StartTick = 0;
};

/// Main thread only.
std::optional<TRunningTool> RunningTool;

/// Its address also tags our calls in the main-thread queue.
std::atomic<bool> Ended = false;
/// Keeps a call from being queued just after the last ones were dropped.
std::mutex QueueLock;

} // namespace

THandOverScope::THandOverScope()
{
    Ended = false;
}

THandOverScope::~THandOverScope()
{
    {
        const std::lock_guard lock(QueueLock);
        Ended = true;
    }
    // Must follow the flag: `QueueOnMainThread` has then either queued its work, which is dropped
    // here, or will see `Ended` and return false.
    MainThread::Cancel(&Ended);
}

void THandOverScope::ThrowIfEnded()
{
    if (Ended)
        throw EAbort(RefusalWordings::English(RefusalWordings::ShuttingDown));
}

TMainThreadToolScope::TMainThreadToolScope(const std::string& AToolName)
{
    if (!MainThread::IsCurrent())
        throw EInvalidOpException("EnterMainThreadTool must run in the main thread");
    // Throwing here skips the destructor, so the outer tool's mark stays in place.
    if (RunningTool)
        throw EIdeBusy::CreateNested(RunningTool->Name, static_cast<int64_t>(TickCount() - RunningTool->StartTick));
    RunningTool = {AToolName, TickCount()};
}

TMainThreadToolScope::~TMainThreadToolScope()
{
    RunningTool.reset();
}

bool QueueOnMainThread(TProc AWork)
{
    const std::lock_guard lock(QueueLock);
    if (Ended)
        return false;
    MainThread::Queue(
        [work = std::move(AWork), call = TCallScope::Current()] {
            const TCallScope scope(call);
            work();
        },
        &Ended);
    return true;
}

void Detail::RunUnmarked(const TProc& AWork)
{
    if (MainThread::IsCurrent())
        return AWork();
    THandOverScope::ThrowIfEnded();
    MainThread::Synchronize(
        [&, call = TCallScope::Current()] {
            // Shutdown may have begun while the work waited for its turn.
            THandOverScope::ThrowIfEnded();
            const TCallScope scope(call);
            AWork();
        },
        &Ended);
}

void Detail::RunMarked(const TProc& AWork)
{
    if (MainThread::IsCurrent())
        return AWork();
    RunUnmarked([&] {
        // The name is read inside the scope that `RunUnmarked` opened on the main thread.
        const TMainThreadToolScope running(CurrentToolName());
        AWork();
    });
}

} // namespace Kelm::Mcp
