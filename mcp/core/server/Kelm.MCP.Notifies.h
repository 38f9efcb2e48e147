// Queues of notifications for agents that fetch them with a tool instead of listening to the server. Any thread.
#pragma once

#include "platform/runtime/DateTime.h"

#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace Kelm::Mcp {

struct TMCPNotifyItem
{
    TTimePoint Timestamp;
    std::string Method;
    /// JSON text; empty for a notification without parameters.
    std::string Params;
};

struct TMCPNotifyClientInfo
{
    std::string ClientId;
    size_t Queued = 0;
    TTimePoint LastAccess;
};

/// One client's queue.
struct TMCPNotifyList
{
    static constexpr size_t MaxItems = 500;

    std::deque<TMCPNotifyItem> Items;
    TTimePoint LastAccess;
};

/// A client that has neither subscribed nor fetched for a day is dropped.
class TMCPNotifyManager
{
public:
    static constexpr size_t MaxClients = 32;

    /// Returns the id of the client that had to make room, if one had to.
    std::optional<std::string> Subscribe(const std::string& AClientId);
    void Unsubscribe(const std::string& AClientId);
    /// Empties the client's queue; nothing for an unknown client.
    std::optional<std::deque<TMCPNotifyItem>> FetchClient(const std::string& AClientId);
    void Broadcast(const std::string& AMethod, const std::string& AParams);

    size_t ClientCount() const;
    std::vector<TMCPNotifyClientInfo> GetClientInfos() const;

private:
    void PurgeIdle();

    mutable std::mutex FLock;
    std::map<std::string, TMCPNotifyList> FClients;
};

} // namespace Kelm::Mcp
