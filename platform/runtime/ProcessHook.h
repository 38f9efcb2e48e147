// A function that the whole process asks, loaded modules included, such as the write seam's hook: installed for the
// lifetime of a scope, and asked from any thread.
#pragma once

#include <functional>
#include <mutex>
#include <utility>

namespace Kelm {

template <typename TSignature>
class TProcessHook;

template <typename TResult, typename... TArgs>
class TProcessHook<TResult(TArgs...)>
{
public:
    using TFunction = std::function<TResult(TArgs...)>;

    /// Installs the function for its own lifetime. Scopes nest; the innermost one is asked.
    class TScope
    {
    public:
        TScope(TProcessHook& AHook, TFunction AFunction) : FHook(AHook), FPrevious(AHook.Exchange(std::move(AFunction)))
        {}
        ~TScope() { FHook.Exchange(std::move(FPrevious)); }
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

    private:
        TProcessHook& FHook;
        TFunction FPrevious;
    };

    /// The installed function's answer, or AWithout when none is installed. Called on a copy, without the lock, so that
    /// the function may take locks of its own, wait for another caller or call the hook itself.
    template <typename TWithout>
    TResult Ask(TWithout AWithout, TArgs... AArgs) const
    {
        const auto function = Get();
        return function ? function(std::forward<TArgs>(AArgs)...) : TResult(std::move(AWithout));
    }

private:
    TFunction Get() const
    {
        const std::lock_guard lock(FLock);
        return FFunction;
    }

    TFunction Exchange(TFunction AFunction)
    {
        const std::lock_guard lock(FLock);
        return std::exchange(FFunction, std::move(AFunction));
    }

    mutable std::mutex FLock;
    TFunction FFunction;
};

} // namespace Kelm
