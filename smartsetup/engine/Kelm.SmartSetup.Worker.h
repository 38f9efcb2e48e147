// A thread that runs tms for the refresher or the action runner. Joining it tells it to stop and cancels its run of
// tms, so that a join never waits for a program that hangs.
#pragma once

#include "smartsetup/engine/Kelm.SmartSetup.Cli.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace Kelm::SmartSetup {

class TTmsWorker
{
public:
    explicit TTmsWorker(std::string_view AFolder) : FCli(NewTmsCli(AFolder)) {}
    virtual ~TTmsWorker() { Join(); }
    TTmsWorker(const TTmsWorker&) = delete;
    TTmsWorker& operator=(const TTmsWorker&) = delete;

    void Start()
    {
        FThread = std::thread([this] { Execute(); });
    }
    void CancelRun() { FCli->Cancel(); }
    /// Any thread but the worker's own.
    void Join()
    {
        FTerminated = true;
        FCli->Cancel();
        if (FThread.joinable())
            FThread.join();
    }

protected:
    virtual void Execute() = 0;
    bool Terminated() const { return FTerminated; }
    ITmsCli& Cli() const { return *FCli; }

private:
    const TRef<ITmsCli> FCli;
    std::atomic<bool> FTerminated = false;
    std::thread FThread;
};

/// Takes the worker out under the lock and joins it outside, since the worker takes the lock to deliver.
template <class TWorker>
void JoinOutsideLock(std::mutex& ALock, std::unique_ptr<TWorker>& AWorker)
{
    std::unique_ptr<TWorker> worker;
    {
        const std::lock_guard lock(ALock);
        worker = std::move(AWorker);
    }
    if (worker)
        worker->Join();
}

} // namespace Kelm::SmartSetup
