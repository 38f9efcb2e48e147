// A function that the whole process asks, loaded modules included, such as the write seam's hook: installed for the
// lifetime of a scope, and asked from any thread.
//
// The function may live in a module that goes once the scope ends. So the scope's end waits until no thread is inside
// it any more, and no thread enters it afterwards: a module that installs one lets go of it before it is unloaded, and
// what the function uses lives as long as the scope.
#pragma once

#include "platform/runtime/ScopeGuard.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Kelm {

template <typename TSignature>
class TProcessHook;

template <typename TResult, typename... TArgs>
class TProcessHook<TResult(TArgs...)>
{
    struct TEntry
    {
        std::function<TResult(TArgs...)> Function;
        /// Threads inside Function.
        int Calls = 0;
    };

public:
    using TFunction = std::function<TResult(TArgs...)>;

    /// Installs the function for its own lifetime. Scopes nest; the innermost one is asked. A scope must not end on a
    /// thread that is inside its function.
    class TScope
    {
    public:
        TScope(TProcessHook& AHook, TFunction AFunction) : FHook(AHook), FEntry{std::move(AFunction)}
        {
            FHook.Install(FEntry);
        }
        /// Returns once no thread is inside the function.
        ~TScope() { FHook.Remove(FEntry); }
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

    private:
        TProcessHook& FHook;
        TEntry FEntry;
    };

    /// The innermost function's answer, or AWithout when none is installed. Called without the lock, so that the
    /// function may take locks of its own, wait for another caller or call the hook itself.
    template <typename TWithout>
    TResult Ask(TWithout AWithout, TArgs... AArgs) const
    {
        auto* entry = Enter();
        if (!entry)
            return TResult(std::move(AWithout));
        const TScopeGuard leave([&] { Leave(*entry); });
        return entry->Function(std::forward<TArgs>(AArgs)...);
    }

private:
    TEntry* Enter() const
    {
        const std::lock_guard lock(FLock);
        if (FEntries.empty())
            return nullptr;
        ++FEntries.back()->Calls;
        return FEntries.back();
    }

    void Leave(TEntry& AEntry) const
    {
        const std::lock_guard lock(FLock);
        if (--AEntry.Calls == 0)
            FLeft.notify_all();
    }

    void Install(TEntry& AEntry)
    {
        const std::lock_guard lock(FLock);
        FEntries.push_back(&AEntry);
    }

    void Remove(TEntry& AEntry)
    {
        std::unique_lock lock(FLock);
        std::erase(FEntries, &AEntry);
        FLeft.wait(lock, [&] { return AEntry.Calls == 0; });
    }

    mutable std::mutex FLock;
    mutable std::condition_variable FLeft;
    /// Outermost first.
    std::vector<TEntry*> FEntries;
};

} // namespace Kelm
