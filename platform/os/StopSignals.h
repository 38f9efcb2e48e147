// Turns SIGTERM and SIGINT into a call, so that a program asked to stop ends in order and removes what it made. One
// at a time in a process.
#pragma once

#include <functional>
#include <thread>

namespace Kelm {

class TStopSignals
{
public:
    /// AOnSignal gets the signal's number and runs on a thread of its own, so it does not wait for a busy main thread.
    explicit TStopSignals(std::function<void(int ASignal)> AOnSignal);
    /// Later signals are ignored: the program is ending anyway.
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

private:
    std::jthread FWaiter;
};

} // namespace Kelm
