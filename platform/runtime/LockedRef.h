// A counted reference that any thread may read and replace, such as the one way into a service.
#pragma once

#include "platform/runtime/Interface.h"

#include <mutex>

namespace Kelm {

/// The object it held is released outside the lock, so that its destructor may read the reference again.
template <typename T>
class TLockedRef
{
public:
    TRef<T> Get() const
    {
        const std::lock_guard lock(FLock);
        return FRef;
    }

    void Set(TRef<T> ARef)
    {
        {
            const std::lock_guard lock(FLock);
            std::swap(FRef, ARef);
        }
        ARef = nullptr;
    }

private:
    mutable std::mutex FLock;
    TRef<T> FRef;
};

} // namespace Kelm
