// How plug-ins notify each other without knowing each other. Any thread; handlers run on the publisher's.
#pragma once

#include "platform/runtime/Interface.h"

#include <string_view>
#include <typeinfo>

namespace Kelm {

/// The base of event interfaces. Each has a GUID of its own and offers its data through getters.
struct IKelmEvent : virtual IInterface
{
    static constexpr TGuid Iid{"{40002E98-C3C8-43A3-A280-F694D959342D}"};
};

/// Takes `void TSubscriber::Handler(ISomeEvent&)` apart.
template <typename TMember>
struct TEventHandlerTraits
{
    static_assert(sizeof(TMember) == 0, "Kelm.EventBus: a handler must have exactly one interface parameter.");
};

template <typename TClass, std::derived_from<IInterface> TParameter>
struct TEventHandlerTraits<void (TClass::*)(TParameter&)>
{
    using TEvent = TParameter;
};

/// A member function that takes an event interface, bound to its object.
struct TKelmEventHandler
{
    void* Subscriber = nullptr;
    void (*Code)(void* ASubscriber, IInterface& AEvent) = nullptr;
    const std::type_info* SubscriberClass = nullptr; ///< Named in the log when the handler fails.

    template <auto AMember, typename TSubscriber>
    static TKelmEventHandler Of(TSubscriber* ASubscriber)
    {
        using TEvent = typename TEventHandlerTraits<decltype(AMember)>::TEvent;
        const auto code = [](void* subscriber, IInterface& event) {
            (static_cast<TSubscriber*>(subscriber)->*AMember)(dynamic_cast<TEvent&>(event));
        };
        return {ASubscriber, code, &typeid(TSubscriber)};
    }
};

struct IKelmEventBus : virtual IInterface
{
    static constexpr TGuid Iid{"{F14B8FB2-1DA0-45FC-B8A8-DD0936C5BC03}"};

    /// A handler is subscribed at most once for each GUID.
    virtual void SubscribeHandler(const TGuid& AEventGuid, const TKelmEventHandler& AHandler,
                                  std::string_view AHandlerName) = 0;
    /// No handler of the object is started afterwards, not even by a delivery under way. One that is running on
    /// another thread is not waited for.
    virtual void Unsubscribe(const void* ASubscriber) = 0;
    /// Returns when every handler has. A handler that throws is logged, and the others still run.
    virtual void Publish(const TRef<IInterface>& AEvent) = 0;
};

} // namespace Kelm
