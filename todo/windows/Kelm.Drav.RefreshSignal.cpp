/*
 * Passes a service callback from any thread through TDoorbell to the main thread, where two timers
 * gather the changes into one refresh. The first timer to fire stops both and runs it.
 */
#include "todo/windows/Kelm.Drav.RefreshSignal.h"

#include "platform/runtime/MainThread.h"

#include <mutex>

namespace Kelm::Drav {

/// Keeps at most one call in the main thread's queue.
class TDravRefreshSignal::TDoorbell
{
public:
    explicit TDoorbell(TDravRefreshSignal& AListener) : FListener(&AListener) {}

    void Signal()
    {
        const std::lock_guard lock(FMutex);
        // Ten changes before the main thread gets to the queue make one call.
        if (FListener && !std::exchange(FPending, true))
            FCalls.Queue([this] {
                // Allows the next change to queue a call again, which then restarts the quiet
                // timer.
                ClearPending();
                FListener->StartWaiting();
            });
    }

    void ClearPending()
    {
        const std::lock_guard lock(FMutex);
        FPending = false;
        FCalls.Cancel();
    }

    void Detach()
    {
        const std::lock_guard lock(FMutex);
        // A callback still running elsewhere now finds no listener and queues nothing.
        FListener = nullptr;
        FCalls.Cancel();
    }

private:
    std::mutex FMutex;
    TDravRefreshSignal* FListener;
    bool FPending = false;
    TQueuedCalls FCalls;
};

TDravRefreshSignal::TDravRefreshSignal(TRef<IDravService> AService, TNotifyEvent ARefresh, TRefreshDelays ADelays)
    : FService(std::move(AService)), FDoorbell(std::make_shared<TDoorbell>(*this))
{
    FQuietTimer.SetInterval(ADelays.Quiet);
    FLongestTimer.SetInterval(ADelays.Longest);
    FQuietTimer.OnTimer = FLongestTimer.OnTimer = [this, refresh = std::move(ARefresh)] {
        ClearPending();
        refresh();
    };
    if (FService)
        FCbHandle = FService->RegisterCallback([doorbell = FDoorbell] { doorbell->Signal(); });
}

TDravRefreshSignal::~TDravRefreshSignal()
{
    if (FService)
        FService->UnregisterCallback(FCbHandle);
    FDoorbell->Detach();
}

void TDravRefreshSignal::ClearPending()
{
    FDoorbell->ClearPending();
    FQuietTimer.SetEnabled(false);
    FLongestTimer.SetEnabled(false);
}

void TDravRefreshSignal::StartWaiting()
{
    // Each change restarts the quiet timer but not the longest one: with changes every 50 ms and
    // the default delays, the refresh comes after 1500 ms.
    FQuietTimer.Restart();
    if (!FLongestTimer.Enabled())
        FLongestTimer.Restart();
}

} // namespace Kelm::Drav
