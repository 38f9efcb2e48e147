/*
 * Runs posted work in order on one thread, with FLock guarding the waiting entries and the id of
 * the running one. FChanged serves both directions: it wakes the thread for new work and wakes
 * Cancel when a piece has ended.
 */
#include "workbench/insight/RequestQueue.h"

#include <algorithm>

namespace Kelm::Workbench {

// FThread is declared last, so the other members exist before Serve starts and outlive the join.
TRequestQueue::TRequestQueue() : FThread([this](const std::stop_token& AStop) { Serve(AStop); }) {}

TRequestQueue::~TRequestQueue()
{
    {
        const std::scoped_lock lock(FLock);
        // Serve goes on after a stop request while entries wait, so they must go first.
        FWaiting.clear();
    }
    FThread.request_stop();
    FChanged.notify_all();
}

int TRequestQueue::Post(std::function<void()> AWork)
{
    const std::scoped_lock lock(FLock);
    FWaiting.emplace_back(++FLastId, std::move(AWork));
    FChanged.notify_all();
    return FLastId;
}

void TRequestQueue::Cancel(int AId)
{
    std::unique_lock lock(FLock);
    std::erase_if(FWaiting, [AId](const auto& AEntry) { return AEntry.first == AId; });
    // Must not be called by the work with that id, which would wait for itself.
    FChanged.wait(lock, [&] { return FRunning != AId; });
}

void TRequestQueue::Serve(const std::stop_token& AStop)
{
    std::unique_lock lock(FLock);
    while (FChanged.wait(lock, AStop, [&] { return !FWaiting.empty(); })) {
        auto [id, work] = std::move(FWaiting.front());
        FWaiting.pop_front();
        // Set under the same lock that took the entry out, so Cancel finds the id either waiting
        // or running.
        FRunning = id;
        lock.unlock();
        try {
            work();
        } catch (...) { // A piece of work reports its own failures; the others still run.
        }
        lock.lock();
        FRunning = 0;
        FChanged.notify_all();
    }
}

} // namespace Kelm::Workbench
