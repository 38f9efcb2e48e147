// The window's side of the requests: one handler slot that the loader fills, and a typed call for each request.
// Every call answers false with a failure code ("request:no-handler", "request:no-answer",
// "request:malformed-answer"), the plug-in's message, or the parser's, in AMessage. Main thread only.
#pragma once

#include "platform/runtime/Json.h"
#include "smartsetup/engine/Kelm.SmartSetup.Servers.h"
#include "smartsetup/window/Kelm.SmartSetup.UIProtocol.h"

#include <optional>

namespace Kelm::SmartSetup {

/// For the loader only; empty clears the slot.
void SetUIRequestHandler(TSmartSetupRequestHandler AHandler);
bool HasUIRequestHandler();

/// The command's "cmd" member, then AMembers in their order.
TJson NewUIRequest(std::string_view ACmd, std::initializer_list<TJsonMember> AMembers = {});
/// The answer when it is a JSON object; else nothing, with the failure code in AError.
std::optional<TJson> SendUIRequest(const TJson& ARequest, std::string& AError);
/// The answer's "ok"; a non-empty "message" replaces AMessage, which otherwise keeps the failure code it holds.
bool UIAnswerOk(const std::optional<TJson>& AAnswer, std::string& AMessage);

bool RequestServerList(std::vector<TServerInfo>& AServers, std::string& AMessage);
bool RequestServerAdd(std::string_view AName, std::string_view AType, std::string_view AUrl, bool AEnabled,
                      std::string& AMessage);
bool RequestServerEnable(std::string_view AName, bool AEnabled, std::string& AMessage);
bool RequestServerRemove(std::string_view AName, std::string& AMessage);
bool RequestCredentials(std::string_view AServer, TCredentialsInfo& AInfo, std::string& AMessage);
bool RequestSetCredentials(std::string_view AServer, std::string_view AEmail, std::string_view ACode, bool ACheck,
                           std::string& AMessage);
bool RequestSbomList(std::vector<std::string>& AIds, std::string& AMessage);

} // namespace Kelm::SmartSetup
