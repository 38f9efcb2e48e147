// The IDE's services object. Any thread.
#pragma once

#include "platform/ide/IdeServices.h"

#include <mutex>
#include <vector>

namespace Kelm::Workbench {

class TServiceRegistry : public TInterfacedObject<IBorlandIDEServices>
{
public:
    /// Offers every interface that the object lists in its `TInterfacedObject`. The object may be a member of a
    /// feature: the registry is cleared before features are destroyed.
    void Add(TRef<IInterface> AService);
    void Remove(const TRef<IInterface>& AService);
    void Clear();

    TRef<IInterface> GetService(const TGuid& AIid) override;

private:
    std::mutex FLock;
    std::vector<TRef<IInterface>> FServices;
};

} // namespace Kelm::Workbench
