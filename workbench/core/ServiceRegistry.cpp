/*
 * Keeps references to the services under one lock and answers a request with the first one added
 * that implements the interface.
 */
#include "workbench/core/ServiceRegistry.h"

#include <algorithm>

namespace Kelm::Workbench {

void TServiceRegistry::Add(TRef<IInterface> AService)
{
    const std::scoped_lock lock(FLock);
    FServices.push_back(std::move(AService));
}

void TServiceRegistry::Remove(const TRef<IInterface>& AService)
{
    const std::scoped_lock lock(FLock);
    std::erase(FServices, AService);
}

void TServiceRegistry::Clear()
{
    // Declared before the lock and so destroyed after it: a service that calls the registry while
    // being released does not deadlock.
    std::vector<TRef<IInterface>> released;
    const std::scoped_lock lock(FLock);
    released.swap(FServices);
}

TRef<IInterface> TServiceRegistry::GetService(const TGuid& AIid)
{
    const std::scoped_lock lock(FLock);
    const auto found =
        std::ranges::find_if(FServices, [&](const auto& AService) { return AService->Implements(AIid); });
    return found == FServices.end() ? nullptr : *found;
}

} // namespace Kelm::Workbench
