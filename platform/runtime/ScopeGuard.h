#pragma once

#include <utility>

namespace Kelm {

/// Runs an action when the scope is left, however it is left: `TScopeGuard unlock([&] { Unlock(); });`
template <typename TAction>
class [[nodiscard]] TScopeGuard
{
public:
    explicit TScopeGuard(TAction AAction) : FAction(std::move(AAction)) {}
    TScopeGuard(const TScopeGuard&) = delete;
    TScopeGuard& operator=(const TScopeGuard&) = delete;
    ~TScopeGuard()
    {
        if (FArmed)
            FAction();
    }

    void Dismiss() { FArmed = false; }

private:
    TAction FAction;
    bool FArmed = true;
};

/// Gives a variable a value until the scope is left: `TScopedValue updating(FUpdating, true);`
template <typename T>
class [[nodiscard]] TScopedValue
{
public:
    template <typename TValue>
    TScopedValue(T& AVariable, TValue&& AValue)
        : FVariable(AVariable), FPrevious(std::exchange(AVariable, std::forward<TValue>(AValue)))
    {}
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;
    ~TScopedValue() { FVariable = std::move(FPrevious); }

private:
    T& FVariable;
    T FPrevious;
};

} // namespace Kelm
