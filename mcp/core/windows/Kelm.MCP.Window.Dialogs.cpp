/*
 * Takes a snapshot of a dialog from the window registry, decides whether it shows running work or
 * blocks the IDE, and posts clicks to its buttons. DialogInfoOf gathers the data on which the
 * listing, picking and clicking routines work. A snapshot can be outdated as soon as it is made,
 * so a click reads the dialog afresh and reports why it could not be posted. The modal handlers
 * wrap that click for the window observer: by returning false they have the window offered again
 * at the next scan, which is how they wait for a button.
 */
#include "mcp/core/windows/Kelm.MCP.Window.Dialogs.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "common/plugin/Kelm.Plugin.WorkWindow.h"
#include "mcp/core/windows/Kelm.MCP.Window.Observer.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wordings.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// Button captions and the text searched for both pass through here, so "&Yes" and "Yes" compare
// equal.
std::string WithoutAccelerators(std::string_view ACaption)
{
    return ReplaceAll(ACaption, "&", "");
}

TDialogButton DescribeButton(const TWindowInfo& AControl)
{
    // Only a push button can count as cancel and only the other kinds carry a check state, so a
    // lone check box never makes a dialog CancelOnly.
    const auto kind = AControl.Role == wrCheckBox ? dckCheckBox : AControl.Role == wrRadioButton ? dckRadio : dckButton;
    return {.Handle = AControl.Handle,
            .Caption = WithoutAccelerators(AControl.Title),
            .Enabled = AControl.Enabled,
            .IsDefault = AControl.IsDefault,
            .Kind = kind,
            .Checked = kind == dckButton ? 0 : AControl.Checked,
            .IsCancel = kind == dckButton && AControl.IsCancel};
}

bool IsCancellableProgress(const TDialogInfo& AInfo)
{
    return SameText(AInfo.WindowClass, ProgressFormClass) &&
           std::ranges::any_of(AInfo.Buttons, &TDialogButton::IsCancel);
}

std::string ListCaptions(const TDialogInfo& ADialog, std::string_view AQuote)
{
    TStringArray captions;
    for (const auto& button : ADialog.Buttons)
        captions.push_back(fmt::format("{0}{1}{0}", AQuote, button.Caption));
    return Join(captions, ", ");
}

/// A handler sees a window ten times a second, but should complain about it once. Copies share their memory.
class TOncePerWindow
{
public:
    bool IsNew(const TAppWindowInfo& AWindow) const { return std::exchange(*FLast, AWindow.Handle) != AWindow.Handle; }

private:
    // Shared because the observer copies a rule with its handler for each step; a plain member
    // would change in the copy and be forgotten.
    std::shared_ptr<TWindowHandle> FLast = std::make_shared<TWindowHandle>();
};

} // namespace

TDialogInfo DialogInfoOf(const TAppWindowInfo& AWindow)
{
    TDialogInfo info{AWindow};
    auto content = WindowRegistry::ReadContent(AWindow.Handle);
    info.Texts = std::move(content.Texts);
    std::ranges::transform(content.Buttons, std::back_inserter(info.Buttons), DescribeButton);

    // The window may have closed since AWindow was read; it then counts as not enabled.
    const auto window = WindowRegistry::Find(AWindow.Handle);
    info.Enabled = window && window->Enabled;
    info.Modal = IsModalWindow(AWindow.Handle);
    info.Marked = IsWorkWindow(AWindow.Handle);
    info.MarkWithdrawn = !info.Marked && IsWithdrawnWorkWindow(AWindow.Handle);
    info.CancelOnly = info.Buttons.size() == 1 && info.Buttons.front().IsCancel;
    info.OpenMs = WindowOpenMs(AWindow.Handle);
    // Needs the fields set above. A lone cancel button is the weakest sign, so it counts neither
    // after a withdrawn mark nor beyond the time limit: if that were 5000 ms, a dialog open for
    // 4999 ms would be work and at 5000 ms no longer.
    info.WorkWindow =
        info.Marked || IsCancellableProgress(info) ||
        (info.CancelOnly && !info.MarkWithdrawn && info.OpenMs < TimeLimits::Mcp::CancelOnlyWork.Value().count());
    return info;
}

std::optional<TDialogInfo> GetDialogInfo(TWindowHandle AWindow)
{
    const auto window = FindIdeWindow(AWindow);
    return window ? std::optional(DialogInfoOf(*window)) : std::nullopt;
}

std::string WorkWindowKind(const TDialogInfo& AInfo)
{
    if (AInfo.Marked)
        return "mark";
    if (IsCancellableProgress(AInfo))
        return "progress";
    // The mark and the progress form are ruled out by now, so only the lone cancel button can have
    // set WorkWindow.
    return AInfo.WorkWindow ? CancelOnlyButtonKind : "";
}

TJson DialogHeadJson(const TAppWindowInfo& AWindow)
{
    return TJson::Object({{"handle", AWindow.Handle}, {"class", AWindow.WindowClass}, {"title", AWindow.Title}});
}

std::vector<TDialogInfo> ListDialogs(bool AAll)
{
    std::vector<TDialogInfo> dialogs;
    // DialogInfoOf tests modality again, so a listed dialog can still have Modal false if the
    // state changed in between.
    for (const auto& window : EnumIdeWindows())
        if (!window.IsMain && (AAll || IsModalWindow(window.Handle)))
            dialogs.push_back(DialogInfoOf(window));
    return dialogs;
}

bool IsIdeBlocked()
{
    const auto main = WindowRegistry::Find(GetIdeMainWindow());
    return main && !main->Enabled;
}

std::optional<TDialogInfo> FindBlockingDialog(std::optional<int64_t> AMaxOpenMs)
{
    return IsIdeBlocked() ? PickBlockingDialog(ListDialogs(false), AMaxOpenMs) : std::nullopt;
}

std::optional<TDialogInfo> PickBlockingDialog(const std::vector<TDialogInfo>& ADialogs,
                                              std::optional<int64_t> AMaxOpenMs)
{
    // The list may have been made earlier by the caller, so the block is checked at this moment.
    if (!IsIdeBlocked())
        return std::nullopt;
    std::optional<TDialogInfo> picked;
    for (const auto& dialog : ADialogs) {
        const bool candidate = dialog.Modal && (!AMaxOpenMs || dialog.OpenMs <= *AMaxOpenMs);
        // The first candidate, which is the topmost in a list from ListDialogs, stands unless the
        // active modal window follows. Of A, B and C with C active, C is picked, but A if C is
        // older than the limit.
        if (candidate && (!picked || dialog.Handle == WindowRegistry::ActiveModalWindow()))
            picked = dialog;
    }
    return picked;
}

// The result points into ADialog and is valid only while its button list lives unchanged. Blanks
// around the caption do not matter: " &ok " finds "OK".
const TDialogButton* FindDialogButton(const TDialogInfo& ADialog, std::string_view ACaption)
{
    const auto wanted = WithoutAccelerators(TrimView(ACaption));
    for (const auto& button : ADialog.Buttons)
        if (UnicodeSameText(button.Caption, wanted))
            return &button;
    return nullptr;
}

std::optional<std::string> ClickDialogButton(TWindowHandle AWindow, std::string_view ACaption)
{
    if (const auto dialog = GetDialogInfo(AWindow)) {
        const TDialogButton* button = FindDialogButton(*dialog, ACaption);
        if (!button)
            return Format(WindowErrors::NoButton.English, ACaption,
                          dialog->Buttons.empty() ? std::string(WindowErrors::NoButtons.English)
                                                  : ListCaptions(*dialog, "\""));
        if (WindowRegistry::IsReservedForPerson(button->Handle))
            return Format(WindowErrors::PersonOnly.English, button->Caption);
        if (!button->Enabled)
            return Format(WindowErrors::ButtonDisabled.English, button->Caption);
        // A click that cannot be posted ends in the handle errors below, as an unknown window
        // does.
        if (WindowRegistry::PostClick(button->Handle))
            return std::nullopt;
    }
    if (IsWindowOfOtherProcess(AWindow))
        return Format(WindowErrors::ForeignHandle.English, AWindow);
    return Format(WindowErrors::NoSuchHandle.English, AWindow);
}

TModalHandler ModalHandlers::ClickButton(std::string AWindowClass, std::string AButtonCaption)
{
    return [windowClass = std::move(AWindowClass), caption = std::move(AButtonCaption),
            noted = TOncePerWindow()](const TAppWindowInfo& AWindow) {
        if (!windowClass.empty() && !SameText(AWindow.WindowClass, windowClass))
            return false;
        const auto error = ClickDialogButton(AWindow.Handle, caption);
        if (!error)
            PluginLogInfo(Loc::FormatBoth("Observer.Clicked", R"(WindowObserver: clicked "%s" in %s.)", caption,
                                          AWindow.Label()));
        else if (noted.IsNew(AWindow))
            PluginLogInfo(Loc::FormatBoth("Observer.Waiting", "WindowObserver: waiting in %s - %s.", AWindow.Label(),
                                          Loc::ReadBack(WindowErrors::All, *error)));
        // After a failed click the window stays on offer, so a button that is still disabled gets
        // pressed in the first scan that finds it enabled.
        return !error;
    };
}

TModalHandler ModalHandlers::ContinueDebuggerException()
{
    return [noted = TOncePerWindow()](const TAppWindowInfo& AWindow) {
        if (!SameText(AWindow.WindowClass, DebuggerExceptionClass))
            return false;
        // Read before the click, which may close the dialog and take its message along.
        const auto dialog = DialogInfoOf(AWindow);
        const auto message = Join(dialog.Texts, " ");
        for (const char* caption : {"Fortsetzen", "Continue"}) {
            if (const auto error = ClickDialogButton(AWindow.Handle, caption); !error) {
                PluginLogWarning(Loc::FormatBoth("Observer.Continued",
                                                 "WindowObserver: debugger exception auto-continued. %s", message));
                return true;
            }
        }
        if (noted.IsNew(AWindow))
            PluginLogWarning(Loc::FormatBoth("Observer.NoContinue",
                                             "WindowObserver: debugger exception dialog is open, but none of the known "
                                             "continue captions matched. Available: %s. Message: %s",
                                             ListCaptions(dialog, ""), message));
        return false;
    };
}

TToolDispatch BuildingToolDispatch()
{
    // While the form has no enabled "OK", each try fails without effect, so the handler can be in
    // force for the whole build.
    return {.RefuseIfDialogOpen = true, .ModalHandler = ModalHandlers::ClickButton(ProgressFormClass, "OK")};
}

} // namespace Kelm::Mcp
