// The backlog of one server-sent event stream. Any thread posts without waiting; the connection's thread sends.
#pragma once

#include "platform/mcp/http/Socket.h"

#include <mutex>

namespace Kelm::McpServing {

class TEventStream
{
public:
    explicit TEventStream(std::size_t ABacklogLimit) : FBacklogLimit(ABacklogLimit) {}

    // False when the stream is closed, or closes now because its client has fallen too far behind.
    bool Post(std::string_view AMessage);
    // What was posted is still sent.
    void Close();
    bool IsOpen() const;

    struct TBacklog
    {
        std::string Text;
        bool Last = false;
    };
    TBacklog Take();
    // Raised while there is something to take.
    const TSignal& Changed() const { return FChanged; }

private:
    const std::size_t FBacklogLimit;
    mutable std::mutex FLock;
    TSignal FChanged;
    TBacklog FBacklog;
};

} // namespace Kelm::McpServing
