// The host's event bus. Any thread.
#pragma once

#include "host/contract/Kelm.Plugin.EventBus.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Kelm {

class TKelmLogger;

class TKelmEventBus : public TInterfacedObject<IKelmEventBus>
{
public:
    // The logger is only borrowed and must outlive every use of the bus.
    explicit TKelmEventBus(TKelmLogger& ALogger) : FLogger(ALogger) {}

    void SubscribeHandler(const TGuid& AEventGuid, const TKelmEventHandler& AHandler,
                          std::string_view AHandlerName) override;
    void Unsubscribe(const void* ASubscriber) override;
    void Publish(const TRef<IInterface>& AEvent) override;

    /// Unsubscribes the handlers whose code is at an address for which AIsDoomed holds.
    void RemoveHandlers(const std::function<bool(const void*)>& AIsDoomed);

private:
    struct TKelmSubscription
    {
        // Never reused, so it tells a subscription from a later one of the same handler.
        std::uint64_t Id;
        TGuid EventGuid;
        TKelmEventHandler Handler;
        std::string Name; ///< "<subscriber's class>.<handler>"
    };

    // A handler added during a Publish is not in its copy and first sees the next event.
    std::vector<TKelmSubscription> Snapshot();
    bool IsSubscribed(const TKelmSubscription& ASubscription);
    void Deliver(IInterface& AEvent, const TKelmSubscription& ASubscription);

    TKelmLogger& FLogger;
    // Guards FSubscriptions and FLastId. It is not recursive, so it must not be held while a
    // handler runs.
    std::mutex FLock;
    // Sorted by Id, which IsSubscribed relies on; append only, and erase without reordering.
    std::vector<TKelmSubscription> FSubscriptions;
    std::uint64_t FLastId = 0;
};

} // namespace Kelm
