/*
 * Lists, shows and closes the windows of the IDE itself, with one tool for each. Showing and
 * closing go the same way: they find the window, refuse it if it can't be operated now, act, and
 * then look the handle up again to report what really happened. Showing does its work in a
 * synchronous call on the main thread, while closing only posts a request and watches from the
 * calling thread. IdeWindowToJson builds the rows of the list and can be used from other files
 * too.
 */
#include "mcp/tools/ide/Kelm.MCP.Tool.IDEWindows.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.Controls.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowSelect.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowWordings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/core/ClassInfo.h"

namespace Kelm::Mcp {

namespace {

constexpr int DefaultCloseWaitMs = 2000;
// Both limits flow into the help text of waitMs by themselves, but the default is also written out
// in CloseDescription and has to be changed there by hand.
constexpr int MaxCloseWaitMs = 10000;

constexpr char ListDescription[] =
    "Lists the windows of the Delphi IDE: every visible top-level window of the IDE process (main window, dialogs, "
    "floating tool windows) and, when the IDE main thread accepts a call, the VCL forms including docked ones - a form "
    "docked in an inactive tab is listed too, with visible=false. Changes nothing. Each entry carries hwnd, className, "
    "title, rect (the visible bounds in screen pixels - for a top-level window without its invisible resize border; "
    "see \"coordinates\"), visible (really shown on screen), topLevel, isMain, minimized, cloaked (hidden by Windows, "
    "e.g. on another virtual desktop), modal and windowClass, the kind of window: \"other\"; \"debuggerException\" "
    "(the debugger's exception notification); \"ideFault\" (an error dialog of the IDE itself: access violation in a "
    "module, internal error - it belongs to the user, report it and do not answer it); \"workWindow\" (running work "
    "such as the compiler progress dialog; its button cancels that work, do not click it); \"editorDesigner\" (code "
    "editor and form designer - use the editor_*/designer_* tools for them). With VCL details also name, formVisible, "
    "docked and dockSite (the form it is docked in). \"covered\"/\"coveredBy\" name the windows of any process that "
    "lie above a visible window and overlap it. The list is read via Win32 and also works while a modal dialog blocks "
    "the IDE; the VCL details are then included only for a VCL dialog - otherwise \"vclDetails\" is false and "
    "\"vclReason\" says why. all=true also lists hidden forms.";

constexpr char ShowDescription[] =
    "Brings a window of the Delphi IDE itself to the front within the IDE, so it can be captured or operated: a docked "
    "form in a tab that is not in front gets its tab selected in the tab strip of its dock site, the way a click on "
    "the tab does it (a closed one is opened first with ForceShow of the dockable form); the other tabs and the layout "
    "stay as they are. A hidden VCL form of the IDE is shown. Name the window like ide_capture_window - a docked form "
    "in a hidden tab is found by form or caption (ide_list_open_windows lists it with \"visible\": false). The answer "
    "names what was done (\"method\": forceShow or show; \"tabSelected\" for a docked form) and whether the window was "
    "visible before (\"wasVisible\"). Does not restore a minimized IDE and does not activate the IDE over other "
    "programs; \"foregroundChanged\" reports whether the foreground window changed anyway. Refused while a modal "
    "dialog is open above the window.";

constexpr char CloseDescription[] =
    "Closes a window of the Delphi IDE itself as its close button would (WM_CLOSE): a dialog closes as with Cancel, a "
    "docked or floating tool window closes or hides. Name the window like ide_capture_window. The call waits up to "
    "waitMs (default 2000) and reports \"closed\" (the window is gone), \"hidden\" (it still exists but is not shown, "
    "as a dockable form) or \"open\" (it may ask first - see \"newWindows\" and ide_list_dialogs). Dialogs opened only "
    "to look at are closed this way, or with Cancel or Close in ide_click_dialog - never with OK, unless the task is a "
    "setting. Refused: a window of class \"ideFault\", \"workWindow\" or \"editorDesigner\" unless a person enabled "
    "that class on the MCP options page and the call names it in allow; the IDE main window (closing it ends the IDE) "
    "likewise as \"sessionCommands\"; a window below a modal dialog.";

struct TListArgs
{
    TArg<bool> All{"all",
                   "Also list hidden VCL forms. Default: false - visible windows and forms docked in an inactive tab."};
};

struct TCloseArgs
{
    TWindowSelectArgs Window;
    TArg<TStringArray> Allow = AllowArg("Closing the IDE main window ends the IDE and counts as \"sessionCommands\".");
    TArg<int> WaitMs{"waitMs", fmt::format("How long to wait for the window to close, in milliseconds (default {}, 0 "
                                           "to {}).",
                                           DefaultCloseWaitMs, MaxCloseWaitMs)};
};

TMcpToolResult ListOpenWindows(const TListArgs& AArgs)
{
    const auto list = ListIdeWindows(ArgBool(AArgs.All));
    // DetailsMissing holds the reason why the VCL details are absent, so vclDetails is true when
    // there is none, and vclReason is added only when there is one.
    auto answer = TJson::Object({{"windows", TJson::ArrayOf(list.Windows, IdeWindowToJson)},
                                 {"count", list.Windows.size()},
                                 {"vclDetails", !list.DetailsMissing}});
    if (list.DetailsMissing)
        answer.Add("vclReason", *list.DetailsMissing);
    return answer.Add("coordinates", CoordinateSpaceText()).Format();
}

// Asks the root window, because a docked form lies inside another window and it is that one which
// gets minimized. A root that can't be found counts as not minimized.
bool IsRootMinimized(const TIdeWindow& AWindow)
{
    const auto root = WindowRegistry::FindRoot(AWindow.Handle);
    return root && root->Minimized;
}

// Looks the handle up afresh, because a TIdeWindow keeps the state from the time it was read. A
// window that is gone counts as not showing.
bool IsShowing(TWindowHandle AWindow)
{
    const auto window = WindowRegistry::Find(AWindow);
    return window && window->Visible;
}

struct TShowOutcome
{
    // Stays unset if neither ForceShow nor Show was called, as for a window that was already
    // visible.
    std::optional<std::string> Method;
    // When set, ShowWindow answers with this error and leaves the other fields aside.
    std::optional<std::string> Error;
    /// Set for a dockable form only.
    std::optional<bool> TabSelected;
    bool ForegroundChanged = false;
};

/// Main thread. Only a form of ours can be shown; any other window that shows is left as it is. A dockable form comes
/// forward its own way, found by name as add-ons find it, which opens its pane, and its tab is chosen in the tab
/// strip of its dock site as a click on it would.
TShowOutcome ShowOnMainThread(TWindowHandle AWindow, bool AWasVisible)
{
    TShowOutcome outcome;
    // Noted before anything is shown, as it is compared at the end. It is the active form of
    // Screen, so a change between two forms of the IDE counts as well.
    const TForm* foreground = Screen::ActiveForm();
    // Null both for a window without a control of ours and for a control that is no form. If such
    // a window is visible, none of the branches below applies and nothing is done to it.
    auto* form = dynamic_cast<TForm*>(FindControl(AWindow));
    if (!form && !AWasVisible)
        outcome.Error = "The window is no VCL form of the IDE; only such forms can be shown.";
    else if (form && form->InheritsFrom("TDockableForm")) {
        // The method is found by name at run time, so no type that declares it is needed here. It
        // is called with an empty argument list and therefore used only if it takes no parameters.
        const auto* forceShow = form->ClassInfo().FindMethod("ForceShow");
        if (!AWasVisible && forceShow && forceShow->Parameters.empty()) {
            forceShow->Invoke(*form, {});
            outcome.Method = "forceShow";
        }
        // Comes after ForceShow, which may first have to open the pane. It also runs for a form
        // that was visible already, and its result is reported either way.
        outcome.TabSelected = SelectDockedFormTab(*form);
    } else if (form && !AWasVisible) {
        form->Show();
        outcome.Method = "show";
    }
    outcome.ForegroundChanged = Screen::ActiveForm() != foreground;
    return outcome;
}

TMcpToolResult ShowWindow(const TWindowSelectArgs& AArgs)
{
    const auto window = SelectIdeWindow(AArgs);
    // Tested first, since this tool does not restore a minimized window and a form inside one
    // could not come into view.
    if (IsRootMinimized(window))
        return WindowErrorResult(IdeWindowErrors::Minimized.English, window);
    // Kept from before the action, both to decide how the form is shown and for the answer.
    const bool wasVisible = window.Visible;
    if (IsBelowModalDialog(window))
        return WindowErrorResult(IdeWindowErrors::Disabled.English, window);
    // The work below is a synchronous call, so it is tried only if the main thread can take one.
    if (const auto reason = WhyMainThreadIsUnreachable())
        return WindowErrorResult(Format(IdeWindowErrors::CannotShow.English, *reason), window);

    const auto outcome = SyncToolOnMainThread([&] { return ShowOnMainThread(window.Handle, wasVisible); });
    if (outcome.Error)
        return WindowErrorResult(*outcome.Error, window);
    // Measured anew instead of concluded from the outcome, because a call to show a form can
    // return without the form being visible. The answer is then shown=false with a hint, not an
    // error.
    const bool shown = IsShowing(window.Handle);
    auto answer = TJson::Object({{"shown", shown}, {"wasVisible", wasVisible}});
    // Method and tabSelected appear only if they apply: a plain form shown by Show has a method
    // but no tabSelected.
    if (outcome.Method)
        answer.Add("method", *outcome.Method);
    if (outcome.TabSelected)
        answer.Add("tabSelected", *outcome.TabSelected);
    answer.Add("foregroundChanged", outcome.ForegroundChanged);
    if (!shown)
        answer.Add("hint", "The form did not become visible.");
    AddWindowJson(answer, window);
    return answer.Format();
}

std::string CloseHint(const TWindowHandles& AAppeared, bool AExists, bool AOpen)
{
    if (!AAppeared.empty())
        return NewWindowsHint(AAppeared);
    // An open window also exists, so this has to be tested before AExists. In the other order a
    // window that is still open would be called hidden.
    if (AOpen)
        return "The window is still open: it may ask a question first or ignore the request - check ide_list_dialogs.";
    if (AExists)
        return "The window is hidden; a dockable form keeps existing and can be shown again (ide_show_window).";
    return "The window closed.";
}

TMcpToolResult CloseWindow(const TCloseArgs& AArgs)
{
    const int waitMs = ArgInt(AArgs.WaitMs, DefaultCloseWaitMs, 0, MaxCloseWaitMs);
    const auto allowed = ReadAllowArgument(AArgs.Allow);
    const auto window = SelectIdeWindow(AArgs.Window);
    // The class that counts for closing can differ from the window's own: the IDE main window is
    // judged as "sessionCommands", because closing it ends the IDE.
    const auto checkedAs = OperatedWindowClass(window);
    if (const auto refusal = CheckIdeControl(checkedAs, allowed))
        return WindowErrorResult(*refusal, window);
    if (IsBelowModalDialog(window))
        return WindowErrorResult(IdeWindowErrors::Disabled.English, window);

    // Taken before the close request, so that a question which the window asks at once counts as a
    // new window.
    const auto baseline = EnumIdeTopWindows();
    // The request is posted and not sent, so this thread goes on even if the window answers by
    // opening a dialog and waiting in it. Success here means only that the request was queued.
    if (!WindowRegistry::PostClose(window.Handle))
        return WindowErrorResult(IdeWindowErrors::ClosePostFailed.English, window);
    // Ends as soon as the window no longer shows, be it closed or hidden, and otherwise when a new
    // window appears or the time is up.
    const auto appeared = WaitForNewWindows(baseline, TMilliseconds(waitMs), [&] { return !IsShowing(window.Handle); });
    // Together with the next line this makes exactly one of the three results true: a missing
    // window is closed, an existing one that does not show is hidden, and one that still shows is
    // open.
    const bool exists = WindowRegistry::IsWindow(window.Handle);
    const bool open = exists && IsShowing(window.Handle);

    auto answer = TJson::Object({{"posted", true},
                                 {"closed", !exists},
                                 {"hidden", exists && !open},
                                 {"open", open},
                                 {"newWindows", NewWindowsToJson(appeared)},
                                 {"hint", CloseHint(appeared, exists, open)}});
    AddWindowJson(answer, window);
    // Added only when the two classes differ, so that the caller can see which class was needed in
    // allow.
    if (checkedAs != window.ControlClass)
        answer.Add("checkedAs", IdeControlClassName(checkedAs));
    return answer.Format();
}

} // namespace

TJson IdeWindowToJson(const TIdeWindow& AWindow)
{
    // Unset for a window without VCL details. The fields name, formVisible, docked and dockSite
    // are then missing, which is not the same as empty or false.
    const auto& form = AWindow.Form;
    auto json = TJson::Object({{"hwnd", AWindow.Handle}, {"className", AWindow.WindowClass}, {"title", AWindow.Title}});
    if (form)
        json.Add("name", form->Name);
    json.Add("rect", RectJson(AWindow.BoundsRect())).Add("visible", AWindow.Visible);
    if (form)
        json.Add("formVisible", form->FormVisible);
    json.Add("topLevel", AWindow.TopLevel);
    // Written only when true; a row without the field is not the main window.
    if (AWindow.IsMain)
        json.Add("isMain", true);
    if (form) {
        json.Add("docked", form->Docked);
        // A docked form whose site has no known name is reported as docked without a dockSite.
        if (form->Docked && !form->DockSite.empty())
            json.Add("dockSite", form->DockSite);
    }
    json.Add("minimized", AWindow.Minimized)
        .Add("cloaked", AWindow.Cloaked)
        .Add("modal", AWindow.Modal)
        .Add("windowClass", IdeControlClassName(AWindow.ControlClass));
    // Being covered makes sense only for a window that is really on screen. For any other the
    // field is left out, while covered=false says that no window lies above it.
    if (AWindow.Visible && !AWindow.Minimized && !AWindow.Cloaked) {
        json.Add("covered", !AWindow.CoveredBy.empty());
        if (!AWindow.CoveredBy.empty())
            json.Add("coveredBy", CoversToJson(AWindow.CoveredBy));
    }
    return json;
}

void RegisterWindowTools(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, IdeWindowErrorText);
    ARegistry.Add({.Name = "ide_list_open_windows",
                   .Description = ListDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  ListOpenWindows);
    // Marked idempotent, as a second call finds the form visible and does not call ForceShow or
    // Show again.
    ARegistry.Add({.Name = "ide_show_window",
                   .Description = ShowDescription,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  ShowWindow);
    // The only one of the three that is marked destructive and acts as a person, since a closed
    // window may be gone for good.
    ARegistry.Add({.Name = "ide_close_window",
                   .Description = CloseDescription,
                   .Annotations = {.Destructive = true},
                   .ReturnType = mrtJson},
                  CloseWindow, {.ActsAsPerson = true});
}

} // namespace Kelm::Mcp
