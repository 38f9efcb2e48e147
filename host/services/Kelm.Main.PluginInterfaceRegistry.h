// The services of the IDE, the host and the plug-ins, found by GUID. Any thread.
#pragma once

#include "host/contract/Kelm.Plugin.Contracts.h"

#include <functional>
#include <mutex>

namespace Kelm {

class TPluginInterfaceRegistry
{
public:
    void Add(const TRef<IInterface>& AIntf);
    /// Removes the object as often as it was added.
    void Remove(const TRef<IInterface>& AIntf);
    /// Removes the objects whose class is defined at an address for which AIsDoomed holds.
    void RemoveClasses(const std::function<bool(const void*)>& AIsDoomed);
    /// The object added first among those that answer the GUID.
    TRef<IInterface> GetMyInterface(const TGuid& AIntfGuid);

    TGetInterface Lookup() { return TGetInterface::Of<&TPluginInterfaceRegistry::GetMyInterface>(this); }

private:
    std::vector<TRef<IInterface>> Snapshot();

    std::mutex FLock;
    std::vector<TRef<IInterface>> FInterfaces;
};

} // namespace Kelm
