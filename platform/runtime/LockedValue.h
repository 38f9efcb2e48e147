// A value that any thread may read and replace, such as a hook that the whole process asks.
#pragma once

#include <mutex>
#include <utility>

namespace Kelm {

/// Readers get a copy, so that they may use it without the lock, while another thread replaces it.
template <typename T>
class TLockedValue
{
public:
    T Get() const
    {
        const std::lock_guard lock(FLock);
        return FValue;
    }

    /// The value it held.
    T Exchange(T AValue)
    {
        const std::lock_guard lock(FLock);
        return std::exchange(FValue, std::move(AValue));
    }

private:
    mutable std::mutex FLock;
    T FValue{};
};

} // namespace Kelm
