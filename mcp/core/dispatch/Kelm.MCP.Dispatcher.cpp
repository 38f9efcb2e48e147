/*
 * Wraps a tool in the function that the transport calls. Each call notes its session, opens a call
 * scope, runs the refusal checks and then the tool's body, and writes one log line. Run turns
 * refusals and exceptions into a TOutcome, which carries the answer for the agent together with
 * what only the log needs. The scope has to be open before Run, because the parameter checks take
 * no arguments of their own.
 */
#include "mcp/core/dispatch/Kelm.MCP.Dispatcher.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "mcp/core/dispatch/Kelm.MCP.IdeLock.h"
#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/dispatch/Kelm.MCP.Refusals.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/server/Kelm.MCP.FileLog.h"
#include "mcp/core/server/Kelm.MCP.SessionContext.h"
#include "mcp/core/windows/Kelm.MCP.Window.Observer.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// Limits each language form in the log; the result that goes back to the agent is not cut.
constexpr size_t LongestLoggedError = 300;

struct TOutcome
{
    TMcpToolResult Result;
    /// For the log; without it the log takes the start of an error result.
    std::optional<Loc::TBilingual> Reason;
    // Log reads Reason without a check when this is set, so a busy outcome has to carry one.
    bool Busy = false;
};

TOutcome OutcomeOf(const TRefusal& ARefusal, const TToolDef& ATool)
{
    return {ARefusal.ToResult(ATool.ReturnType), RefusalWordings::Shown(ARefusal.Text), ARefusal.Busy};
}

/// The German form that the error carries, else the message read back as the tool's family or the server words it.
Loc::TBilingual ShownReason(const TToolDef& ATool, const std::exception& AError, const std::string& AMessage)
{
    if (const auto text = Loc::ErrorText(AError); text.Shown != text.English)
        return text;
    return ShownToolError(ATool, AMessage);
}

TMCPSessionCall NoteSession(const std::string& ASessionId, TMcpSessionProtocol* AProtocolOf)
{
    if (ASessionId.empty())
        return {};
    auto session = Sessions().BeginCall(ASessionId);
    // The protocol is looked up only while the session has no version yet.
    if (AProtocolOf && session->ProtocolVersion().empty())
        session->SetProtocolVersion(AProtocolOf(ASessionId));
    return session;
}

// The first refusal wins, and the body has not started by then. Unknown parameters come before
// missing ones: a call that passes "fil" where "file" is required is told about the unknown "fil".
std::optional<TRefusal> FindRefusal(const TToolDef& ATool)
{
    if (auto refusal = RefuseUnknownParams())
        return refusal;
    if (auto refusal = RefuseMissingParams())
        return refusal;
    if (auto refusal = RefuseMistypedParams())
        return refusal;
    if (auto refusal = RefuseBrokenNames())
        return refusal;
    // Without a condition the flag alone decides; with one, the condition has to be true as well.
    if (ATool.RefuseIfDialogOpen && (!ATool.RefuseIfDialogOpenWhen || ATool.RefuseIfDialogOpenWhen()))
        return RefuseOpenDialog();
    return std::nullopt;
}

TMcpToolResult RunBody(const TToolDef& ATool)
{
    const TCallRuleScope rule(ATool.Name, ATool.ModalHandler);
    // Lives until the body has returned. It may also be null when the host offers no automation
    // service, and the tool runs all the same.
    const auto automation = ATool.Annotations.ReadOnly || ATool.ActsAsPerson ? nullptr : BeginAutomationHold();
    return ATool.Func();
}

TOutcome Run(const TToolDef& ATool)
{
    // Handlers are tried from the top, so the general one has to stay last.
    try {
        if (const auto refusal = FindRefusal(ATool))
            return OutcomeOf(*refusal, ATool);
        return {RunBody(ATool)};
    } catch (const EToolRefusal& refusal) {
        return {refusal.Result()};
    } catch (const EIdeBusy& busy) {
        return OutcomeOf(RefuseBusy(busy), ATool);
    } catch (const std::exception& error) {
        // An exception with an empty text is reported by its class name.
        const std::string message = *error.what() ? error.what() : ExceptionClassName(error);
        return {ErrorResult("Error: " + message), ShownReason(ATool, error, message)};
    }
}

/// An error may quote a value of the call, which can be as long as a request: a line of a megabyte would push the
/// log's history out of its file.
Loc::TBilingual Shortened(const Loc::TBilingual& AText)
{
    return {Utf16Shortened(AText.Shown, LongestLoggedError), Utf16Shortened(AText.English, LongestLoggedError)};
}

/// Read back whole, so that a long refusal is still recognised.
Loc::TBilingual StartOfError(const TToolDef& ATool, const std::string& AResultText)
{
    return Shortened(ShownErrorLine(ATool, AResultText, LongestLoggedError));
}

void Log(const TToolDef& ATool, uint64_t AElapsedMs, const TOutcome& AOutcome)
{
    const auto call = fmt::format("{} ({}ms)", ATool.Name, AElapsedMs);
    // Tested before IsError, so that a busy IDE is logged as information even when its result
    // counts as an error.
    if (AOutcome.Busy)
        LogServerInfo(Loc::FormatBoth("Server.CallBusy", "%s - busy: %s", call, Shortened(*AOutcome.Reason)));
    else if (AOutcome.Result.IsError)
        LogToolError(call + " - " +
                     (AOutcome.Reason ? Shortened(*AOutcome.Reason) : StartOfError(ATool, AOutcome.Result.Text)));
    else
        LogServerInfo(Loc::Untranslated(call));
}

} // namespace

TMcpToolCall MakeToolFunc(TToolRef ATool, TMcpSessionProtocol* AProtocolOf)
{
    return [tool = std::move(ATool), AProtocolOf](const std::string& AArgsJson, const std::string& ASessionId,
                                                  const std::string& AClientName) {
        const auto start = TickCount();
        const auto session = NoteSession(ASessionId, AProtocolOf);
        // Arguments that cannot be parsed become a JSON null here instead of ending the call.
        const TCallScope scope(
            std::make_shared<TToolCall>(tool, TJson::TryParse(AArgsJson).value_or(nullptr), ASessionId, AClientName));
        auto outcome = Run(*tool);
        Log(*tool, TickCount() - start, outcome);
        // Moved out only after Log has read it.
        return std::move(outcome.Result);
    };
}

} // namespace Kelm::Mcp
