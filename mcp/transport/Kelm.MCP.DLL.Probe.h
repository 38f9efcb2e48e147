// Watches incoming messages to learn who the clients are: it logs the first message and the first tool call of each
// session, and remembers the client's name. Called on the worker threads.
#pragma once

#include "mcp/transport/Kelm.MCP.DLL.Log.h"
#include "platform/mcp/Protocol.h"

#include <memory>
#include <queue>
#include <unordered_map>

namespace Kelm::Mcp {

class TClientProbe
{
public:
    static constexpr std::size_t MaxSessions = 1024;

    explicit TClientProbe(std::shared_ptr<const TTransportLog> ALog) : FLog(std::move(ALog)) {}

    /// Returns the client's name, if it is known. All requests without a session share the empty id.
    std::string Observe(const std::string& ASessionId, const TMcpMessage& AMessage);

private:
    struct TProbeState
    {
        bool HandshakeDone = false;
        bool CallDone = false;
        std::string ClientName;
    };

    void Probe(const std::string& ASessionId, const TMcpMessage& AMessage);
    std::string LearnClientName(const std::string& ASessionId, const TMcpMessage& AMessage);
    TProbeState& StateOf(const std::string& ASessionId);

    const std::shared_ptr<const TTransportLog> FLog;
    std::mutex FProbeLock;
    std::unordered_map<std::string, TProbeState> FProbeStates;
    std::queue<std::string> FProbeOrder;
};

} // namespace Kelm::Mcp
