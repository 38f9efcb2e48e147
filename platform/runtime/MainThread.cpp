#include "platform/runtime/MainThread.h"

#include "platform/runtime/Exceptions.h"

#include <fmt/format.h>

#include <condition_variable>
#include <list>
#include <mutex>
#include <unistd.h>

namespace Kelm::MainThread {

namespace {

/// Lives on the stack of a thread in `Synchronize`, so nothing touches it once it is completed.
struct TWaiter
{
    std::condition_variable Wake;
    bool Completed = false;
    std::exception_ptr Error;
};

struct TEntry
{
    TProc Call;
    const void* Owner = nullptr;
    TWaiter* Waiter = nullptr;
};

struct TQueue
{
    std::mutex Lock;
    std::condition_variable Filled;
    std::list<TEntry> Entries;
    TProc WakeHandler;
    std::function<void(std::exception_ptr)> ExceptionHandler;

    // The caller of these two holds the lock.

    void Wake()
    {
        Filled.notify_one();
        if (WakeHandler)
            WakeHandler();
    }

    void Push(TEntry AEntry)
    {
        Entries.push_back(std::move(AEntry));
        if (Entries.size() == 1)
            Wake();
    }
};

/// Never destroyed: static objects of any module may cancel their calls while the process ends.
TQueue& TheQueue()
{
    static TQueue& queue = *new TQueue;
    return queue;
}

void Complete(TWaiter& AWaiter, std::exception_ptr AError)
{
    const std::lock_guard lock(TheQueue().Lock);
    AWaiter.Error = std::exchange(AError, nullptr);
    AWaiter.Completed = true;
    AWaiter.Wake.notify_one();
}

void Report(const std::exception_ptr& AError)
{
    if (const auto handler = TheQueue().ExceptionHandler)
        return handler(AError);
    try {
        std::rethrow_exception(AError);
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        fmt::print(stderr, "A queued call failed: {}\n", DescribeException(error));
    } catch (...) {
        fmt::print(stderr, "A queued call failed.\n");
    }
}

void Run(TEntry AEntry)
{
    std::exception_ptr error;
    try {
        AEntry.Call();
    } catch (...) {
        error = std::current_exception();
    }
    if (AEntry.Waiter)
        Complete(*AEntry.Waiter, std::move(error));
    else if (error)
        Report(error);
}

std::optional<TEntry> TakeNext()
{
    auto& queue = TheQueue();
    const std::lock_guard lock(queue.Lock);
    if (queue.Entries.empty())
        return std::nullopt;
    TEntry entry = std::move(queue.Entries.front());
    queue.Entries.pop_front();
    // This call may open a modal loop, which must then hear of those behind it.
    if (!queue.Entries.empty())
        queue.Wake();
    return entry;
}

size_t WaitForEntries(std::chrono::milliseconds AWait)
{
    auto& queue = TheQueue();
    std::unique_lock lock(queue.Lock);
    if (AWait.count() > 0)
        queue.Filled.wait_for(lock, AWait, [&] { return !queue.Entries.empty(); });
    return queue.Entries.size();
}

} // namespace

bool IsCurrent()
{
    thread_local const bool isMain = gettid() == getpid();
    return isMain;
}

void Queue(TProc ACall, const void* AOwner)
{
    const std::lock_guard lock(TheQueue().Lock);
    TheQueue().Push({std::move(ACall), AOwner});
}

void Synchronize(const TProc& ACall, const void* AOwner)
{
    if (IsCurrent())
        return ACall();
    TWaiter waiter;
    {
        std::unique_lock lock(TheQueue().Lock);
        TheQueue().Push({[&ACall] { ACall(); }, AOwner, &waiter});
        waiter.Wake.wait(lock, [&] { return waiter.Completed; });
    }
    if (waiter.Error)
        std::rethrow_exception(waiter.Error);
}

void Cancel(const void* AOwner)
{
    // Destroyed outside the lock: a closure's captures may use the queue as they die.
    std::list<TEntry> dropped;
    {
        auto& queue = TheQueue();
        const std::lock_guard lock(queue.Lock);
        for (auto next = queue.Entries.begin(); next != queue.Entries.end();)
            if (const auto entry = next++; AOwner && entry->Owner == AOwner)
                dropped.splice(dropped.end(), queue.Entries, entry);
    }
    for (const TEntry& entry : dropped) {
        if (!entry.Waiter)
            continue;
        // Made before the waiter wakes: a temporary that died afterwards would share its text with the exception on
        // the waiting thread, ordered only by a count inside the standard library that the thread sanitizer cannot see.
        auto cancelled = std::make_exception_ptr(EAbort("The main-thread call was cancelled"));
        Complete(*entry.Waiter, std::move(cancelled));
    }
}

bool Pump(std::chrono::milliseconds AWait)
{
    if (!IsCurrent())
        throw EInvalidOpException("Only the main thread may pump its queue");
    // Counted first, so that a call which queues itself again cannot starve the event loop.
    const size_t waiting = WaitForEntries(AWait);
    size_t done = 0;
    for (; done < waiting; ++done) {
        auto entry = TakeNext();
        if (!entry)
            break;
        Run(std::move(*entry));
    }
    return done > 0;
}

void SetWakeHandler(TProc AHandler)
{
    auto& queue = TheQueue();
    const std::lock_guard lock(queue.Lock);
    queue.WakeHandler.swap(AHandler);
    if (!queue.Entries.empty())
        queue.Wake();
}

void SetExceptionHandler(std::function<void(std::exception_ptr)> AHandler)
{
    TheQueue().ExceptionHandler = std::move(AHandler);
}

} // namespace Kelm::MainThread
