/*
 * Waits for work posted to the IDE main thread and stops early when a dialog holds it up. Each
 * wait gives WatchWaiter a predicate that stores the dialog it finds, so once the watch ends, the
 * stored value tells a dialog from a plain timeout. The waits differ in what becomes of unfinished
 * work: WaitForToolWork keeps the IDE reserved, WaitUnlessBlocked lets the work go. The JSON
 * functions turn a found dialog into the tool's answer.
 */
#include "mcp/core/windows/Kelm.MCP.Window.Wait.h"

#include "mcp/core/dispatch/Kelm.MCP.IdeLock.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/windows/Kelm.MCP.Window.Observer.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wordings.h"
#include "platform/runtime/DateTime.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

/// The observer may notice a window this much later than it opened.
constexpr int64_t ScanToleranceMs = 1000;

TWorkWait Unfinished(const std::optional<TDialogInfo>& ADialog)
{
    return ADialog ? TWorkWait{woDialog, *ADialog} : TWorkWait{woTimedOut};
}

std::string DescribeWaitingBuild(const TDialogInfo& ADialog)
{
    if (ADialog.MarkWithdrawn)
        return Format(WindowErrors::BuildWindowWaits.English, CurrentToolName(), ADialog.Label());
    return Format(WindowErrors::BuildQuestionWaits.English, CurrentToolName(), ADialog.Label());
}

} // namespace

TWorkWait WaitForToolWork(IToolWaiter& AWaiter, TMilliseconds ATimeout)
{
    std::optional<TDialogInfo> dialog;
    // The start tick is taken once, when the lambda is made, so the age limit grows with the wait:
    // 5000 ms in, a dialog may be up to 6000 ms old.
    const auto asksQuestion = [&, start = TickCount()] { return (dialog = DialogOpenedDuringCall(start)).has_value(); };
    // The two holds are made only if the watch ends unfinished, because || stops at the first
    // true. A false from HoldUntilSignaled counts as done, and the caller then gets woDone.
    const bool done = WatchWaiter(AWaiter, ATimeout,
                                  Loc::FormatBoth("Server.StillRunning", "still running in the IDE main thread after"),
                                  asksQuestion) ||
                      !AWaiter.HoldUntilSignaled({HoldIdeLockBeyondCall(), HoldCallRuleBeyondCall()});
    return done ? TWorkWait() : Unfinished(dialog);
}

TWorkWait WaitUnlessBlocked(IToolWaiter& AWaiter, TMilliseconds ATimeout)
{
    std::optional<TDialogInfo> dialog;
    const auto blocked = [&] { return (dialog = FindBlockingDialog()).has_value(); };
    // A false from Abandon counts as done too, so RunUnlessBlocked then fetches the result instead
    // of reporting a timeout.
    const bool done = WatchWaiter(AWaiter, ATimeout, {}, blocked) || !AWaiter.Abandon();
    return done ? TWorkWait() : Unfinished(dialog);
}

TMcpToolResult RunUnlessBlocked(TMcpToolFunc AWork, TMilliseconds ATimeout,
                                const std::function<TMcpToolResult(const TDialogInfo&)>& AOnDialog,
                                const std::function<TMcpToolResult()>& AOnTimeOut)
{
    const auto waiter = PostToolWork(std::move(AWork), {.Exclusive = true, .OnLateResult = LogLateResult});
    const auto wait = WaitUnlessBlocked(*waiter, ATimeout);
    if (wait.Outcome == woDone)
        return waiter->GetResult();
    return wait.Outcome == woDialog ? AOnDialog(wait.Dialog) : AOnTimeOut();
}

std::optional<TDialogInfo> DialogOpenedDuringCall(uint64_t ACallStartTick)
{
    auto dialog = FindBlockingDialog(static_cast<int64_t>(TickCount() - ACallStartTick) + ScanToleranceMs);
    // A window that only shows progress is dropped here, so the wait goes on behind it.
    if (dialog && (dialog->WorkWindow || SameText(dialog->WindowClass, ProgressFormClass)))
        return std::nullopt;
    return dialog;
}

TJson DialogQuestionJson(const TDialogInfo& ADialog, bool AOnlyEnabledButtons)
{
    auto buttons = TJson::Array();
    for (const auto& button : ADialog.Buttons)
        if (button.Enabled || !AOnlyEnabledButtons)
            buttons.Append(button.Caption);
    auto json = DialogHeadJson(ADialog);
    if (ADialog.MarkWithdrawn)
        json.Add("markWithdrawn", true);
    return json.Add("texts", TJson::ArrayOf(ADialog.Texts)).Add("buttons", buttons);
}

TMcpToolResult DialogWaitResult(const TDialogInfo& ADialog, std::string_view AProject)
{
    // Only enabled buttons are listed, because the text tells the agent to press one of them.
    return JsonErrorResultWith(
        Format(WindowErrors::AnswerToContinue.English, DescribeWaitingBuild(ADialog), ADialog.Handle),
        TJson::Object({{"dialogOpen", true},
                       {"dialog", DialogQuestionJson(ADialog, true)},
                       {"stillRunning", true},
                       {"project", AProject}}));
}

} // namespace Kelm::Mcp
