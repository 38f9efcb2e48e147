/*
 * Carries the window's questions to the plug-in as JSON text and turns each answer into a typed
 * result. A typed call builds its command object, Request sends it through the one handler slot,
 * and UIAnswerOk decides on success before an evaluator reads the answer's other members. The same
 * string carries transport codes and the plug-in's own messages back to the caller. Until the slot
 * is filled, each call fails without sending anything.
 */
#include "smartsetup/window/Kelm.SmartSetup.UIRequest.h"

#include "platform/runtime/Text.h"

namespace Kelm::SmartSetup {
namespace {

// A function-local static is constructed on first use, so the slot works whatever order other
// static objects are initialised in.
TSmartSetupRequestHandler& HandlerSlot()
{
    static TSmartSetupRequestHandler handler;
    return handler;
}

/// Sends the request and evaluates the answer; AEvaluate reads the members of a successful one.
bool Request(const TJson& ARequest, std::string& AMessage, const std::function<bool(const TJson&)>& AEvaluate = {})
{
    // This empties AMessage first, so a refusal without a message leaves it empty rather than
    // holding older text.
    const auto answer = SendUIRequest(ARequest, AMessage);
    if (!UIAnswerOk(answer, AMessage))
        return false;
    return !AEvaluate || AEvaluate(*answer);
}

} // namespace

void SetUIRequestHandler(TSmartSetupRequestHandler AHandler)
{
    HandlerSlot() = std::move(AHandler);
}

bool HasUIRequestHandler()
{
    return static_cast<bool>(HandlerSlot());
}

TJson NewUIRequest(std::string_view ACmd, std::initializer_list<TJsonMember> AMembers)
{
    auto request = TJson::Object({{"cmd", ACmd}});
    for (const auto& member : AMembers)
        request.Add(member.Name, member.Value);
    return request;
}

std::optional<TJson> SendUIRequest(const TJson& ARequest, std::string& AError)
{
    AError.clear();
    // The call runs on a copy, so a handler that replaces or clears the slot while it is running
    // does not destroy itself.
    const auto handler = HandlerSlot();
    if (!handler) {
        AError = "request:no-handler";
        return std::nullopt;
    }
    const auto answerText = handler(ARequest.ToString());
    if (answerText.empty()) {
        AError = "request:no-answer";
        return std::nullopt;
    }
    auto answer = TJson::TryParse(answerText);
    if (!answer || !answer->IsObject()) {
        AError = "request:malformed-answer";
        return std::nullopt;
    }
    return answer;
}

bool UIAnswerOk(const std::optional<TJson>& AAnswer, std::string& AMessage)
{
    if (!AAnswer)
        return false;
    if (const auto& message = (*AAnswer)["message"].AsString(); !message.empty())
        AMessage = message;
    return (*AAnswer)["ok"].AsBool();
}

bool RequestServerList(std::vector<TServerInfo>& AServers, std::string& AMessage)
{
    // Emptied up front, so a failed request leaves no servers of an earlier call behind.
    AServers.clear();
    return Request(NewUIRequest("server-list"), AMessage, [&](const TJson& AAnswer) {
        // Drops the message that UIAnswerOk may have copied from the answer, so that afterwards
        // only the parser can have put text here.
        AMessage.clear();
        return ParseServerList(AAnswer["servers"].AsString(), AServers, AMessage);
    });
}

bool RequestServerAdd(std::string_view AName, std::string_view AType, std::string_view AUrl, bool AEnabled,
                      std::string& AMessage)
{
    return Request(NewUIRequest("server-add", {{"name", AName}, {"type", AType}, {"url", AUrl}, {"enabled", AEnabled}}),
                   AMessage);
}

bool RequestServerEnable(std::string_view AName, bool AEnabled, std::string& AMessage)
{
    return Request(NewUIRequest("server-enable", {{"name", AName}, {"enabled", AEnabled}}), AMessage);
}

bool RequestServerRemove(std::string_view AName, std::string& AMessage)
{
    return Request(NewUIRequest("server-remove", {{"name", AName}}), AMessage);
}

bool RequestCredentials(std::string_view AServer, TCredentialsInfo& AInfo, std::string& AMessage)
{
    // Reset first, so a failed request cannot leave another server's address in AInfo.
    AInfo = {};
    return Request(NewUIRequest("credentials-get", {{"server", AServer}}), AMessage, [&](const TJson& AAnswer) {
        AInfo.Email = AAnswer["email"].AsString();
        AInfo.HasCode = AAnswer["hasCode"].AsBool();
        return true;
    });
}

bool RequestSetCredentials(std::string_view AServer, std::string_view AEmail, std::string_view ACode, bool ACheck,
                           std::string& AMessage)
{
    return Request(
        NewUIRequest("credentials-set", {{"server", AServer}, {"email", AEmail}, {"code", ACode}, {"check", ACheck}}),
        AMessage);
}

bool RequestSbomList(std::vector<std::string>& AIds, std::string& AMessage)
{
    AIds.clear();
    return Request(NewUIRequest("sbom-list"), AMessage, [&](const TJson& AAnswer) {
        // One id per line, blank lines skipped: "a\n\n b" gives "a" and "b".
        for (const auto& line : Split(AAnswer["ids"].AsString(), '\n'))
            if (auto id = Trim(line); !id.empty())
                AIds.push_back(std::move(id));
        return true;
    });
}

} // namespace Kelm::SmartSetup
