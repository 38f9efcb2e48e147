/*
 * Reads each message for two log lines per session and for the client's name. Observe runs Probe,
 * which creates the session's state, and then LearnClientName, which only looks that state up. One
 * lock guards the states and the queue of their ids; it is released while lines are built and
 * written. The number of remembered sessions is bounded, and the one seen first is the first to
 * go.
 */
#include "mcp/transport/Kelm.MCP.DLL.Probe.h"

#include "mcp/transport/Kelm.MCP.DLL.LogLines.h"

#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <fmt/core.h>

namespace Kelm::Mcp {
namespace {

// What a client sends may be as long as a request; quoted whole, one line would push the log's history out of its file,
// and a name would be held for as long as the session.
constexpr size_t LongestQuotedValue = 100;
constexpr size_t LongestQuotedNames = 300;
constexpr size_t LongestClientName = 200;

const TJson& FirstObject(const TJson& APreferred, const TJson& AOther)
{
    // Returns one of its arguments by reference, so both must outlive the result. The second comes
    // back even if it is no object either.
    return APreferred.IsObject() ? APreferred : AOther;
}

const TJson& MetaOf(const TJson& AMessage)
{
    // The metadata inside the parameters wins; the message's own is used only when that is no
    // object.
    return FirstObject(AMessage["params"]["_meta"], AMessage["_meta"]);
}

std::string TextOr(const TJson& AObject, std::string_view AName, const std::string& ADefault)
{
    const auto* member = AObject.Find(AName);
    // The default serves only for a missing member; one that is present counts even when its text
    // is empty.
    return member ? Utf16Shortened(member->Text(), LongestQuotedValue) : ADefault;
}

std::string MemberNames(const TJson& AObject)
{
    TStringArray names;
    for (const auto& member : AObject.Members())
        names.push_back(member.Name);
    // The list is cut after joining, so its last name may be incomplete.
    return names.empty() ? "none" : Utf16Shortened(Join(names, ","), LongestQuotedNames);
}

const char* Presence(const TJson& AObject, std::string_view AName)
{
    return AObject.Has(AName) ? "present" : "absent";
}

std::string FirstMessageLine(std::string_view ALabel, const TJson& AMessage)
{
    const auto& method = AMessage["method"].Text();
    const auto& params = AMessage["params"];
    const auto& meta = MetaOf(AMessage);
    const auto& client = FirstObject(params["clientInfo"], meta[McpMeta::ClientInfo]);
    // Here the metadata comes first, while for the client above the parameters do.
    const auto& extensions =
        FirstObject(meta[McpMeta::ClientCapabilities]["extensions"], params["capabilities"]["extensions"]);
    return Format(TransportLines::FirstMessage.English, ALabel,
                  method.empty() ? "-" : Utf16Shortened(method, LongestQuotedValue),
                  TextOr(params, "protocolVersion", TextOr(meta, McpMeta::ProtocolVersion, "-")),
                  client.IsObject() ? TextOr(client, "name", "?") + "/" + TextOr(client, "version", "?") : "-",
                  MemberNames(extensions), MemberNames(meta));
}

std::string CallLine(std::string_view ALabel, const TJson& AMessage)
{
    const auto& params = AMessage["params"];
    const auto& meta = MetaOf(AMessage);
    return Format(TransportLines::FirstCall.English, ALabel, TextOr(params, "name", "-"),
                  Presence(meta, "progressToken"), Presence(params, "task"), MemberNames(meta));
}

std::string ClientNameIn(const TJson& AMessage)
{
    const auto& params = AMessage["params"];
    // The choice is made per client entry, not per metadata object as in MetaOf: metadata in the
    // parameters that names no client does not hide an entry in the message's own.
    const auto& inMeta = FirstObject(params["_meta"][McpMeta::ClientInfo], AMessage["_meta"][McpMeta::ClientInfo]);
    return Utf16Shortened(Trim(FirstObject(params["clientInfo"], inMeta)["name"].Text()), LongestClientName);
}

} // namespace

std::string TClientProbe::Observe(const std::string& ASessionId, const TMcpMessage& AMessage)
{
    // Must come first, because a name is stored only in a state that already exists.
    Probe(ASessionId, AMessage);
    return LearnClientName(ASessionId, AMessage);
}

void TClientProbe::Probe(const std::string& ASessionId, const TMcpMessage& AMessage)
{
    const bool readable = AMessage.ParseError.empty();
    const bool isCall = SameText(AMessage.Json["method"].Text(), "tools/call");

    std::unique_lock lock(FProbeLock);
    auto& state = StateOf(ASessionId);
    if (state.HandshakeDone && state.CallDone)
        return;
    // The flags are taken under the lock, so of several workers just one logs each line. An
    // unreadable message leaves HandshakeDone unset, and the next readable one still counts as the
    // first. If that is a tools/call, both lines are written.
    const bool firstMessage = readable && !std::exchange(state.HandshakeDone, true);
    const bool firstCall = isCall && !std::exchange(state.CallDone, true);
    // After this the state must not be touched, since another thread may drop it from the map.
    lock.unlock();

    const std::string label = ASessionId.empty() ? "stateless" : ASessionId;
    if (!readable)
        FLog->Debug(Format(TransportLines::ProbeFailed.English, AMessage.ParseError));
    if (firstMessage)
        FLog->Info(FirstMessageLine(label, AMessage.Json));
    if (firstCall)
        FLog->Info(CallLine(label, AMessage.Json));
}

std::string TClientProbe::LearnClientName(const std::string& ASessionId, const TMcpMessage& AMessage)
{
    if (!AMessage.ParseError.empty() && Contains(AMessage.Text, "clientInfo"))
        FLog->Debug(Format(TransportLines::NameUnreadable.English, AMessage.ParseError));
    auto name = ClientNameIn(AMessage.Json);
    // Clients without a session share the empty id, so a name stored under it could be given to
    // another client.
    if (ASessionId.empty())
        return name;

    const std::lock_guard lock(FProbeLock);
    const auto found = FProbeStates.find(ASessionId);
    // New sessions on other threads may have pushed this one out since Probe ran.
    if (found == FProbeStates.end())
        return name;
    // A message without a name keeps the one learned before, so a tools/call still yields the name
    // given at initialization.
    if (!name.empty())
        found->second.ClientName = std::move(name);
    return found->second.ClientName;
}

// Under FProbeLock.
TClientProbe::TProbeState& TClientProbe::StateOf(const std::string& ASessionId)
{
    const auto [entry, isNew] = FProbeStates.try_emplace(ASessionId);
    if (isNew) {
        // Sessions leave in the order they were first seen, however active they are: with 1024
        // known, the next one drops the oldest. If that one returns, it counts as new and its
        // lines are logged again. The new id is queued only afterwards, so it cannot be the one
        // dropped, and erasing another element leaves its entry valid.
        if (FProbeOrder.size() >= MaxSessions) {
            FProbeStates.erase(FProbeOrder.front());
            FProbeOrder.pop();
        }
        FProbeOrder.push(ASessionId);
    }
    return entry->second;
}

} // namespace Kelm::Mcp
