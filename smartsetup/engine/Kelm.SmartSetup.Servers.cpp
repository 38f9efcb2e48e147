/*
 * Builds argument lists for tms's server and credential commands, renders them for display, and
 * reads the JSON answers. Names, types, addresses and e-mail addresses are trimmed on the way in,
 * the code is not. Both parsers reset their output first and go through ParseAnswerObject, which
 * yields an object or sets the error. The argument lists themselves hold the code in clear text,
 * so anything shown or logged has to go through TmsCommandLineForLog or MaskSecret.
 */
#include "smartsetup/engine/Kelm.SmartSetup.Servers.h"

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm::SmartSetup {
namespace {

// Used both to build the argument and to recognise it for masking; the two must stay the same or
// the code would appear in the log.
constexpr std::string_view CodePrefix = "-code:";

std::string BoolArgument(bool AValue)
{
    return AValue ? "true" : "false";
}

/// "-server:" and the trimmed name; nothing for a blank name.
void AddServerArgument(TTmsArgs& AArgs, std::string_view AServer)
{
    if (const auto server = Trim(AServer); !server.empty())
        AArgs.push_back("-server:" + server);
}

/// The answer's object; else nothing, with AError the empty-answer code or ANotObject.
std::optional<TJson> ParseAnswerObject(std::string_view AAnswer, std::string& AError, std::string_view ANotObject)
{
    AError.clear();
    if (TrimView(AAnswer).empty()) {
        AError = "parse:empty-answer";
        return std::nullopt;
    }
    auto json = TJson::TryParse(AAnswer);
    if (!json || !json->IsObject()) {
        AError = ANotObject;
        return std::nullopt;
    }
    return json;
}

} // namespace

std::string QuoteTmsArgument(std::string_view AArg)
{
    if (AArg.empty())
        return "\"\"";
    // The cast matters where char is signed: the byte 0xC3 of a UTF-8 letter would be -61 there,
    // pass as below 0x20 and cause needless quotes.
    const bool needsQuotes =
        std::any_of(AArg.begin(), AArg.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
    return needsQuotes ? "\"" + std::string(AArg) + "\"" : std::string(AArg);
}

std::string TmsCommandLineForLog(const TTmsArgs& AArgs)
{
    std::string line = "tms";
    // For example "credentials", "-server:My Server" and "-code:abc" become: tms credentials
    // "-server:My Server" -code:***
    for (const auto& arg : AArgs)
        line += " " + (StartsWithText(arg, CodePrefix) ? std::string(CodePrefix) + "***" : QuoteTmsArgument(arg));
    return line;
}

TTmsArgs ServerListArgs()
{
    return {"server-list", "-json"};
}

TTmsArgs ServerAddArgs(std::string_view AName, std::string_view AServerType, std::string_view AUrl, bool AEnabled)
{
    return {"server-add", Trim(AName), Trim(AServerType), Trim(AUrl), BoolArgument(AEnabled)};
}

TTmsArgs ServerEnableArgs(std::string_view AName, bool AEnable)
{
    return {"server-enable", Trim(AName), BoolArgument(AEnable)};
}

TTmsArgs ServerRemoveArgs(std::string_view AName)
{
    return {"server-remove", Trim(AName)};
}

TTmsArgs CredentialsPrintArgs(std::string_view AServer)
{
    TTmsArgs args{"credentials", "-print", "-json"};
    AddServerArgument(args, AServer);
    return args;
}

TTmsArgs CredentialsSetArgs(std::string_view AServer, std::string_view AEmail, std::string_view ACode, bool ACheck)
{
    TTmsArgs args{"credentials"};
    AddServerArgument(args, AServer);
    if (const auto email = Trim(AEmail); !email.empty())
        args.push_back("-email:" + email);
    // Passed on exactly as given, blanks included; only a truly empty code is left out.
    if (!ACode.empty())
        args.push_back(std::string(CodePrefix) + std::string(ACode));
    if (ACheck)
        args.push_back("-check");
    return args;
}

bool ValidateServerFields(std::string_view AName, std::string_view AServerType, std::string_view AUrl,
                          std::string& AMissingField)
{
    AMissingField.clear();
    // The order decides which field is named when several are blank: with type and URL missing,
    // the result is "type".
    const std::pair<std::string_view, const char*> fields[] = {{AName, "name"}, {AServerType, "type"}, {AUrl, "url"}};
    for (const auto& [value, field] : fields)
        if (TrimView(value).empty()) {
            AMissingField = field;
            return false;
        }
    return true;
}

bool ParseServerList(std::string_view AAnswer, std::vector<TServerInfo>& AServers, std::string& AError)
{
    AServers.clear();
    // The trimmed copy lives until the call returns, which is long enough because
    // ParseAnswerObject copies it into AError.
    const auto json = ParseAnswerObject(AAnswer, AError, Trim(AAnswer));
    if (!json)
        return false;
    // The answer is an object keyed by server name, so the name comes from the member and the rest
    // from its value. Members that are not objects are skipped without an error.
    for (const auto& member : json->Members())
        if (member.Value.IsObject())
            AServers.push_back({member.Name, member.Value["type"].AsString(), member.Value["url"].AsString(),
                                member.Value["enabled"].AsBool()});
    return true;
}

bool ParseCredentials(std::string_view AAnswer, TCredentialsInfo& AInfo, std::string& AError)
{
    AInfo = {};
    // Unlike for the server list, the error is a fixed code, so no text of an answer that may
    // contain credentials gets out through AError.
    const auto json = ParseAnswerObject(AAnswer, AError, "parse:unexpected-format");
    if (!json)
        return false;
    AInfo.Email = (*json)["email"].AsString();
    AInfo.HasCode = !TrimView((*json)["code"].AsString()).empty();
    return true;
}

std::string MaskSecret(std::string_view AText, std::string_view ASecret)
{
    return ASecret.empty() ? std::string(AText) : ReplaceAll(AText, ASecret, "***");
}

} // namespace Kelm::SmartSetup
