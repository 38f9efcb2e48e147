// The sessions of the protocol versions that begin with a handshake, and their event streams. Any thread.
#pragma once

#include "platform/mcp/StreamPool.h"
#include "platform/runtime/Json.h"

#include <set>
#include <unordered_map>

namespace Kelm::McpServing {

class TSessions
{
public:
    TSessions(std::size_t ALimit, std::size_t AUnsubscribedLimit)
        : FLimit(ALimit), FUnsubscribedLimit(AUnsubscribedLimit)
    {}

    /// While it lives, the session counts as in use, and is not ended to make room for new ones. An unknown or empty
    /// id is no session, and nothing happens.
    class TUse
    {
    public:
        TUse(TSessions& ASessions, std::string AId);
        ~TUse();
        TUse(const TUse&) = delete;
        TUse& operator=(const TUse&) = delete;

    private:
        TSessions& FSessions;
        const std::string FId;
    };

    /// Returns the new session's id.
    std::string Begin(std::string_view AProtocolVersion);
    void End(const std::string& AId);
    /// Empty for an unknown session; a known one counts as used now.
    std::string ProtocolVersion(const std::string& AId);

    /// The stream of an unknown session is closed; for such a session the two setters do nothing.
    void Attach(const std::string& AId, const TStreamRef& AStream);
    /// Throws ERpcError for an unknown level.
    void SetLogLevel(const std::string& AId, std::string_view ALevel);
    /// Unsubscribing from more resources than the limit allows throws ERpcError.
    void SetSubscribed(const std::string& AId, std::string_view AUri, bool ASubscribed);

    /// Goes to the newest stream of every session but those that have declined it, by their log level or by
    /// unsubscribing from the resource. A session without a stream misses it.
    void Broadcast(std::string_view AMethod, const TJson& AParams);

private:
    struct TSession
    {
        std::string ProtocolVersion;
        std::uint64_t LastUse = 0;
        int Requests = 0; ///< running
        std::vector<TStreamRef> Streams{};
        std::size_t LogLevel = 0;
        std::set<std::size_t> Unsubscribed{}; // hashes, so that long URIs cost nothing

        bool Declines(std::string_view AMethod, const TJson& AParams) const;
    };
    using TTable = std::unordered_map<std::string, TSession>;

    TSession* Find(const std::string& AId);
    TTable::iterator LeastMissed();
    void Erase(TTable::iterator ASession);

    const std::size_t FLimit;
    const std::size_t FUnsubscribedLimit;
    std::mutex FLock;
    TTable FSessions;
    std::uint64_t FUses = 0;
};

} // namespace Kelm::McpServing
