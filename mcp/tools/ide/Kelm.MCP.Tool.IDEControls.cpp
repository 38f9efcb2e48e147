// ide_get_controls and ide_control_action: the controls of the IDE's own windows, read and operated as a person could.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/app/Kelm.MCP.App.UIA.h"
#include "mcp/tools/app/Kelm.MCP.App.UiaWordings.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.ControlWordings.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.Controls.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.TreePaths.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowSelect.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowWordings.h"
#include "platform/ui/Control.h"

namespace Kelm::Mcp {

namespace {

// Reads a window's controls as a tree and operates single controls, each in one of two ways.
// GetControls and ControlAction check the arguments, select the window and then choose: VCL forms
// are searched on the main thread, other windows go through TAppUIA from the calling thread.
// Reading can fall back from the first way to the second, while an action follows the kind of name
// it was given. A VCL action is checked synchronously, posted as a job, waited for and then read
// back; handles and names travel between these steps, control pointers do not.
constexpr int DefaultDepth = 8;
constexpr int MaxDepth = 30;
constexpr int DefaultNodes = 400;
constexpr int MaxNodes = 3000;
// A wait of 0 is allowed as well: the call then does not wait for the action and reports what has
// happened so far.
constexpr int DefaultWaitMs = 2000;
constexpr int MaxWaitMs = 10000;

constexpr char GetDescription[] =
    "Reads the controls of a window of the Delphi IDE itself (a dialog, a docked or floating tool window, an options "
    "page) as a tree: for each control its name from the DFM, its path (owner names joined by \".\" for controls of "
    "frames and docked forms), class, text or caption, visible/showing, enabled and screen rect, and by kind the check "
    "state, the tabs with the active page, or the list entries with the selection. A tree (also the IDE's Virtual "
    "Treeview trees such as the Project Manager, the page tree of the Options dialog or Messages) lists its visible "
    "nodes (at most 50) with \"path\" (node texts joined by \"|\", \"#n\" for a level without text), level, "
    "hasChildren/expanded and selected, plus \"selectedPath\"; \"hasText\": false marks a tree that gives no node "
    "text. A password field shows \"masked\": true and never its text. Name the window like ide_capture_window "
    "(exactly one of hwnd, form, caption or target); \"control\" narrows the tree to one control and its children. "
    "\"source\": \"vcl\" reads the IDE's own VCL forms in the main thread; a window without such a form (a Win32 "
    "dialog, a form of a module with its own VCL, own drawing) is read through UI Automation (\"uia\": element names "
    "and automationIds instead of DFM names, with a time limit). \"auto\" (default) picks the way, and the answer says "
    "which one it took. Read-only. Use the names with ide_control_action.";

constexpr char ActionDescription[] =
    "Operates a control in a window of the Delphi IDE itself, as a person would with the mouse: \"click\" (a button or "
    "any control), \"check\" (a check box or radio button; value \"true\" (default) or \"false\"), \"set_text\" (an "
    "edit field; value is the text - never a password field), \"select_tab\" (a page control, tab control or tab set; "
    "value is the name, caption or index of the tab - or name a tab sheet itself), \"select_item\" (a list box, combo "
    "box, list view or tree view; value is the text or index of the entry), \"double_click\" (an entry of a list box, "
    "list view or tree view, given like for select_item; without value the control itself - opens a unit from the "
    "Project Manager, jumps to the source of a message, expands a node; only for controls of the IDE's own VCL forms, "
    "named with control). double_click, and select_item in a Virtual Treeview, post the mouse messages to the control "
    "at the place of the entry after making it visible; the mouse pointer does not move, and the call waits until the "
    "control has processed them. In a list box double_click selects the entry and reports the double-click the way "
    "the list box does, without mouse messages. If posted mouse messages leave a drag open (a control that drags its "
    "entries), the drag is cancelled and \"actionError\" says so. Trees include the IDE's own Virtual Treeview trees "
    "(Project Manager, the page tree of the Options dialog, Messages): name a node by its path, the node texts of each "
    "level joined by \"|\" (e.g. \"Kelm|Inkseal\"), \"#n\" for the n-th node of a level (needed in trees without text "
    "such as Messages, e.g. \"#0|#2\"); a value without \"|\" means the first node with that text. Collapsed parents "
    "are expanded and the node is clicked like with the mouse - except the node that already has the focus: a click "
    "on it would start renaming it, so the tree only narrows its selection to it; \"state\" lists the visible nodes "
    "with their paths and \"selectedPath\", and \"actionError\" says so if the tree did not select the node. Name the "
    "window like ide_capture_window, then the control with exactly one of: control (its name from the DFM or its "
    "path, see ide_get_controls; for the IDE's own VCL forms), automationId or element (the UI Automation id or name, "
    "for windows without such a form). The control gets the focus first, so the previous control's OnExit runs. The "
    "action is handed to the IDE main thread and runs there, so a dialog it opens does not block the call; the call "
    "waits up to waitMs (default 2000) for the action to finish or a new window to appear and reports \"started\", "
    "\"finished\", \"actionError\", the control's \"state\" afterwards and \"newWindows\". \"finished\" means the same "
    "for every action: the action and the mouse messages it posted have been processed and their handlers have "
    "returned - while a modal dialog it opened is waiting, it is false. A dialog it opens counts as opened by a "
    "person. Refused: a control that is hidden, disabled or of the wrong kind; a window below a modal dialog (a person "
    "could not reach it either); a window of class \"ideFault\", \"workWindow\" or \"editorDesigner\" (the code "
    "editor and the form designer - use the editor_* and designer_* tools) unless a person enabled that class on the "
    "MCP options page and the call names it in allow. Dialogs opened only to look at are closed with Cancel or Close "
    "(ide_close_window, ide_click_dialog), never with OK, unless the task is a setting.";

struct TGetArgs
{
    TWindowSelectArgs Window;
    TArg<std::string> Control{"control",
                              "Name (from the DFM) or path of a control: the tree starts there. Only for VCL forms."};
    TArg<int> Depth{"depth", fmt::format("How many levels below the start come along (default {}, at most {}).",
                                         DefaultDepth, MaxDepth)};
    // The member hides the constant of the same name inside this struct, so the text names the
    // constant with its full scope; a plain MaxNodes there would mean this argument.
    TArg<int> MaxNodes{"maxNodes", fmt::format("Most controls in the answer (default {}, at most {}); \"truncated\" "
                                               "marks a cut tree.",
                                               DefaultNodes, ::Kelm::Mcp::MaxNodes)};
    TArg<std::string> Source{"source", R"("auto" (default), "vcl" or "uia".)", Optional, {"auto", "vcl", "uia"}};
};

struct TActionArgs
{
    TWindowSelectArgs Window;
    // Control, AutomationId and Element exclude each other, and ControlAction insists on exactly
    // one. Control leads to the VCL way, the other two to UI Automation.
    TArg<std::string> Control{
        "control",
        "Name of the control from the DFM, or its path (owner names joined by \".\", see ide_get_controls)."};
    TArg<std::string> AutomationId{"automationId",
                                   "UI Automation id of the element (windows without a VCL form of the IDE)."};
    TArg<std::string> Element{
        "element", "UI Automation name of the element, case-insensitive (windows without a VCL form of the IDE)."};
    TArg<std::string> Action{"action",
                             "click, check, set_text, select_tab, select_item or double_click.",
                             Required,
                             {"click", "check", "set_text", "select_tab", "select_item", "double_click"}};
    TArg<std::string> Value{
        "value", "check: \"true\" (default) or \"false\"; set_text: the text; select_tab: name, caption or index of "
                 "the tab; select_item and double_click: text or index of the entry, in a tree the path of the node "
                 "(levels joined by \"|\", \"#n\" for the n-th node of a level); double_click without value: the "
                 "control itself."};
    TArg<TStringArray> Allow = AllowArg();
    TArg<int> WaitMs{"waitMs", fmt::format("How long to wait for the action to finish or a window to appear, in "
                                           "milliseconds (default {}, 0 to {}).",
                                           DefaultWaitMs, MaxWaitMs)};
};

/// The answer of both ways of reading.
TMcpToolResult ControlsAnswer(std::string_view ASource, const TIdeWindow& AWindow, const std::string& ANote,
                              const TJson& ATree)
{
    // Built as an object of its own, so that what AddWindowJson writes stays under "window" and
    // does not mix with the members of the answer.
    auto description = TJson::Object();
    AddWindowJson(description, AWindow);
    auto answer = TJson::Object({{"source", ASource}, {"window", std::move(description)}});
    if (!ANote.empty())
        answer.Add("note", ANote);
    return answer.Add("coordinates", CoordinateSpaceText()).Add("tree", ATree).Format();
}

/// The bus's requests are answered by the window's thread, so one that hangs would hold every request for its time.
std::optional<TMcpToolResult> UnresponsiveRefusal(const TIdeWindow& AWindow, bool AReading)
{
    // The root window is asked, also for a docked one. A result without a value means that the
    // caller may go on; AReading changes only the wording of the refusal.
    const auto limit = TimeLimits::Mcp::IdeResponse.Value();
    if (WindowRegistry::Responds(WindowRegistry::RootOf(AWindow.Handle), limit))
        return std::nullopt;
    return WindowErrorResult(AReading ? Format(IdeWindowErrors::ThreadSilentToRead.English, limit.count())
                                      : Format(IdeWindowErrors::ThreadSilent.English, limit.count()),
                             AWindow);
}

/// On the worker thread: the window's elements as the accessibility bus has them from the IDE's own main thread.
TMcpToolResult UiaControls(const TIdeWindow& AWindow, int ADepth, int AMaxNodes, const std::string& ANote)
{
    if (const auto refusal = UnresponsiveRefusal(AWindow, true))
        return *refusal;
    const auto tree = TAppUIA::GetIdeUiTree(AWindow.Handle, ADepth, AMaxNodes,
                                            int(TimeLimits::Mcp::IdeAccessibleRequest.Value().count()));
    // GetIdeUiTree reports a failure inside its JSON, so this member has to be looked for before
    // the tree goes into an answer.
    if (tree.Has("error"))
        return WindowErrorResult(tree["error"].AsString(), AWindow);
    return ControlsAnswer("uia", AWindow, ANote, tree);
}

// What the main thread hands back to the worker: no VCL form, a Tree, or an Error from the search
// by name. It holds JSON and no controls, because those belong to the main thread and may be gone
// once the lambda has returned.
struct TControlRead
{
    std::optional<TJson> Tree;
    std::string Error;
    bool IsVclForm = true;
};

TMcpToolResult GetControls(const TGetArgs& AArgs)
{
    const auto selector = Trim(ArgString(AArgs.Control));
    // A depth of 0 is allowed and leaves just the start of the tree, whereas the node limit below
    // begins at 1.
    const int depth = ArgInt(AArgs.Depth, DefaultDepth, 0, MaxDepth);
    const int maxNodes = ArgInt(AArgs.MaxNodes, DefaultNodes, 1, MaxNodes);
    const auto source = LowerCase(Trim(ArgString(AArgs.Source)));
    const auto window = SelectIdeWindow(AArgs.Window);
    // The names from the DFM mean nothing to UI Automation, so a control given here is refused
    // instead of being silently ignored.
    if (source == "uia")
        return selector.empty() ? UiaControls(window, depth, maxNodes, "")
                                : WindowErrorResult(IdeWindowErrors::ControlNotForUia.English, window);
    // Asked before the synchronous hand-over, which might otherwise not return. Only "auto"
    // without a control may switch to UI Automation; with "vcl" or a control name the switch would
    // answer something other than what was asked, so that is an error.
    if (const auto reason = WhyMainThreadIsUnreachable())
        return source == "vcl" || !selector.empty()
                   ? WindowErrorResult(Format(IdeWindowErrors::VclUnreadable.English, *reason), window)
                   : UiaControls(window, depth, maxNodes, "read through UI Automation, because " + *reason);

    // Capturing by reference holds because the call returns only after the lambda has delivered
    // its result.
    const auto read = SyncToolOnMainThread([&] {
        TControlRead result;
        auto* windowControl = FindControl(window.Handle);
        if (!windowControl) {
            result.IsVclForm = false;
            return result;
        }
        TControl* start = windowControl;
        // A failed search gives null and the reason in Error. Tree then stays unset, which is how
        // the code after the hand-over recognises the failure.
        if (!selector.empty())
            start = FindControlByName(*windowControl, selector, result.Error);
        if (start)
            result.Tree = ControlsTreeJson(*windowControl, *start, depth, maxNodes);
        return result;
    });
    // The same choice as for an unreachable main thread, made here because only the main thread
    // could tell that no VCL control stands behind the handle.
    if (!read.IsVclForm)
        return source == "vcl" || !selector.empty()
                   ? WindowErrorResult(IdeWindowErrors::NoVclFormToRead.English, window)
                   : UiaControls(window, depth, maxNodes,
                                 "read through UI Automation, because the window is no VCL form of the IDE");
    if (!read.Tree)
        return WindowErrorResult(read.Error, window);
    return ControlsAnswer("vcl", window, "", *read.Tree);
}

/// What the main thread found before the action was posted.
struct TActionCheck
{
    // Stays false until FindControl has found the window, so an early return reads as "no VCL
    // form"; TControlRead starts from the opposite value.
    bool IsVclForm = false;
    std::string Error;
    TIdeControlClass EffectiveClass = iccOther;
    // Filled only for select_item on a tree. Left empty, it switches off the comparison of paths
    // after the action.
    std::string ExpectedPath;
};

// Stops at the first obstacle: no form, no such control, or an action the control does not take.
// The class is set before the last of these tests, but VclAction reports Error ahead of a refusal
// by class.
TActionCheck CheckOnMainThread(const TIdeWindow& AWindow, const std::string& ASelector, TControlActionKind AKind,
                               const std::string& AValue)
{
    TActionCheck check;
    auto* windowControl = FindControl(AWindow.Handle);
    if (!windowControl)
        return check;
    check.IsVclForm = true;
    auto* control = FindControlByName(*windowControl, ASelector, check.Error);
    if (!control)
        return check;
    check.EffectiveClass = EffectiveControlClass(*control, WindowClassOf(*control, AWindow));
    // The path is resolved before the action runs, so that a value such as "Inkseal" can
    // afterwards be compared as a full path like "Kelm|Inkseal".
    if (const auto refusal = CheckControlAction(*control, AKind, AValue))
        check.Error = *refusal;
    else if (const auto* tree = AsTree(control); tree && AKind == cakSelectItem)
        check.ExpectedPath = TreeItemPath(*tree, AValue);
    return check;
}

// When State is missing, Note says why.
struct TStateAfter
{
    std::optional<TJson> State;
    std::string Note;
    bool DragEnded = false;
};

// The obstacles met here become a Note and not an error, because the action has already been
// posted and the answer must still report on it.
TStateAfter ReadStateAfter(const TIdeWindow& AWindow, const std::string& ASelector, TControlActionKind AKind)
{
    if (!WindowRegistry::IsWindow(AWindow.Handle))
        return {std::nullopt, "the window has closed"};
    // The action may have opened a modal dialog or may still be running, and a synchronous call
    // might then not return.
    if (const auto reason = WhyMainThreadIsUnreachable())
        return {std::nullopt, "the state cannot be read now: " + *reason};
    try {
        return SyncToolOnMainThread([&] {
            TStateAfter after;
            // Form and control are both searched anew, since a handler may have closed the one or
            // replaced the other.
            auto* windowControl = FindControl(AWindow.Handle);
            if (!windowControl) {
                after.Note = "the window has closed";
                return after;
            }
            auto* control = FindControlByName(*windowControl, ASelector, after.Note);
            if (!control)
                return after;
            // These are the kinds that can post mouse messages and so leave a drag open. Ending it
            // comes before reading the state, which then shows the control after the drag.
            if (AKind == cakSelectItem || AKind == cakDoubleClick)
                after.DragEnded = EndDragIfDragging(*control);
            after.State = ControlStateJson(*windowControl, *control);
            return after;
        });
    } catch (const EIdeBusy&) {
        // Being busy spoils only the reading and says nothing about the action, so it becomes a
        // note; other exceptions pass through.
        return {std::nullopt, "the state cannot be read now: the IDE main thread is running another tool"};
    }
}

// The order of the tests decides. New windows win over everything else; with Finished and InModal
// both true the second test fails and the third answers, so an action held by its dialog is not
// called done. AStarted matters only at the end, where it tells a running action from one still
// queued.
std::string ActionHint(const TPostedWork& AWork, bool AStarted)
{
    if (!AWork.NewWindows.empty())
        return NewWindowsHint(AWork.NewWindows);
    if (AWork.Finished && !AWork.InModal)
        return "The action ran; \"state\" shows the control afterwards.";
    if (AWork.InModal)
        return "The action waits in a modal window above it, which it opened - check ide_list_dialogs; it returns "
               "when that window closes.";
    if (AStarted)
        return "The action is still running (a long handler or a dialog that opened later) - check ide_list_dialogs.";
    return "The IDE main thread has not run the action yet; it runs as soon as the main thread is free.";
}

TMcpToolResult VclAction(const TIdeWindow& AWindow, const std::string& ASelector, TControlActionKind AKind,
                         const std::string& AValue, const TIdeControlClasses& AAllowed, int AWaitMs)
{
    // ReadStateAfter asks this again after the action, because the action itself can change the
    // answer.
    if (const auto reason = WhyMainThreadIsUnreachable())
        return WindowErrorResult(Format(IdeWindowErrors::CannotOperate.English, *reason), AWindow);
    const auto check = SyncToolOnMainThread([&] { return CheckOnMainThread(AWindow, ASelector, AKind, AValue); });
    if (!check.IsVclForm)
        return WindowErrorResult(IdeWindowErrors::NoVclFormToOperate.English, AWindow);
    if (!check.Error.empty())
        return WindowErrorResult(check.Error, AWindow);
    // Judges the class worked out for the control that was found, so it has to follow the search
    // on the main thread.
    if (const auto refusal = CheckIdeControl(check.EffectiveClass, AAllowed))
        return WindowErrorResult(*refusal, AWindow);

    // Taken before posting: a window that the action opens at once would otherwise be part of the
    // baseline and not count as new.
    const auto baseline = EnumIdeTopWindows();
    // Captures copies, because the wait below can end before the job has run, and the job then
    // outlives the arguments of this call. It looks up form and control again, as either may have
    // gone between the check and its turn.
    const auto job = PostIdeJob([handle = AWindow.Handle, ASelector, AKind, AValue](const TProc& AMarkStarted) {
        auto* windowControl = FindControl(handle);
        if (!windowControl)
            throw Exception(std::string(IdeWindowErrors::WindowGoneWhenDue.English));
        std::string error;
        auto* control = FindControlByName(*windowControl, ASelector, error);
        if (!control)
            throw Exception(Format(IdeWindowErrors::SearchedAgain.English, error));
        // The start mark is handed on from here, so an exception thrown further up leaves the job
        // not started.
        PerformControlAction(*control, AKind, AValue, AMarkStarted);
    });
    const auto work = WaitForPostedWork(*job, baseline, TMilliseconds(AWaitMs), AWindow.Handle);
    auto actionError = job->Error();
    // An error without a start means that the action never began, so the whole call fails. After a
    // start, the error goes out as "actionError" beside the state and the new windows.
    if (!job->Started() && !actionError.empty())
        return WindowErrorResult(actionError, AWindow);

    const auto after = ReadStateAfter(AWindow, ASelector, AKind);
    // An earlier error takes precedence over the cancelled drag, and the comparison of paths below
    // is skipped once either is set.
    if (after.DragEnded && actionError.empty())
        actionError = std::string(IdeControlErrors::DragCancelled.English);
    // The action can run without an error and still leave another node selected. If "Kelm|Inkseal"
    // was expected and the state says "Kelm", the message names both; without a State, as when the
    // window has closed, nothing is compared.
    if (!check.ExpectedPath.empty() && actionError.empty() && after.State) {
        const auto selected = (*after.State)["selectedPath"].AsString();
        if (!SameText(selected, check.ExpectedPath))
            actionError =
                fmt::format(R"(the tree did not select "{}" (selected now: "{}"))", check.ExpectedPath, selected);
    }

    // "started" and "finished" are given separately because the wait can end between the two: an
    // action that sits in a modal dialog it opened has true for the first and false for the
    // second.
    auto answer = TJson::Object({{"posted", true},
                                 {"source", "vcl"},
                                 {"control", ASelector},
                                 {"action", ControlActionName(AKind)},
                                 {"windowClass", IdeControlClassName(check.EffectiveClass)},
                                 {"started", job->Started()},
                                 {"finished", work.Finished && !work.InModal}});
    if (!actionError.empty())
        answer.Add("actionError", actionError);
    // The answer holds exactly one of "state" and "stateNote".
    if (after.State)
        answer.Add("state", *after.State);
    else
        answer.Add("stateNote", after.Note);
    auto description = TJson::Object();
    AddWindowJson(description, AWindow);
    return answer.Add("newWindows", NewWindowsToJson(work.NewWindows))
        .Add("hint", ActionHint(work, job->Started()))
        .Add("window", std::move(description))
        .Format();
}

/// On the worker thread: the element named on the accessibility bus, operated by the IDE's own main thread, which
/// answers the bus. The main form's own elements are its commands, as on the other path.
TMcpToolResult UiaAction(const TIdeWindow& AWindow, const std::string& AAutomationId, const std::string& AElement,
                         TControlActionKind AKind, const std::string& AValue, const TIdeControlClasses& AAllowed,
                         int AWaitMs)
{
    if (const auto refusal = UnresponsiveRefusal(AWindow, false))
        return *refusal;
    const auto windowClass = OperatedWindowClass(AWindow);
    // One class stands for the whole window here, as there is no VCL control at hand to narrow it
    // down; VclAction judges the control itself.
    if (const auto refusal = CheckIdeControl(windowClass, AAllowed))
        return WindowErrorResult(*refusal, AWindow);
    // The bus offers nothing of a window that is not shown, such as a pane behind another's tab: say why.
    if (!AWindow.Visible)
        return WindowErrorResult(std::string(UiaErrors::NotShown.English), AWindow);

    const auto baseline = EnumIdeTopWindows();
    TJson state;
    const auto error =
        TAppUIA::ActOnIdeElement(AWindow.Handle, AAutomationId, AElement, ControlActionName(AKind), AValue,
                                 int(TimeLimits::Mcp::IdeAccessibleRequest.Value().count()), state);
    // A control whose action shows a modal window answers the bus only once that window has closed; the action ran.
    const auto appeared = WaitForNewWindows(baseline, TMilliseconds(AKind == cakClick && error.empty() ? AWaitMs : 0));
    // An error is a failure only if no window appeared; a click that got no reply because of its
    // own dialog goes on to an answer with a note. The wait above lasts up to AWaitMs only for a
    // click without an error. In the other cases it is 0 and finds just what is already open.
    if (!error.empty() && appeared.empty())
        return WindowErrorResult(error, AWindow);

    auto answer = TJson::Object({{"source", "uia"}});
    // ControlAction has made sure that exactly one of the two is filled.
    if (!AAutomationId.empty())
        answer.Add("automationId", AAutomationId);
    else
        answer.Add("element", AElement);
    answer.Add("action", ControlActionName(AKind)).Add("windowClass", IdeControlClassName(windowClass));
    // Starts as null and is handed to ActOnIdeElement to fill, so null means that no state came
    // back.
    if (!state.IsNull())
        answer.Add("state", state);
    // An error that gets this far comes with a new window, since the test above has returned
    // otherwise.
    if (!error.empty())
        answer.Add("note", "The control gave UI Automation no answer while the window that appeared is open (" + error +
                               "), so \"state\" is missing.");
    auto description = TJson::Object();
    AddWindowJson(description, AWindow);
    return answer.Add("newWindows", NewWindowsToJson(appeared))
        .Add("hint", appeared.empty() ? "UI Automation handed the action to the control and returned; \"state\" "
                                        "shows the element right afterwards."
                                      : NewWindowsHint(appeared))
        .Add("window", std::move(description))
        .Format();
}

TMcpToolResult ControlAction(const TActionArgs& AArgs)
{
    const auto selector = Trim(ArgString(AArgs.Control));
    const auto automationId = Trim(ArgString(AArgs.AutomationId));
    const auto element = Trim(ArgString(AArgs.Element));
    const auto actionName = Trim(ArgString(AArgs.Action));
    // Not trimmed, unlike the other texts, because blanks at either end can belong to the text
    // that set_text writes.
    const auto value = ArgString(AArgs.Value);
    const int waitMs = ArgInt(AArgs.WaitMs, DefaultWaitMs, 0, MaxWaitMs);
    const auto allowed = ReadAllowArgument(AArgs.Allow);
    // Adds the three tests as 0 or 1: no name at all makes 0, control together with element makes
    // 2, and both are refused.
    if (!selector.empty() + !automationId.empty() + !element.empty() != 1)
        return JsonErrorResult(IdeWindowErrors::ControlOnce.English);
    const auto kind = ParseControlAction(actionName);
    if (!kind)
        return JsonErrorResult(Format(IdeWindowErrors::UnknownAction.English, actionName, ControlActionNames()));
    // Turned down together with the other argument errors, before a window is searched for.
    if (*kind == cakDoubleClick && selector.empty())
        return JsonErrorResult(IdeWindowErrors::DoubleClickVclOnly.English);

    const auto window = SelectIdeWindow(AArgs.Window);
    // Stands before the branch so that it covers both ways; neither UiaAction nor VclAction
    // repeats it.
    if (IsBelowModalDialog(window))
        return WindowErrorResult(IdeWindowErrors::DisabledForControl.English, window);
    if (selector.empty())
        return UiaAction(window, automationId, element, *kind, value, allowed, waitMs);
    return VclAction(window, selector, *kind, value, allowed, waitMs);
}

} // namespace

void RegisterControlTools(TToolRegistry& ARegistry)
{
    // Not named again, so it acts through its construction and lifetime; keep it ahead of both Add
    // calls.
    const TToolFamily family(ARegistry, IdeWindowErrorText);
    ARegistry.Add({.Name = "ide_get_controls",
                   .Description = GetDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  GetControls);
    // Destructive and ActsAsPerson are set for this tool alone: it sets off the handlers of the
    // control it operates, while ide_get_controls only reads.
    ARegistry.Add({.Name = "ide_control_action",
                   .Description = ActionDescription,
                   .Annotations = {.Destructive = true},
                   .ReturnType = mrtJson},
                  ControlAction, {.ActsAsPerson = true});
}

} // namespace Kelm::Mcp
