// The queue through which other threads get work done on the main thread (the process's first thread).
// It is first in, first out. The application pumps it from every event loop, modal ones included; code without
// an event loop pumps it alone. Any thread may call these routines unless noted.
#pragma once

#include <chrono>
#include <exception>
#include <functional>

namespace Kelm {

using TProc = std::function<void()>;

namespace MainThread {

bool IsCurrent();

/// Runs the call later, also when asked on the main thread. AOwner is a tag for `Cancel`; a module must cancel
/// what it queued before it is unloaded, which `TQueuedCalls` does.
void Queue(TProc ACall, const void* AOwner = nullptr);

/// Runs the call on the main thread, waits for it and rethrows its exception. On the main thread it is a plain
/// call. Throws `EAbort` if the call is cancelled before it starts.
void Synchronize(const TProc& ACall, const void* AOwner = nullptr);

/// Drops the owner's calls that have not started.
void Cancel(const void* AOwner);

/// Main thread only. Waits up to AWait for a call, then runs those waiting; true if any ran. May be nested.
bool Pump(std::chrono::milliseconds AWait = {});

/// Tells the event loop that `Pump` has work. The handler runs under the queue's lock, so it may only post.
void SetWakeHandler(TProc AHandler);

/// Main thread only. Receives the exceptions of queued calls; without a handler they go to stderr.
void SetExceptionHandler(std::function<void(std::exception_ptr)> AHandler);

} // namespace MainThread

/// A member through which an object queues calls to itself: those still waiting when it dies are dropped.
class TQueuedCalls
{
public:
    TQueuedCalls() = default;
    TQueuedCalls(const TQueuedCalls&) = delete;
    TQueuedCalls& operator=(const TQueuedCalls&) = delete;
    ~TQueuedCalls() { Cancel(); }

    void Queue(TProc ACall) { MainThread::Queue(std::move(ACall), this); }
    void Synchronize(const TProc& ACall) { MainThread::Synchronize(ACall, this); }
    void Cancel() { MainThread::Cancel(this); }
};

} // namespace Kelm
