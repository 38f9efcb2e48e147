// Waits for changes on disk to settle before they are judged. A program that saves a file may empty it first and
// fill it a moment later, or write it in several pieces; what it held in between was never meant to be read.
//
// Main thread only. It needs no event loop of the toolkit: a thread of its own waits out the quiet time and hands the
// call to the main-thread queue, which every event loop pumps and code without one pumps alone.
#pragma once

#include "platform/runtime/MainThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace Kelm {

/// Collects the paths of changes, and calls its handler once no change has come for the settle time. The handler is
/// not called again while it runs; a change meanwhile is handed over after the next quiet time.
class TSettledChanges
{
public:
    TSettledChanges(std::chrono::milliseconds ASettleTime, TProc AOnSettled);
    ~TSettledChanges();
    TSettledChanges(const TSettledChanges&) = delete;
    TSettledChanges& operator=(const TSettledChanges&) = delete;

    /// Starts the wait again.
    void Add(const std::string& APath);
    /// Starts the wait again if anything is pending: for a handler that cannot take the changes yet.
    void WaitAgain();
    /// Hands over the pending paths and forgets them.
    std::set<std::string> Take() { return std::exchange(FPending, {}); }
    /// Forgets the pending paths and stops waiting.
    void Clear();

private:
    using TClock = std::chrono::steady_clock;

    void Restart();
    bool Waiting();
    void WaitForQuiet(const std::stop_token& AStop);
    void Settle();

    const std::chrono::milliseconds FSettleTime;
    const TProc FOnSettled;
    std::set<std::string> FPending;
    bool FSettling = false;
    std::mutex FLock;
    std::condition_variable_any FWake;
    /// Under the lock: when the quiet time ends, while one is being waited out.
    std::optional<TClock::time_point> FDue;
    TQueuedCalls FCalls;
    /// Last, so that it has stopped before anything that it uses goes.
    std::jthread FWaiter;
};

} // namespace Kelm
