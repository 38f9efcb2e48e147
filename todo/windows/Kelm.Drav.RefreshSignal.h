// Turns the service's change callbacks, which come on any thread, into few refreshes on the main thread. Make, use and
// free it on the main thread.
#pragma once

#include "platform/ui/Timer.h"
#include "todo/contract/Kelm.Drav.Intf.h"

namespace Kelm::Drav {

/// Milliseconds. An agent's call visits the main thread before each change, so a refresh that merely waited its turn in
/// the queue would run after every single one.
struct TRefreshDelays
{
    /// A refresh waits for a pause this long...
    int Quiet = 100;
    /// ...but no longer than this after the first change.
    int Longest = 1500;
};

class TDravRefreshSignal
{
public:
    /// Without a service it never refreshes.
    TDravRefreshSignal(TRef<IDravService> AService, TNotifyEvent ARefresh, TRefreshDelays ADelays = {});
    ~TDravRefreshSignal();

    /// Call it before reading the to-dos: the changes announced so far then need no further refresh.
    void ClearPending();

private:
    class TDoorbell;

    void StartWaiting();

    TRef<IDravService> FService;
    TTodosChangedHandle FCbHandle = 0;
    /// Shared with the callback, which may still be running on another thread when this object goes.
    std::shared_ptr<TDoorbell> FDoorbell;
    TTimer FQuietTimer;
    TTimer FLongestTimer;
};

} // namespace Kelm::Drav
