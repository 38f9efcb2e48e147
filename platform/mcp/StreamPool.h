// Opens the event streams of one server and bounds their number. Any thread.
#pragma once

#include "platform/mcp/Limits.h"
#include "platform/mcp/http/EventStream.h"

#include <deque>
#include <memory>
#include <mutex>

namespace Kelm::McpServing {

// A stream belongs to the connection that sends it; everybody else only refers to it.
using TStreamRef = std::weak_ptr<TEventStream>;

bool IsOver(const TStreamRef& AStream);
// False when the stream is over.
bool Post(const TStreamRef& AStream, std::string_view AMessage);
void Close(const TStreamRef& AStream);

class TStreamPool
{
public:
    explicit TStreamPool(const TMcpLimits& ALimits) : FLimits(ALimits) {}

    std::shared_ptr<TEventStream> Open();
    // Also closes every stream that a request still under way opens later.
    void CloseAll();

private:
    const TMcpLimits FLimits;
    std::mutex FLock;
    std::deque<TStreamRef> FStreams; // oldest first
    bool FClosed = false;
};

} // namespace Kelm::McpServing
