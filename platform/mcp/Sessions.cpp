/*
 * Keeps a bounded table of handshake sessions and hands notifications to them. Begin enters a
 * session under a random id, evicting another when the table is full; later calls look it up by
 * that id, and a TUse brackets a running request so that eviction prefers other sessions.
 * Broadcast skips the sessions that decline and posts to at most one stream of each other. One
 * mutex guards the whole table, while the streams are weak references that may end at any time.
 */
#include "platform/mcp/Sessions.h"

#include "platform/mcp/JsonRpc.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Hash.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>

namespace Kelm::McpServing {
namespace {

constexpr std::size_t SessionIdBytes = 16;
constexpr std::array<std::string_view, 8> LogLevels{"debug", "info",     "notice", "warning",
                                                    "error", "critical", "alert",  "emergency"};

// An unknown level ranks above all others.
std::size_t RankOf(std::string_view ALevel)
{
    // A level's rank is its index, so "debug" gives 0 and "emergency" 7. For a level not in the
    // list the search stops at the end, which gives 8.
    return static_cast<std::size_t>(std::ranges::find(LogLevels, ALevel) - LogLevels.begin());
}

std::size_t HashOf(std::string_view AUri)
{
    return std::hash<std::string_view>()(AUri);
}

} // namespace

bool TSessions::TSession::Declines(std::string_view AMethod, const TJson& AParams) const
{
    // With the session's level at "error", rank 4, a "warning" of rank 3 is declined and an
    // "error" passes. The initial level 0 declines nothing.
    if (AMethod == "notifications/message")
        return RankOf(AParams["level"].AsString()) < LogLevel;
    return AMethod == "notifications/resources/updated" && Unsubscribed.contains(HashOf(AParams["uri"].AsString()));
}

TSessions::TUse::TUse(TSessions& ASessions, std::string AId) : FSessions(ASessions), FId(std::move(AId))
{
    const std::lock_guard lock(FSessions.FLock);
    if (auto* session = FSessions.Find(FId))
        ++session->Requests;
}

// A session that has ended meanwhile is gone, or begun anew by nobody: ids are not reused. One whose call ran long has
// not been silent meanwhile, so its silence begins with the answer.
TSessions::TUse::~TUse()
{
    const std::lock_guard lock(FSessions.FLock);
    if (auto* session = FSessions.Find(FId)) {
        --session->Requests;
        session->LastUse = ++FSessions.FUses;
    }
}

std::string TSessions::Begin(std::string_view AProtocolVersion)
{
    auto id = HexEncode(RandomBytes(SessionIdBytes));
    const std::lock_guard lock(FLock);
    // Room is made before the insertion: afterwards the new session, idle and still without a
    // stream, would itself be chosen whenever all others are busy or listening.
    if (FSessions.size() >= FLimit)
        Erase(LeastMissed());
    FSessions.emplace(id, TSession{std::string(AProtocolVersion), ++FUses});
    return id;
}

void TSessions::End(const std::string& AId)
{
    const std::lock_guard lock(FLock);
    Erase(FSessions.find(AId));
}

std::string TSessions::ProtocolVersion(const std::string& AId)
{
    const std::lock_guard lock(FLock);
    auto* session = Find(AId);
    if (!session)
        return {};
    session->LastUse = ++FUses;
    return session->ProtocolVersion;
}

void TSessions::Attach(const std::string& AId, const TStreamRef& AStream)
{
    const std::lock_guard lock(FLock);
    auto* session = Find(AId);
    if (!session)
        return Close(AStream);
    // Ended streams are swept out here, or a client that keeps reconnecting would make the list
    // grow while nothing is broadcast.
    std::erase_if(session->Streams, IsOver);
    session->Streams.push_back(AStream);
}

void TSessions::SetLogLevel(const std::string& AId, std::string_view ALevel)
{
    // Checked before the session is looked up, so an unknown level throws even when the session is
    // unknown too.
    if (RankOf(ALevel) == LogLevels.size())
        throw ERpcError(rpcInvalidParams, "Invalid params: unknown log level");
    const std::lock_guard lock(FLock);
    if (auto* session = Find(AId))
        session->LogLevel = RankOf(ALevel);
}

void TSessions::SetSubscribed(const std::string& AId, std::string_view AUri, bool ASubscribed)
{
    const std::lock_guard lock(FLock);
    auto* session = Find(AId);
    if (!session)
        return;
    auto& declined = session->Unsubscribed;
    // Only refusals are stored, so a session hears of every resource until it unsubscribes.
    // Repeating an earlier unsubscription succeeds even at the limit, as it adds no entry.
    if (ASubscribed)
        declined.erase(HashOf(AUri));
    else if (declined.size() < FUnsubscribedLimit || declined.contains(HashOf(AUri)))
        declined.insert(HashOf(AUri));
    else
        throw ERpcError(rpcInvalidParams, fmt::format("Invalid params: the session has unsubscribed from {} resources, "
                                                      "as many as it may; subscribe to one of them again first",
                                                      FUnsubscribedLimit));
}

void TSessions::Broadcast(std::string_view AMethod, const TJson& AParams)
{
    const auto text = NotificationText(AMethod, AParams);
    const std::lock_guard lock(FLock);
    for (auto& session : FSessions | std::views::values) {
        if (session.Declines(AMethod, AParams))
            continue;
        // The newest stream is at the back. One that refuses the message is over and is dropped,
        // and the next older one is tried until one accepts or none is left.
        while (!session.Streams.empty() && !Post(session.Streams.back(), text))
            session.Streams.pop_back();
    }
}

// The caller holds FLock and uses the pointer only while it does, since another thread may erase
// the session afterwards.
TSessions::TSession* TSessions::Find(const std::string& AId)
{
    const auto found = FSessions.find(AId);
    return found == FSessions.end() ? nullptr : &found->second;
}

TSessions::TTable::iterator TSessions::LeastMissed()
{
    // Tuples compare from the left and false sorts before true: an idle session without a live
    // stream goes first, even if used more recently than an idle one that listens. LastUse only
    // decides between equals. An empty table yields end(), which Erase ignores.
    return std::ranges::min_element(FSessions, {}, [](const auto& AEntry) {
        const auto& session = AEntry.second;
        const bool listens = !std::ranges::all_of(session.Streams, IsOver);
        return std::tuple(session.Requests > 0, listens, session.LastUse);
    });
}

void TSessions::Erase(TTable::iterator ASession)
{
    if (ASession == FSessions.end())
        return;
    std::ranges::for_each(ASession->second.Streams, Close);
    FSessions.erase(ASession);
}

} // namespace Kelm::McpServing
