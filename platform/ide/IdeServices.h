// The way into the IDE: its services object, which hands out every service by GUID.
//
//     if (const auto modules = IdeService<IOTAModuleServices>()) ...
//
// Any thread may look a service up. Every interface of this layer may be called on the main thread only.
#pragma once

#include "platform/runtime/Interface.h"
#include "platform/runtime/ScopeGuard.h"

namespace Kelm {

struct IBorlandIDEServices : virtual IInterface
{
    static constexpr TGuid Iid{"{C9E8E577-B5D8-43F3-BC84-6A734A015732}"};

    /// The object that implements the service; empty when the IDE does not offer it.
    virtual TRef<IInterface> GetService(const TGuid& AIid) = 0;
};

/// Empty outside an IDE.
TRef<IBorlandIDEServices> BorlandIDEServices();
/// For the IDE: called before it loads a package, and with nothing after it has unloaded the last.
void SetBorlandIDEServices(TRef<IBorlandIDEServices> AServices);

/// Asks an object for a GUID. The services object answers with the service, any other object with itself.
TRef<IInterface> QueryInterface(const TRef<IInterface>& AObject, const TGuid& AIid);

/// The services are objects of their own, so asking the services object for one is a look-up, not a cast.
template <typename TService>
TRef<TService> Supports(const TRef<IBorlandIDEServices>& AServices)
{
    return Supports<TService>(QueryInterface(AServices, TService::Iid));
}

/// Empty outside an IDE, or when the IDE does not offer the service.
template <typename TService>
TRef<TService> IdeService()
{
    return Supports<TService>(BorlandIDEServices());
}

/// Adds the notifier to the service until the registration ends; the service is looked up again to remove it, so a
/// service gone by then is left alone. Without the service nothing is added.
template <typename TService, TRef<TService> (*ALookup)() = IdeService<TService>, typename TNotifier>
TScopedRegistration AddServiceNotifier(TNotifier ANotifier)
{
    const auto service = ALookup();
    if (!service)
        return {};
    return TScopedRegistration([index = service->AddNotifier(std::move(ANotifier))] {
        if (const auto service = ALookup())
            service->RemoveNotifier(index);
    });
}

} // namespace Kelm
