#include "platform/ide/IdeServices.h"

#include "platform/runtime/LockedRef.h"

namespace Kelm {

namespace {

// A replaced services object is released outside the lock: its destructor may look services up.
TLockedRef<IBorlandIDEServices> Services;

} // namespace

TRef<IBorlandIDEServices> BorlandIDEServices()
{
    return Services.Get();
}

void SetBorlandIDEServices(TRef<IBorlandIDEServices> AServices)
{
    Services.Set(std::move(AServices));
}

TRef<IInterface> QueryInterface(const TRef<IInterface>& AObject, const TGuid& AIid)
{
    if (!AObject || AObject->Implements(AIid))
        return AObject;
    const auto services = Supports<IBorlandIDEServices>(AObject);
    return services ? services->GetService(AIid) : nullptr;
}

} // namespace Kelm
