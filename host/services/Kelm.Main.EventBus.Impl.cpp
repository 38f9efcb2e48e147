/*
 * Passes events to subscribed handlers on the publishing thread. Publish works on a copy of the
 * subscriptions and checks each one again just before its call, so handlers may themselves
 * subscribe, unsubscribe or publish without blocking on the lock. A handler that throws is logged
 * and does not keep the event from the others.
 */
#include "host/services/Kelm.Main.EventBus.Impl.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "host/services/Kelm.Main.Logging.h"
#include "platform/runtime/Failure.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelm {
namespace {

constexpr std::string_view LogSource = "EventBus";

} // namespace

void TKelmEventBus::SubscribeHandler(const TGuid& AEventGuid, const TKelmEventHandler& AHandler,
                                     std::string_view AHandlerName)
{
    // A handler without code is ignored silently; one without a subscriber is logged, since
    // Unsubscribe could not single it out.
    if (!AHandler.Code)
        return;
    if (!AHandler.Subscriber) {
        FLogger.Post(
            LogSource,
            Loc::FormatBoth("EventBus.NoSubscriber", "handler %s rejected: it has no subscriber object", AHandlerName),
            TKelmLogLevel::llWarning);
        return;
    }
    const auto isSame = [&](const TKelmSubscription& other) {
        return other.EventGuid == AEventGuid && other.Handler.Subscriber == AHandler.Subscriber &&
               other.Handler.Code == AHandler.Code;
    };
    const auto className = AHandler.SubscriberClass ? UnqualifiedName(*AHandler.SubscriberClass) : "(no subscriber)";
    const std::lock_guard lock(FLock);
    // Subscribing the same method of the same object twice to one event has no further effect; for
    // another event it makes a second entry.
    if (std::ranges::none_of(FSubscriptions, isSame))
        FSubscriptions.push_back({++FLastId, AEventGuid, AHandler, fmt::format("{}.{}", className, AHandlerName)});
}

void TKelmEventBus::Unsubscribe(const void* ASubscriber)
{
    const std::lock_guard lock(FLock);
    std::erase_if(FSubscriptions, [=](const auto& entry) { return entry.Handler.Subscriber == ASubscriber; });
}

void TKelmEventBus::RemoveHandlers(const std::function<bool(const void*)>& AIsDoomed)
{
    const std::lock_guard lock(FLock);
    // AIsDoomed runs under the lock, so it must not call back into the bus.
    std::erase_if(FSubscriptions, [&](auto& entry) { return AIsDoomed(reinterpret_cast<void*>(entry.Handler.Code)); });
}

void TKelmEventBus::Publish(const TRef<IInterface>& AEvent)
{
    if (!AEvent)
        return;
    // Handlers run outside the lock, so an earlier one may have unsubscribed, and freed, a later one.
    for (const auto& subscription : Snapshot()) {
        if (AEvent->Implements(subscription.EventGuid) && IsSubscribed(subscription))
            Deliver(*AEvent, subscription);
    }
}

std::vector<TKelmEventBus::TKelmSubscription> TKelmEventBus::Snapshot()
{
    const std::lock_guard lock(FLock);
    return FSubscriptions;
}

bool TKelmEventBus::IsSubscribed(const TKelmSubscription& ASubscription)
{
    const std::lock_guard lock(FLock);
    // Works because ids only rise, entries are appended and erasing keeps their order. With ids 1,
    // 2, 3 and 2 erased, a search for 2 in {1, 3} fails. A handler that subscribes again gets id
    // 4, so an old copy with id 2 stays invalid.
    return std::ranges::binary_search(FSubscriptions, ASubscription.Id, {}, &TKelmSubscription::Id);
}

void TKelmEventBus::Deliver(IInterface& AEvent, const TKelmSubscription& ASubscription)
{
    const auto& handler = ASubscription.Handler;
    if (const auto failure = CatchFailure([&] { handler.Code(handler.Subscriber, AEvent); })) {
        FLogger.Post(
            LogSource,
            Loc::Untranslated(fmt::format("{}: {}: {}", ASubscription.Name, failure->ClassName, failure->Message)),
            TKelmLogLevel::llError);
    }
}

} // namespace Kelm
