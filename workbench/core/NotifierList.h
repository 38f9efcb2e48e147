// The add-ons' notifiers of one source of events. Main thread only.
#pragma once

#include "platform/runtime/Interface.h"
#include "workbench/core/Guarded.h"

#include <map>

namespace Kelm::Workbench {

template <typename TNotifier>
class TNotifierList
{
public:
    /// Indexes are never reused, so removing one twice is harmless.
    int Add(TRef<TNotifier> ANotifier)
    {
        if (!ANotifier)
            return -1;
        FNotifiers.emplace(FNextIndex, std::move(ANotifier));
        return FNextIndex++;
    }
    void Remove(int AIndex) { FNotifiers.extract(AIndex); }
    void Clear() { std::exchange(FNotifiers, {}); }

    /// Calls the notifiers in the order of their registration, except those removed meanwhile. One that throws is
    /// reported and does not stop the others.
    void Notify(const std::function<void(TNotifier&)>& ACall) const
    {
        for (const auto& entry : std::map(FNotifiers))
            if (FNotifiers.contains(entry.first))
                CallGuarded([&] { ACall(*entry.second); });
    }

private:
    std::map<int, TRef<TNotifier>> FNotifiers;
    int FNextIndex = 0;
};

} // namespace Kelm::Workbench
