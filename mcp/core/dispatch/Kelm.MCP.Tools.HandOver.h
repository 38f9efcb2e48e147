// Tools run on worker threads, the IDE lives on the main thread. These routines carry work, the current call and any
// exception between the two. Kelm.MCP.Tools.Waiter.h does the same for work that may take long.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.IdeLock.h"
#include "platform/runtime/MainThread.h"

#include <optional>

namespace Kelm::Mcp {

/// While it lives, tools may use the main thread. Its end, when the plug-in shuts down, drops the work that has not
/// started and ends every wait with `EAbort`, so that no call outlasts the module.
class THandOverScope
{
public:
    THandOverScope();
    ~THandOverScope();
    THandOverScope(const THandOverScope&) = delete;
    THandOverScope& operator=(const THandOverScope&) = delete;

    static void ThrowIfEnded();
};

/// Marks the main thread as working for a tool. Modal loops and builds serve the queue, so without this a second
/// tool's work could run in the middle of the first one's; it is refused with `EIdeBusy` instead.
class [[nodiscard]] TMainThreadToolScope
{
public:
    explicit TMainThreadToolScope(const std::string& AToolName);
    ~TMainThreadToolScope();
    TMainThreadToolScope(const TMainThreadToolScope&) = delete;
    TMainThreadToolScope& operator=(const TMainThreadToolScope&) = delete;
};

/// Runs the work later, with the current call. It is dropped if the plug-in shuts down first; false if it
/// has already.
bool QueueOnMainThread(TProc AWork);

namespace Detail {

void RunUnmarked(const TProc& AWork);
void RunMarked(const TProc& AWork);

template <typename TWork>
auto ResultThrough(void (*ARun)(const TProc&), TWork& AWork)
{
    if constexpr (std::is_void_v<decltype(AWork())>) {
        ARun(std::ref(AWork));
    } else {
        std::optional<std::decay_t<decltype(AWork())>> result;
        ARun([&] { result.emplace(AWork()); });
        return std::move(*result);
    }
}

} // namespace Detail

/// Runs the work on the main thread and returns its result, also in the middle of another tool's work: for short reads.
auto SyncOnMainThread(auto AWork)
{
    return Detail::ResultThrough(Detail::RunUnmarked, AWork);
}

/// The same as the current tool's work: throws `EIdeBusy` rather than run inside another tool's.
auto SyncToolOnMainThread(auto AWork)
{
    return Detail::ResultThrough(Detail::RunMarked, AWork);
}

/// The usual body of a tool: takes the IDE lock, then `SyncToolOnMainThread`.
auto WithIde(auto AWork)
{
    const TIdeLock lock;
    return SyncToolOnMainThread(std::move(AWork));
}

} // namespace Kelm::Mcp
