/*
 * Builds the answers of tools, as JSON or plain text, and notes the errors that a tool caught.
 * Error messages pass through `WithHint`, which makes zero bytes visible and appends advice for
 * known IDE messages. `ErrorResult` picks the form from the current call's tool, so the
 * `TCallScope` of the running thread decides it, also for an `EToolRefusal` made from a message.
 * Caught errors are noted in that same call.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"

#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

/// The IDE's message in its four languages.
constexpr std::string_view WaitTimeoutPhrases[] = {"unexpected wait result", "unvorhergesehenes warten-ergebnis",
                                                   "a généré un résultat inattendu", "予期しない待機結果"};

// Begins with a separator because `WithHint` appends it directly to the message.
constexpr char WaitTimeoutHint[] =
    " | KNOWN IDE BEHAVIOUR: the IDE gave up waiting for one of its own internal operations (seen after about 10 s "
    "while its main thread was busy). The action may have taken effect anyway - check the actual state before "
    "repeating it (ide_list_open_modules: is the file open, does it still have unsaved changes; the file on disk), "
    "because repeating it blindly can apply it twice. If an IDE message box with this text is left open, it is the "
    "user's to acknowledge.";

constexpr char DesignerFaultHint[] =
    " | KNOWN IDE FAULT: access violation inside the form designer. It can hit when a unit that has a .dfm is written "
    "through the editor buffer and then saved, in a project the IDE has loaded. It is NOT deterministic - the same "
    "sequence usually goes through. TWO THINGS THIS MESSAGE DOES NOT SHOW BY ITSELF: (1) the write itself has already "
    "reached disk at this point, so check the file before redoing the edit - repeating it would apply it twice; (2) "
    "the fault STICKS - the next call of any other tool, even on a different project, fails with the same address "
    "until the IDE is restarted. So: verify the file on disk, then ask the user to restart the IDE.";

std::string WithHint(std::string_view AMessage)
{
    return WithVisibleZeroBytes(AMessage) + KnownIdeIssueHint(AMessage);
}

} // namespace

TMcpToolResult JsonResult(const TJson& AAnswer, bool AIsError)
{
    return {AAnswer.ToString(), AIsError};
}

TMcpToolResult JsonResult(TJson&& AAnswer, bool AIsError)
{
    // The text must be made before the next line moves the answer away.
    TMcpToolResult result(AAnswer.ToString(), AIsError);
    result.Json = std::move(AAnswer);
    return result;
}

TMcpToolResult JsonErrorResult(std::string_view AMessage)
{
    return JsonErrorResultWith(AMessage, {});
}

TMcpToolResult JsonErrorResultWith(std::string_view AMessage, const TJson& AExtra)
{
    auto answer = TJson::Object({{"error", WithHint(AMessage)}});
    for (const auto& [name, value] : AExtra.Members())
        answer.Add(name, value);
    return JsonResult(answer, true);
}

TMcpToolResult TextErrorResult(std::string_view AMessage)
{
    // A message that already starts with the prefix keeps just that one: "Error: x" is not
    // doubled, while "x" becomes "Error: x".
    return {(StartsWithText(AMessage, "Error:") ? "" : "Error: ") + WithHint(AMessage), true};
}

TMcpToolResult ErrorResult(std::string_view AMessage)
{
    const auto call = TCallScope::Current();
    // Without a current call the answer is plain text.
    return call && call->Tool->ReturnType == mrtJson ? JsonErrorResult(AMessage) : TextErrorResult(AMessage);
}

std::string KnownIdeIssueHint(std::string_view AMessage)
{
    const auto mentions = [&](std::string_view APhrase) { return ContainsText(AMessage, APhrase); };
    if (std::ranges::any_of(WaitTimeoutPhrases, mentions))
        return WaitTimeoutHint;
    // An access violation alone is not enough: the message must also name the designer, or the
    // advice to restart the IDE would go out for unrelated faults.
    if (mentions("vcldesigner") && (mentions("zugriffsverletzung") || mentions("access violation")))
        return DesignerFaultHint;
    return "";
}

TMcpToolResult ServiceJsonResult(std::string_view AServiceName, std::string AJson)
{
    const auto reply = TJson::TryParse(AJson);
    // A reply that parses but is, say, an array is refused too, with the raw reply in the message.
    // An accepted reply is passed on in its own text, not written anew from the parsed value.
    if (!reply || !reply->IsObject())
        return JsonErrorResult(RefusalWordings::English(RefusalWordings::ServiceNoJson, AServiceName, AJson));
    return {std::move(AJson), reply->Has("error")};
}

// The form is settled when the exception is constructed, not where it is caught, so it must be
// thrown while the call is current.
EToolRefusal::EToolRefusal(const std::string& AMessage) : Exception(AMessage), FResult(ErrorResult(AMessage)) {}

// The base class is initialised first, so it reads the text before the result is moved into
// `FResult`.
EToolRefusal::EToolRefusal(TMcpToolResult AResult) : Exception(AResult.Text), FResult(std::move(AResult)) {}

TJson RectJson(const TRect& ARect)
{
    return TJson::Object({{"x", ARect.Left}, {"y", ARect.Top}, {"w", ARect.Width()}, {"h", ARect.Height()}});
}

void NoteCaughtError(const std::exception& AError)
{
    NoteCaughtError(Loc::ErrorText(AError));
}

void NoteCaughtError(Loc::TBilingual AMessage)
{
    // With equal wordings there is nothing to replace later, and without a current call there is
    // nowhere to keep the note, so both cases are ignored.
    if (AMessage.Shown != AMessage.English)
        if (const auto call = TCallScope::Current())
            call->CaughtErrors.Note(std::move(AMessage));
}

std::string CaughtErrorText(const std::exception& AError)
{
    NoteCaughtError(AError);
    return std::string("Error: ") + AError.what();
}

} // namespace Kelm::Mcp
