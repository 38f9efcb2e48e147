// Work that runs one piece after another on a thread of its own, and can be called off. Any thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Kelm::Workbench {

class TRequestQueue
{
public:
    TRequestQueue();
    /// Drops what waits and waits for what runs.
    ~TRequestQueue();
    TRequestQueue(const TRequestQueue&) = delete;
    TRequestQueue& operator=(const TRequestQueue&) = delete;

    /// Returns the work's id, from 1.
    int Post(std::function<void()> AWork);
    /// Once it returns, the work neither runs nor will.
    void Cancel(int AId);

private:
    void Serve(const std::stop_token& AStop);

    std::mutex FLock;
    std::condition_variable_any FChanged;
    std::deque<std::pair<int, std::function<void()>>> FWaiting;
    int FRunning = 0;
    int FLastId = 0;
    std::jthread FThread;
};

} // namespace Kelm::Workbench
