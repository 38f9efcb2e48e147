#pragma once

#include <functional>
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

/// Undoes an attachment when it ends: a notifier added, a window class or an options page registered. It moves, so
/// a function can hand it to the object that keeps the attachment for as long as it lives; an empty one undoes
/// nothing. Several of them in one object end in the reverse order of their declaration.
class [[nodiscard]] TScopedRegistration
{
public:
    TScopedRegistration() = default;
    explicit TScopedRegistration(std::function<void()> AUndo) : FUndo(std::move(AUndo)) {}
    TScopedRegistration(TScopedRegistration&& AOther) noexcept : FUndo(std::exchange(AOther.FUndo, nullptr)) {}
    TScopedRegistration& operator=(TScopedRegistration&& AOther) noexcept
    {
        if (this != &AOther) {
            Undo();
            FUndo = std::exchange(AOther.FUndo, nullptr);
        }
        return *this;
    }
    ~TScopedRegistration() { Undo(); }

    /// Whether there is something to undo: false when nothing was attached.
    explicit operator bool() const { return static_cast<bool>(FUndo); }

private:
    void Undo()
    {
        if (const auto undo = std::exchange(FUndo, nullptr))
            undo();
    }

    std::function<void()> FUndo;
};

} // namespace Kelm
