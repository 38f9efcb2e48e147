#include "mcp/tools/buildprofile/Kelm.MCP.BuildProfile.RunWaiters.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>

namespace Kelm::Mcp {

namespace {

using namespace std::chrono_literals;

struct TWaiters
{
    std::mutex Lock;
    std::condition_variable Changed;
    /// Counts the starts that asked for a reading.
    uint64_t Requests = 0;
    std::set<const uint64_t*> ReadMarks;
};

TWaiters& Waiters()
{
    static TWaiters waiters;
    return waiters;
}

} // namespace

TRunWaiter::TRunWaiter()
{
    auto& waiters = Waiters();
    const std::lock_guard lock(waiters.Lock);
    FReading = FRead = waiters.Requests;
    waiters.ReadMarks.insert(&FRead);
}

TRunWaiter::~TRunWaiter()
{
    auto& waiters = Waiters();
    {
        const std::lock_guard lock(waiters.Lock);
        waiters.ReadMarks.erase(&FRead);
    }
    waiters.Changed.notify_all();
}

void TRunWaiter::BeginReading()
{
    auto& waiters = Waiters();
    const std::lock_guard lock(waiters.Lock);
    FReading = waiters.Requests;
}

void TRunWaiter::EndReading()
{
    auto& waiters = Waiters();
    {
        const std::lock_guard lock(waiters.Lock);
        FRead = FReading;
    }
    waiters.Changed.notify_all();
}

void TRunWaiter::Pause(std::chrono::milliseconds ASpan)
{
    auto& waiters = Waiters();
    std::unique_lock lock(waiters.Lock);
    waiters.Changed.wait_for(lock, ASpan, [&] { return waiters.Requests > FRead; });
}

void LetRunWaitersRead()
{
    auto& waiters = Waiters();
    std::unique_lock lock(waiters.Lock);
    if (waiters.ReadMarks.empty())
        return;
    const auto request = ++waiters.Requests;
    waiters.Changed.notify_all();
    // A reading waits for the main thread, which another tool's work may hold up for a while.
    waiters.Changed.wait_for(lock, 5s, [&] {
        return std::ranges::all_of(waiters.ReadMarks, [&](const uint64_t* AMark) { return *AMark >= request; });
    });
}

} // namespace Kelm::Mcp
