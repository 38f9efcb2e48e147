#include "common/monitor/KelmLib.SettledChanges.h"

#include "platform/runtime/ScopeGuard.h"

namespace Kelm {

TSettledChanges::TSettledChanges(std::chrono::milliseconds ASettleTime, TProc AOnSettled)
    : FSettleTime(ASettleTime), FOnSettled(std::move(AOnSettled)),
      FWaiter([this](const std::stop_token& AStop) { WaitForQuiet(AStop); })
{}

// The waiter stops first, so it queues nothing more; then what it queued is dropped.
TSettledChanges::~TSettledChanges()
{
    FWaiter.request_stop();
    FWaiter.join();
    FCalls.Cancel();
}

void TSettledChanges::Add(const std::string& APath)
{
    FPending.insert(APath);
    Restart();
}

void TSettledChanges::WaitAgain()
{
    if (!FPending.empty())
        Restart();
}

void TSettledChanges::Clear()
{
    FPending.clear();
    const std::scoped_lock lock(FLock);
    FDue.reset();
}

void TSettledChanges::Restart()
{
    {
        const std::scoped_lock lock(FLock);
        FDue = TClock::now() + FSettleTime;
    }
    FWake.notify_one();
}

bool TSettledChanges::Waiting()
{
    const std::scoped_lock lock(FLock);
    return FDue.has_value();
}

void TSettledChanges::WaitForQuiet(const std::stop_token& AStop)
{
    std::unique_lock lock(FLock);
    while (!AStop.stop_requested()) {
        if (!FDue) {
            FWake.wait(lock, AStop, [this] { return FDue.has_value(); });
            continue;
        }
        const auto due = *FDue;
        // A change meanwhile moves the end of the quiet time; a clearing ends it.
        if (FWake.wait_until(lock, AStop, due, [&] { return FDue != due; }))
            continue;
        if (AStop.stop_requested())
            return;
        FDue.reset();
        FCalls.Queue([this] { Settle(); });
    }
}

// A change after the call was queued, or while the handler runs (it may run a message loop), waits for its own quiet
// time.
void TSettledChanges::Settle()
{
    if (Waiting() || FPending.empty())
        return;
    if (FSettling) {
        Restart();
        return;
    }
    const TScopedValue settling(FSettling, true);
    FOnSettled();
}

} // namespace Kelm
