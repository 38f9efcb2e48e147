#include "mcp/core/server/Kelm.MCP.SessionContext.h"

#include "platform/runtime/Failure.h"

#include <ranges>

namespace Kelm::Mcp {

namespace {

constexpr std::chrono::hours IdleLimit(24);

} // namespace

std::string FormatLocalTime(TTimePoint ATime)
{
    return FormatDateTime("yyyy-mm-dd hh:nn:ss", ToLocal(ATime));
}

std::string TMCPSession::ProtocolVersion() const
{
    const std::lock_guard lock(FLock);
    return FProtocolVersion;
}

void TMCPSession::SetProtocolVersion(std::string AValue)
{
    const std::lock_guard lock(FLock);
    FProtocolVersion = std::move(AValue);
}

std::map<std::string, std::string> TMCPSession::DataClasses() const
{
    const std::lock_guard lock(FLock);
    std::map<std::string, std::string> classes;
    for (const auto& [key, data] : FData)
        classes.emplace(key, UnqualifiedName(data.type()));
    return classes;
}

TMCPSessionCall::TMCPSessionCall(std::shared_ptr<TMCPSession> ASession) : FSession(std::move(ASession))
{
    ++FSession->FCalls;
}

TMCPSessionCall::~TMCPSessionCall()
{
    if (FSession)
        --FSession->FCalls;
}

std::shared_ptr<TMCPSession> TMCPSessionList::GetOrCreate(const std::string& ASessionId)
{
    const std::lock_guard lock(FLock);
    return FindOrAdd(ASessionId);
}

TMCPSessionCall TMCPSessionList::BeginCall(const std::string& ASessionId)
{
    const std::lock_guard lock(FLock);
    return TMCPSessionCall(FindOrAdd(ASessionId));
}

std::shared_ptr<TMCPSession> TMCPSessionList::FindOrAdd(const std::string& ASessionId)
{
    PurgeIdle();
    auto found = FSessions.find(ASessionId);
    if (found == FSessions.end()) {
        MakeRoom();
        found = FSessions.emplace(ASessionId, std::make_shared<TMCPSession>(ASessionId)).first;
    }
    found->second->Touch();
    return found->second;
}

// Should every session be in use, the list grows for a while: each of their calls holds a connection, and those are
// bounded too.
void TMCPSessionList::MakeRoom()
{
    if (FSessions.size() < FLimit)
        return;
    auto idle = std::views::filter(FSessions, [](const auto& AEntry) { return AEntry.second->FCalls == 0; });
    const auto longest =
        std::ranges::min_element(idle, {}, [](const auto& AEntry) { return AEntry.second->LastActivity(); });
    if (longest != idle.end())
        FSessions.erase(longest.base());
}

void TMCPSessionList::PurgeIdle()
{
    const auto now = CurrentTime();
    if (now <= FNextExpiry)
        return;
    std::erase_if(FSessions, [&](const auto& AEntry) { return now - AEntry.second->LastActivity() > IdleLimit; });
    FNextExpiry = now + IdleLimit;
    for (const auto& session : std::views::values(FSessions))
        FNextExpiry = std::min(FNextExpiry, session->LastActivity() + IdleLimit);
}

std::vector<std::shared_ptr<TMCPSession>> TMCPSessionList::Snapshot() const
{
    const std::lock_guard lock(FLock);
    const auto sessions = std::views::values(FSessions);
    return {sessions.begin(), sessions.end()};
}

TStringArray TMCPSessionList::GetSessionIds() const
{
    const std::lock_guard lock(FLock);
    const auto ids = std::views::keys(FSessions);
    return {ids.begin(), ids.end()};
}

size_t TMCPSessionList::Count() const
{
    const std::lock_guard lock(FLock);
    return FSessions.size();
}

void TMCPSessionList::Remove(const std::string& ASessionId)
{
    const std::lock_guard lock(FLock);
    FSessions.erase(ASessionId);
}

TMCPSessionList& Sessions()
{
    static TMCPSessionList sessions;
    return sessions;
}

} // namespace Kelm::Mcp
