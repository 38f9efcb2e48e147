// The "subscriptions/listen" streams of the stateless protocol. Any thread.
#pragma once

#include "platform/mcp/StreamPool.h"
#include "platform/runtime/Json.h"

namespace Kelm::McpServing {

class TSubscriptions
{
public:
    /// Acknowledges on the stream the part of the filter that will be honoured. AId is the request's id.
    void Add(const TJson& AId, const TJson& AFilter, const TStreamRef& AStream);
    /// Goes to those that asked for it.
    void Broadcast(std::string_view AMethod, const TJson& AParams);
    /// Answers each request with AResult, which tells the client that the stream ends on purpose.
    void Finish(const TJson& AResult);

private:
    struct TSubscription
    {
        TJson Id;
        TJson Filter;
        TStreamRef Stream;

        TJson Tagged(const TJson& AObject) const;
    };

    std::mutex FLock;
    std::vector<TSubscription> FSubscriptions;
};

} // namespace Kelm::McpServing
