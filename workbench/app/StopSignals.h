// Turns SIGTERM and SIGINT into a call. One at a time.
#pragma once

#include <functional>
#include <thread>

namespace Kelm::Workbench {

class TStopSignals
{
public:
    /// AOnSignal runs on a thread of its own, so it does not wait for a busy main thread.
    explicit TStopSignals(std::function<void()> AOnSignal);
    /// Later signals are ignored: the program is ending anyway.
    ~TStopSignals();

private:
    std::jthread FWaiter;
};

} // namespace Kelm::Workbench
