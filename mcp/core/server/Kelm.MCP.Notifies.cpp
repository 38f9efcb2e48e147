/*
 * Keeps a bounded queue per client, filled by `Broadcast` and emptied by `FetchClient`, with one
 * lock over the whole map. Subscribing, fetching and broadcasting first drop idle clients, so no
 * timer is needed.
 */
#include "mcp/core/server/Kelm.MCP.Notifies.h"

#include <algorithm>
#include <utility>

namespace Kelm::Mcp {

std::optional<std::string> TMCPNotifyManager::Subscribe(const std::string& AClientId)
{
    const std::lock_guard lock(FLock);
    PurgeIdle();
    std::optional<std::string> evicted;
    // Runs after the purge, so an active client is evicted only if 32 remain. A client that
    // subscribes again evicts nobody and keeps its queued items.
    if (!FClients.contains(AClientId) && FClients.size() >= MaxClients) {
        const auto oldest =
            std::ranges::min_element(FClients, {}, [](const auto& AClient) { return AClient.second.LastAccess; });
        evicted = FClients.extract(oldest).key();
    }
    FClients[AClientId].LastAccess = CurrentTime();
    return evicted;
}

void TMCPNotifyManager::Unsubscribe(const std::string& AClientId)
{
    const std::lock_guard lock(FLock);
    FClients.erase(AClientId);
}

// A known client with nothing queued gets an empty deque, unlike the `nullopt` of an unknown or
// just purged one, which has to subscribe again.
std::optional<std::deque<TMCPNotifyItem>> TMCPNotifyManager::FetchClient(const std::string& AClientId)
{
    const std::lock_guard lock(FLock);
    PurgeIdle();
    const auto client = FClients.find(AClientId);
    if (client == FClients.end())
        return std::nullopt;
    client->second.LastAccess = CurrentTime();
    return std::exchange(client->second.Items, {});
}

void TMCPNotifyManager::Broadcast(const std::string& AMethod, const std::string& AParams)
{
    const std::lock_guard lock(FLock);
    PurgeIdle();
    for (auto& [id, queue] : FClients) {
        // `LastAccess` is left alone, or clients that never fetch would not age out. The 501st
        // item pushes out the oldest.
        queue.Items.push_back({CurrentTime(), AMethod, AParams});
        if (queue.Items.size() > TMCPNotifyList::MaxItems)
            queue.Items.pop_front();
    }
}

size_t TMCPNotifyManager::ClientCount() const
{
    const std::lock_guard lock(FLock);
    return FClients.size();
}

std::vector<TMCPNotifyClientInfo> TMCPNotifyManager::GetClientInfos() const
{
    const std::lock_guard lock(FLock);
    std::vector<TMCPNotifyClientInfo> infos;
    for (const auto& [id, queue] : FClients)
        infos.push_back({id, queue.Items.size(), queue.LastAccess});
    return infos;
}

// The caller must hold `FLock`, which is not recursive.
void TMCPNotifyManager::PurgeIdle()
{
    const auto oldestKept = CurrentTime() - std::chrono::hours(24);
    std::erase_if(FClients, [&](const auto& AClient) { return AClient.second.LastAccess < oldestKept; });
}

} // namespace Kelm::Mcp
