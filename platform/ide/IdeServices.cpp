#include "platform/ide/IdeServices.h"

#include <mutex>

namespace Kelm {

namespace {

std::mutex ServicesLock;
TRef<IBorlandIDEServices> Services;

} // namespace

TRef<IBorlandIDEServices> BorlandIDEServices()
{
    const std::scoped_lock lock(ServicesLock);
    return Services;
}

void SetBorlandIDEServices(TRef<IBorlandIDEServices> AServices)
{
    // The previous object is released outside the lock: its destructor may look services up.
    const std::scoped_lock lock(ServicesLock);
    std::swap(Services, AServices);
}

TRef<IInterface> QueryInterface(const TRef<IInterface>& AObject, const TGuid& AIid)
{
    if (!AObject || AObject->Implements(AIid))
        return AObject;
    const auto services = Supports<IBorlandIDEServices>(AObject);
    return services ? services->GetService(AIid) : nullptr;
}

} // namespace Kelm
