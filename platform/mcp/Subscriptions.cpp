/*
 * Serves clients that named in a filter what they want to hear. Add reduces the filter to its
 * supported part, acknowledges it and stores the subscription; Broadcast then matches each
 * notification against the stored filters, and Finish sends the final results and empties the
 * list. What is sent carries the subscription's id in its metadata.
 */
#include "platform/mcp/Subscriptions.h"

#include "platform/mcp/JsonRpc.h"

#include <algorithm>

namespace Kelm::McpServing {
namespace {

constexpr char ResourceFilter[] = "resourceSubscriptions";
constexpr std::pair<std::string_view, std::string_view> ListFilters[] = {
    {"toolsListChanged", "notifications/tools/list_changed"},
    {"resourcesListChanged", "notifications/resources/list_changed"},
};

TJson Honoured(const TJson& AFilter)
{
    auto honoured = TJson::Object();
    for (const auto& [flag, method] : ListFilters)
        if (AFilter[flag].AsBool())
            honoured.Set(flag, true);

    auto uris = TJson::Array();
    for (const auto& uri : AFilter[ResourceFilter].Items())
        if (uri.IsString())
            uris.Append(uri);
    // Entries that are not strings are dropped, and a list left empty is omitted, so the
    // acknowledgement shows only what will have an effect.
    if (uris.Count() > 0)
        honoured.Add(ResourceFilter, std::move(uris));
    return honoured;
}

bool Admits(const TJson& AFilter, std::string_view AMethod, const TJson& AParams)
{
    // Presence is enough here, because Honoured stores a flag only when it was true.
    for (const auto& [flag, method] : ListFilters)
        if (AMethod == method)
            return AFilter.Has(flag);
    return AMethod == "notifications/resources/updated" &&
           std::ranges::count(AFilter[ResourceFilter].Items(), AParams["uri"]) > 0;
}

} // namespace

TJson TSubscriptions::TSubscription::Tagged(const TJson& AObject) const
{
    // Parameters that are not an object give way to an empty one, so that the id still has a place
    // to go.
    auto tagged = AObject.IsObject() ? AObject : TJson::Object();
    SetMeta(tagged, McpMeta::SubscriptionId, Id);
    return tagged;
}

void TSubscriptions::Add(const TJson& AId, const TJson& AFilter, const TStreamRef& AStream)
{
    TSubscription added{AId, Honoured(AFilter), AStream};
    // Sent before the subscription enters the list, so that no broadcast can reach the stream
    // ahead of the acknowledgement.
    Post(AStream, NotificationText("notifications/subscriptions/acknowledged",
                                   added.Tagged(TJson::Object({{"notifications", added.Filter}}))));
    const std::lock_guard lock(FLock);
    std::erase_if(FSubscriptions, [](const auto& ASubscription) { return IsOver(ASubscription.Stream); });
    FSubscriptions.push_back(std::move(added));
}

void TSubscriptions::Broadcast(std::string_view AMethod, const TJson& AParams)
{
    const std::lock_guard lock(FLock);
    for (const auto& subscription : FSubscriptions)
        if (Admits(subscription.Filter, AMethod, AParams))
            Post(subscription.Stream, NotificationText(AMethod, subscription.Tagged(AParams)));
}

void TSubscriptions::Finish(const TJson& AResult)
{
    const std::lock_guard lock(FLock);
    for (const auto& subscription : std::exchange(FSubscriptions, {}))
        Post(subscription.Stream, ResultText(subscription.Id, subscription.Tagged(AResult)));
}

} // namespace Kelm::McpServing
