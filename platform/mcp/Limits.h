// The bounds that keep a careless or hostile client from exhausting the process that hosts the MCP server.
#pragma once

#include <chrono>
#include <cstddef>

namespace Kelm {

struct TMcpLimits
{
    std::size_t HeaderBytes = 64 * 1024;
    std::size_t BodyBytes = 128 * 1024 * 1024;
    // Of all requests that are read or answered at a time; a body that does not fit beside them gets 503. Two bodies of
    // the largest size fit.
    std::size_t BodyBytesInFlight = 256 * 1024 * 1024;
    std::size_t BatchMessages = 1000;
    // In one body: each takes about a hundred bytes once parsed, so that a body of the largest size that held nothing
    // but zeros would take gigabytes.
    std::size_t JsonValues = 1'000'000;
    // At the limit, the connection that has waited longest for a request makes room.
    std::size_t Connections = 512;
    // At the limit, the oldest event stream is ended. Far below Connections, so that streams never starve calls.
    std::size_t Streams = 128;
    // A stream whose client falls this far behind is ended.
    std::size_t StreamBacklogBytes = 4 * 1024 * 1024;
    // At the limit, the session that has been silent longest is ended: one whose request runs last, then one with a
    // stream.
    std::size_t Sessions = 1024;
    // The resources that one session may unsubscribe from; one more is refused until it subscribes to one again.
    std::size_t UnsubscribedResources = 1024;

    std::chrono::milliseconds IdleTime = std::chrono::minutes(10);      // between two requests of a connection
    std::chrono::milliseconds StallTime = std::chrono::seconds(30);     // without progress within a request or answer
    std::chrono::milliseconds KeepAliveTime = std::chrono::seconds(15); // between comments on a silent stream
    // For the rest of a refused request, so that the client reads the refusal rather than a reset connection.
    std::chrono::milliseconds DrainTime = std::chrono::seconds(2);
};

} // namespace Kelm
