// Timers of the message loop. Main thread only.
#pragma once

#include "platform/ui/core/Component.h"

namespace Kelm {

/// Starts disabled. It never fires while its own handler is still running.
class TTimer : public TComponent
{
public:
    KELM_PUBLISHED
    explicit TTimer(TComponent* AOwner = nullptr);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    /// Milliseconds. Changing it starts the wait again; 0 fires as soon as the loop is free.
    int Interval() const { return FInterval; }
    void SetInterval(int AValue);
    /// Enables it and starts the wait again.
    void Restart();

    /// Disables itself before it fires.
    bool SingleShot = false;
    TNotifyEvent OnTimer;

private:
    void Tick();

    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    int FInterval = 1000;
    bool FEnabled = false;
    bool FFiring = false;
};

/// Runs the work once the running handlers have returned, unless AOwner is freed first.
void Defer(TComponent& AOwner, TNotifyEvent AWork);

} // namespace Kelm
