// What tools remember between the calls of one MCP session. A session is forgotten a day after its last call, or
// sooner when as many sessions as the transport keeps have called since: then the one idle longest makes room, but
// never one whose call is running. Any thread.
#pragma once

#include "platform/mcp/Limits.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Text.h"

#include <any>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace Kelm::Mcp {

/// How the times of sessions are shown.
std::string FormatLocalTime(TTimePoint ATime);

class TMCPSession
{
public:
    explicit TMCPSession(std::string ASessionId) : SessionId(std::move(ASessionId)) {}

    const std::string SessionId;
    const TTimePoint Created = CurrentTime();

    TTimePoint LastActivity() const { return FLastActivity; }
    void Touch() { FLastActivity = CurrentTime(); }

    std::string ProtocolVersion() const;
    void SetProtocolVersion(std::string AValue);

    /// Calls AUse, under the session's lock, with the object kept under the key; the first use makes it.
    template <typename TData>
    auto WithData(const std::string& AKey, auto AUse)
    {
        const std::lock_guard lock(FLock);
        std::any& data = FData[AKey];
        if (!data.has_value())
            data.emplace<TData>();
        return AUse(std::any_cast<TData&>(data));
    }

    /// The class of each kept object, by its key.
    std::map<std::string, std::string> DataClasses() const;

private:
    friend class TMCPSessionList;
    friend class TMCPSessionCall;

    std::atomic<TTimePoint> FLastActivity = Created;
    std::atomic<int> FCalls = 0;
    mutable std::mutex FLock;
    std::string FProtocolVersion;
    std::map<std::string, std::any> FData;
};

/// Keeps a session in use for as long as it lives. Empty for a call without a session.
class TMCPSessionCall
{
public:
    TMCPSessionCall() = default;
    TMCPSessionCall(TMCPSessionCall&& AOther) noexcept = default;
    TMCPSessionCall& operator=(TMCPSessionCall&&) = delete;
    ~TMCPSessionCall();

    TMCPSession* operator->() const { return FSession.get(); }
    explicit operator bool() const { return FSession != nullptr; }

private:
    friend class TMCPSessionList;
    explicit TMCPSessionCall(std::shared_ptr<TMCPSession> ASession);

    std::shared_ptr<TMCPSession> FSession;
};

class TMCPSessionList
{
public:
    explicit TMCPSessionList(size_t ALimit = TMcpLimits().Sessions) : FLimit(ALimit) {}

    /// Touches the session. The reference stays usable when the list forgets the session.
    std::shared_ptr<TMCPSession> GetOrCreate(const std::string& ASessionId);
    /// GetOrCreate, and the session counts as in use until the result goes.
    TMCPSessionCall BeginCall(const std::string& ASessionId);
    std::vector<std::shared_ptr<TMCPSession>> Snapshot() const;
    TStringArray GetSessionIds() const;
    size_t Count() const;
    void Remove(const std::string& ASessionId);

private:
    std::shared_ptr<TMCPSession> FindOrAdd(const std::string& ASessionId);
    void PurgeIdle();
    void MakeRoom();

    const size_t FLimit;
    mutable std::mutex FLock;
    std::map<std::string, std::shared_ptr<TMCPSession>> FSessions;
    /// No session can expire before this, so most calls need not look at the others.
    TTimePoint FNextExpiry;
};

TMCPSessionList& Sessions();

} // namespace Kelm::Mcp
