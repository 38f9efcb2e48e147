// ide_invoke_menu: triggers an entry of the IDE's main menu or of a control's context menu as a person's pick, after
// checking it, and reports what became of the command and the windows that it opened.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.BareErrors.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.Controls.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.MenuCall.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.MenuInvoke.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowWordings.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"

namespace Kelm::Mcp {

namespace {

// Triggers a menu command in two stages: a check on the main thread that finds and classifies the
// entry, then a posted job that gets the same selector while the calling thread waits. InvokeMenu
// reads the arguments and chooses the main-menu or the context-menu path. Both paths fill a
// TEntryCheck, compare the classes in it with those that the call allows, and post only if nothing
// was refused. The answer tells how far the job got and which windows appeared during the wait.
constexpr int DefaultWaitMs = 3000;
// Both limits are also written out as figures in the tool's description and in the help text of
// waitMs, so a change has to be made in all of these places.
constexpr int MaxWaitMs = 10000;

constexpr char Description[] =
    "Triggers an entry of a Delphi IDE menu as if a person clicked it: of the main menu, or of the context menu of a "
    "control in an IDE window. Name the entry with exactly one of action (e.g. \"ViewProjectManagerCommand\"), name "
    "(component name of the entry) or path (captions from the top, \"|\"-separated, as ide_get_menu takes it; a "
    "segment may also be the entry's name or verb, e.g. \"GitParent|GitPushParent|ProjectDirPush\"). Context menu: "
    "name the window like ide_capture_window (exactly one of hwnd, form, caption or target) and the control by its "
    "name or path from ide_get_controls (without control: the form itself); it is the menu ide_get_menu reads for the "
    "same window and control - in a Virtual Treeview such as the Project Manager the menu of the selected node. Name "
    "that node with item: it is selected first, as a right-click selects it (the same as ide_control_action "
    "select_item), and the selection stays. The menu is filled as when it opens, closed again, and the entry runs the "
    "way it runs after a person picked it. The command is handed to the IDE main thread and runs there; the call does "
    "not wait for it, so a command that opens a modal dialog does not block the call. Instead it waits up to waitMs "
    "(default 3000, at most 10000) for the command to return or for a new IDE window to appear, and reports "
    "\"started\", \"finished\", \"commandError\" and \"newWindows\" (hwnd, className, title, modal, windowClass) - read "
    "or capture such a window with ide_list_dialogs or ide_capture_window. A command triggered this way counts as the "
    "action of a person: a dialog it opens waits for one. Refused: an entry with a submenu, a hidden or disabled "
    "entry; a main menu entry while a dialog blocks the IDE; a context menu of a window below a modal dialog (the "
    "context menu of a control inside that dialog works); an entry ide_get_menu marks \"locked\" (a Project Manager "
    "entry without a verb or with a verb no rule covers); a command of class \"sessionCommands\", \"buildCommands\", "
    "\"vcsCommands\" or \"projectCommands\", and a context menu in a window of class \"ideFault\", \"workWindow\" or "
    "\"editorDesigner\", unless a person enabled that class on the MCP options page and the call names it in allow; "
    "and - always, also with the option - building, running or installing the Kelm host package (Kelm_IdeHost): "
    "through the main menu while it is the active project or the command applies to the whole group, in the Project "
    "Manager while it is selected, a \"from here\" command reaches it or a command on the group node applies to the "
    "whole group, and whenever several entries are selected there.";

struct TInvokeMenuArgs
{
    // Exactly one of action, name and path may be given; InvokeMenu counts them after trimming, so
    // a blank one counts as absent.
    TArg<std::string> Action{"action", "Name of the IDE action behind the entry, e.g. \"ViewProjectManagerCommand\" "
                                       "(see \"action\" in ide_get_menu)."};
    TArg<std::string> Name{"name", "Component name of the entry (see \"name\" in ide_get_menu)."};
    TArg<std::string> Path{"path", "Captions from the top, separated by \"|\", e.g. \"View|Project Manager\" "
                                   "(\"Ansicht|Projektverwaltung\" in a German IDE); a segment may also be a name or "
                                   "verb."};
    TArg<TStringArray> Allow{
        "allow",
        "Command classes this call may trigger although they need an option: \"sessionCommands\" (exit the IDE, close "
        "files, install or uninstall packages - they end or change the work of every client of this IDE), "
        "\"buildCommands\" (compile, build, clean, run, step - prefer project_compile and debug_run, which report the "
        "result), \"vcsCommands\" (the Git commands of the Project Manager: commit, pull, clean, push, revert - they "
        "change the repository, the working copy or the Git server), \"projectCommands\" (remove a file, remove a "
        "project from the group, rename in the Project Manager - prefer project_remove_file, "
        "project_remove_from_group and project_rename_file). Triggering such a command also needs the option on the "
        "MCP options page, which only a person can enable. Name a class only when the user asked for exactly this. "
        "Other commands need no allow. For a context menu in such a window also the window classes \"ideFault\", "
        "\"workWindow\" or \"editorDesigner\"."};
    TArg<int> WaitMs{"waitMs", "How long to wait for the command to return or a window to appear, in milliseconds "
                               "(default 3000, 0 to 10000)."};
    // Together with control this decides which menu is meant: IsContextMenuCall looks at both.
    TWindowSelectArgs Window;
    TArg<std::string> Control = MenuControlArg();
    // Goes with a context menu only; InvokeMenu refuses it for the main menu.
    TArg<std::string> Item = MenuItemArg();
};

/// What the main thread found before the command was posted.
struct TEntryCheck
{
    // Empty means that the check passed. The callers test this before they rely on the other
    // fields.
    std::string Error;
    // Held as JSON and not as a pointer, because a context menu is closed again before the check
    // returns. It stays unset if the entry was not found.
    std::optional<TJson> Entry;
    // Set on the context-menu path only.
    std::optional<TJson> Menu;
    // Both classes keep this start value if the check ends before it gets to classify, so they
    // mean something only when Error is empty.
    TIdeControlClass CommandClass = iccOther;
    TIdeControlClass ControlClass = iccOther;
};

/// The checks that the entry itself must pass, with its menu open.
void CheckEntry(TMenuItem& AEntry, TControl* AHolder, TEntryCheck& ACheck, const std::function<bool()>& ABlocked,
                const char* ABlockedText)
{
    // Described before any test, so that a refusal can still show which entry was meant.
    ACheck.Entry = MenuEntryJson(AEntry, 0);
    // The first reason that applies is the one reported. ABlocked is asked last, and only for an
    // entry that could otherwise run.
    if (AEntry.Count() > 0)
        ACheck.Error = "the entry opens a submenu - name one of its entries (see ide_get_menu)";
    else if (!AEntry.Visible() || !AEntry.Enabled())
        ACheck.Error = "the menu entry is hidden or disabled";
    else if (ABlocked())
        ACheck.Error = ABlockedText;
    if (!ACheck.Error.empty())
        return;
    const auto command = ClassifyMenuCommand(AEntry);
    // Noted here but not judged: whether the call allows this class is decided by the caller,
    // after the check has returned.
    ACheck.CommandClass = command.CommandClass;
    // A locked command keeps its own reason, and MenuCommandRefusal is asked only for the others.
    // If that gives an empty text, Error stays empty and the entry has passed.
    ACheck.Error = command.Locked.empty() ? MenuCommandRefusal(AEntry, AHolder) : command.Locked;
}

/// Main thread; what IDE code raises on the way becomes the check's error.
TEntryCheck Checked(const std::function<void(TEntryCheck&)>& ACheck)
{
    // Lives outside the try block, so what ACheck had filled in before an exception is kept. A
    // refusal can then still include the entry.
    TEntryCheck check;
    try {
        ACheck(check);
    } catch (const std::exception& AError) {
        check.Error = AError.what();
    }
    return check;
}

std::string ReportHint(bool AStarted, bool AFinished, const TWindowHandles& AWindows)
{
    // A new window outranks the state of the command: if the command has returned and left a
    // window open, the hint is about the window.
    if (!AWindows.empty())
        return NewWindowsHint(AWindows);
    // Has to come before the test of AStarted. With both true, the other order would call a
    // finished command still running.
    if (AFinished)
        return "The command returned.";
    if (AStarted)
        return "The command is still running and may show a window later - check ide_list_dialogs.";
    return "The IDE main thread has not run the command yet; it runs as soon as the main thread is free.";
}

void AddInvocationReport(TJson& AAnswer, const IPostedJob& AJob, const TWindowHandles& AWindows)
{
    // Finished is read before Started because the job moves on in another thread. If it starts and
    // ends between the two reads, the report says started but not finished, which is merely out of
    // date. The reverse order could report a command that finished without having started.
    const bool finished = AJob.Finished();
    const bool started = AJob.Started();
    AAnswer.Add("started", started).Add("finished", finished);
    if (const auto error = AJob.Error(); !error.empty())
        AAnswer.Add("commandError", error);
    AAnswer.Add("newWindows", NewWindowsToJson(AWindows)).Add("hint", ReportHint(started, finished, AWindows));
}

/// Posts the command and waits for it to return or for a window to appear.
std::pair<TRef<IPostedJob>, TWindowHandles> PostAndWait(const std::function<TRef<IPostedJob>()>& APost, int AWaitMs)
{
    // Taken before the post. A window that the command opens at once would otherwise already be in
    // the baseline and never count as new.
    const auto baseline = EnumIdeTopWindows();
    auto job = APost();
    // The wait ends early when the job has finished, so a quick command does not use up the whole
    // time.
    auto windows = WaitForNewWindows(baseline, TMilliseconds(AWaitMs), [&] { return job->Finished(); });
    // The job may be moved only now, since the lambda above reads it by reference during the wait.
    return {std::move(job), std::move(windows)};
}

TMcpToolResult InvokeMainMenu(const TMenuSelector& ASelector, const TIdeControlClasses& AAllowed, int AWaitMs)
{
    // Asked before the synchronous call below, which needs a main thread that takes calls.
    if (const auto reason = WhyMainThreadIsUnreachable())
        return JsonErrorResult(Format(IdeWindowErrors::MenuUnusable.English, *reason));
    const auto check = SyncToolOnMainThread([&] {
        return Checked([&](TEntryCheck& ACheck) {
            TMenuItem* entry = nullptr;
            // When the search fails, the reason goes straight into ACheck.Error and CheckEntry is
            // skipped. The null holder says that no control stands behind a main menu entry.
            if (FindMainMenuEntry(ASelector, entry, ACheck.Error))
                CheckEntry(*entry, nullptr, ACheck, ModalOrCaptureActive,
                           "a modal dialog or a mouse capture is active");
        });
    });
    // Adds the entry only if the check got as far as finding it.
    const auto refused = [&](std::string_view AText) {
        auto extra = TJson::Object();
        if (check.Entry)
            extra.Add("entry", *check.Entry);
        return JsonErrorResultWith(AText, extra);
    };
    if (!check.Error.empty())
        return refused(check.Error);
    // Comes after the test of Error, because the class is meaningful only once the entry has been
    // classified.
    if (const auto refusal = CheckIdeControl(check.CommandClass, AAllowed))
        return refused(*refusal);

    // The job gets the selector and not the entry found above, so it has to find the entry again
    // when it runs.
    const auto [job, windows] = PostAndWait([&] { return PostMenuInvocation(ASelector); }, AWaitMs);
    // An error without a start means that the command was never run, so the call is answered as a
    // refusal. An error after the start goes into commandError instead, and the answer still says
    // posted.
    if (const auto error = job->Error(); !job->Started() && !error.empty())
        return refused(error);
    auto answer = TJson::Object({{"posted", true}});
    if (check.Entry)
        answer.Add("entry", *check.Entry);
    AddInvocationReport(answer, *job, windows);
    return answer.Format();
}

TMcpToolResult InvokeContextMenu(const TInvokeMenuArgs& AArgs, const std::string& AControl, const std::string& AItem,
                                 const TMenuSelector& ASelector, const TIdeControlClasses& AAllowed, int AWaitMs)
{
    // The window is chosen once, and its handle serves the selection, the check and the post.
    const auto window = SelectIdeWindow(AArgs.Window);
    if (IsBelowModalDialog(window))
        return WindowErrorResult(IdeWindowErrors::DisabledForMenu.English, window);
    if (const auto reason = WhyMainThreadIsUnreachable())
        return WindowErrorResult(Format(IdeWindowErrors::ContextMenuUnusable.English, *reason), window);
    // The node has to be selected before the menu is opened, since the menu is that of the
    // selected node. If this fails, the call ends before the entry is looked for.
    if (!AItem.empty())
        if (const auto error = SelectItemAndWait(window, AControl, AItem, AAllowed))
            return WindowErrorResult(Format(IdeWindowErrors::ItemFailed.English, *error), window);

    const auto check = SyncToolOnMainThread([&] {
        return Checked([&](TEntryCheck& ACheck) {
            // The menu and the pointers found in it are used inside this lambda only; what is
            // needed later is copied into ACheck.
            TContextMenu menu;
            TControl* control = nullptr;
            TMenuItem* entry = nullptr;
            if (!FindContextMenuEntry(window.Handle, AControl, ASelector, menu, control, entry, ACheck.Error))
                return;
            // Closes the menu on each way out from here, the early return and an exception
            // included. Whatever reads the menu or its entry has to come before the end of this
            // lambda.
            const TScopeGuard close([&] { CloseContextMenu(menu); });
            // A person opens a control's context menu on the control.
            if (auto refusal = WhyNotShown(*control)) {
                ACheck.Error = std::move(*refusal);
                return;
            }
            // The class of the window around the control is judged separately from that of the
            // command, so each has a field of its own.
            ACheck.ControlClass = EffectiveControlClass(*control, WindowClassOf(*control, window));
            ACheck.Menu = ContextMenuJson(menu);
            // Only a mouse capture blocks here, while the main-menu path also stops at a modal
            // dialog: this control may lie in that very dialog.
            CheckEntry(*entry, menu.Holder, ACheck, Screen::MouseCaptured, "a mouse capture is active");
        });
    });
    // The selection is not undone when the entry is refused afterwards, so each such refusal has
    // to tell the caller that it has changed.
    const auto note = AItem.empty() ? std::string()
                                    : fmt::format(" Note: item has already selected \"{}\" for this check, and the "
                                                  "selection stays.",
                                                  AItem);
    auto description = TJson::Object();
    AddWindowJson(description, window);
    const auto refused = [&](const std::string& AText) {
        auto extra = TJson::Object();
        if (check.Entry)
            extra.Add("entry", *check.Entry);
        return JsonErrorResultWith(AText + note, extra.Add("window", description));
    };
    if (!check.Error.empty())
        return refused(check.Error);
    // Both classes have to pass, and that of the control comes first. An entry of a restricted
    // class in a window of another restricted class therefore needs both of them allowed.
    for (const auto tested : {check.ControlClass, check.CommandClass})
        if (const auto refusal = CheckIdeControl(tested, AAllowed))
            return refused(*refusal);

    // The class found by the check goes along with the job, next to the window, the control and
    // the selector.
    const auto [job, windows] = PostAndWait(
        [&] { return PostContextMenuInvocation(window.Handle, AControl, ASelector, check.CommandClass); }, AWaitMs);
    if (const auto error = job->Error(); !job->Started() && !error.empty())
        return refused(error);
    auto answer = TJson::Object({{"posted", true}, {"source", "contextMenu"}});
    if (!AControl.empty())
        answer.Add("control", AControl);
    if (!AItem.empty())
        answer.Add("item", AItem);
    // Both values are read without a test. An empty Error means that CheckEntry was reached, after
    // Menu was set, and it fills Entry first. This rests on FindContextMenuEntry leaving a reason
    // whenever it returns false.
    answer.Add("menu", *check.Menu).Add("entry", *check.Entry);
    answer.Add("windowClass", IdeControlClassName(check.ControlClass));
    AddInvocationReport(answer, *job, windows);
    return answer.Add("window", description).Format();
}

TMcpToolResult InvokeMenu(const TInvokeMenuArgs& AArgs)
{
    const auto action = Trim(ArgString(AArgs.Action));
    const auto name = Trim(ArgString(AArgs.Name));
    const auto path = Trim(ArgString(AArgs.Path));
    const auto control = Trim(ArgString(AArgs.Control));
    const auto item = Trim(ArgString(AArgs.Item));
    const int waitMs = ArgInt(AArgs.WaitMs, DefaultWaitMs, 0, MaxWaitMs);
    const auto allowed = ReadAllowArgument(AArgs.Allow);
    // The three tests add up as numbers: action and path together give 2 and none at all gives 0,
    // and both are refused.
    if (!action.empty() + !name.empty() + !path.empty() != 1)
        return JsonErrorResult(IdeWindowErrors::EntryOnce.English);
    // Just one of the three is filled by now, so the order of these tests sets no priority.
    const TMenuSelector selector = !action.empty() ? TMenuSelector{mskAction, action}
                                   : !name.empty() ? TMenuSelector{mskName, name}
                                                   : TMenuSelector{mskPath, path};
    if (IsContextMenuCall(control, AArgs.Window))
        return InvokeContextMenu(AArgs, control, item, selector, allowed, waitMs);
    // Refused instead of ignored, since the caller would otherwise believe that the node had been
    // selected.
    if (!item.empty())
        return JsonErrorResult(IdeWindowErrors::ItemWithoutControl.English);
    return InvokeMainMenu(selector, allowed, waitMs);
}

/// A main-menu call waits while a dialog blocks the IDE; a context menu may lie in that dialog.
bool NamesTheMainMenu()
{
    // The callback has no parameters, so it takes the arguments of the call now being dispatched.
    const auto& args = CurrentToolArgs<TInvokeMenuArgs>();
    return !IsContextMenuCall(ArgString(args.Control), args.Window);
}

} // namespace

void RegisterInvokeMenuTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, IdeWindowErrorText);
    ARegistry.Add({.Name = "ide_invoke_menu",
                   .Description = Description,
                   .Annotations = {.ReadOnly = false, .Destructive = true},
                   .ReturnType = mrtJson},
                  WithBareErrors(InvokeMenu),
                  {.ActsAsPerson = true, .RefuseIfDialogOpen = true, .RefuseIfDialogOpenWhen = NamesTheMainMenu});
}

} // namespace Kelm::Mcp
