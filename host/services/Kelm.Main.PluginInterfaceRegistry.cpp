/*
 * Keeps the registered objects in the order of registration and answers GUID lookups from a copy
 * of that list. The copy holds references of its own, so an entry removed meanwhile stays alive
 * while the loop runs. An entry being asked may itself call Add or Remove, as the mutex is free
 * then.
 */
#include "host/services/Kelm.Main.PluginInterfaceRegistry.h"

#include "platform/ide/IdeServices.h"

namespace Kelm {

void TPluginInterfaceRegistry::Add(const TRef<IInterface>& AIntf)
{
    const std::lock_guard lock(FLock);
    if (AIntf)
        FInterfaces.push_back(AIntf);
}

void TPluginInterfaceRegistry::Remove(const TRef<IInterface>& AIntf)
{
    const std::lock_guard lock(FLock);
    std::erase(FInterfaces, AIntf);
}

void TPluginInterfaceRegistry::RemoveClasses(const std::function<bool(const void*)>& AIsDoomed)
{
    for (const auto& entry : Snapshot()) {
        // Dereferencing gives typeid the object's dynamic class, and the address of its type_info
        // is what AIsDoomed judges.
        if (const auto& object = *entry; AIsDoomed(&typeid(object)))
            Remove(entry);
    }
}

TRef<IInterface> TPluginInterfaceRegistry::GetMyInterface(const TGuid& AIntfGuid)
{
    // Asking an entry runs a plug-in's code, which must not happen under the lock.
    for (const auto& entry : Snapshot()) {
        if (auto service = QueryInterface(entry, AIntfGuid))
            return service;
    }
    return {};
}

std::vector<TRef<IInterface>> TPluginInterfaceRegistry::Snapshot()
{
    const std::lock_guard lock(FLock);
    return FInterfaces;
}

} // namespace Kelm
