// Events with one handler (plain std::function members) and signals with any number of listeners. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

namespace Kelm {

/// Handlers get no sender: a closure captures what it needs.
using TNotifyEvent = std::function<void()>;

/// Calls a copy of the handler, if there is one, so that it may replace itself or free its component.
template <class... TParams, class... TArgs>
void Fire(const std::function<void(TParams...)>& AEvent, TArgs&&... AArgs)
{
    if (const auto handler = AEvent)
        handler(std::forward<TArgs>(AArgs)...);
}

/// An address inside the module that made the handler; null without one.
template <class TSignature>
const void* HandlerAddress(const std::function<TSignature>& AEvent)
{
    return AEvent ? AEvent.target_type().name() : nullptr;
}

/// Keeps a listener connected for as long as it lives. It may outlive the signal, and it leaves nothing of the
/// connecting module behind.
class THook
{
public:
    THook() = default;
    THook(THook&& AOther) noexcept { *this = std::move(AOther); }
    THook& operator=(THook&& AOther) noexcept;
    ~THook() { Reset(); }

    void Reset();
    explicit operator bool() const { return FId != 0; }

private:
    friend class TSignalBase;
    struct TSlots;
    std::weak_ptr<TSlots> FSlots;
    unsigned long FId = 0;
};

class TSignalBase
{
protected:
    using TSlot = std::function<void(void*)>;
    TSignalBase() = default;
    TSignalBase(const TSignalBase&) = delete;
    TSignalBase& operator=(const TSignalBase&) = delete;
    ~TSignalBase();

    THook Add(TSlot ASlot);
    void Call(void* AArguments) const;

private:
    std::shared_ptr<THook::TSlots> FSlots;
};

template <class... TArgs>
class TSignal : TSignalBase
{
public:
    [[nodiscard]] THook Connect(std::function<void(TArgs...)> AListener)
    {
        return Add([listener = std::move(AListener)](void* arguments) {
            std::apply(listener, *static_cast<std::tuple<TArgs...>*>(arguments));
        });
    }

    /// A listener may connect and disconnect others, and free the signal's owner.
    void Emit(TArgs... AArgs) const
    {
        std::tuple<TArgs...> arguments(AArgs...);
        Call(&arguments);
    }
};

} // namespace Kelm
