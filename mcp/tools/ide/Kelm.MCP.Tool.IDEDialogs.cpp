// ide_list_dialogs and ide_click_dialog. Neither takes the IDE lock or waits for the main thread, so both answer while
// a dialog blocks the IDE.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowWordings.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.Windows.h"
#include "platform/runtime/TimeLimits.h"

namespace Kelm::Mcp {

namespace {

// The list description below tells the caller "for its first 30 s". A string literal cannot follow
// the constant, so a changed default stops the build here until the text is adapted.
static_assert(TimeLimits::Mcp::CancelOnlyWork.Default() == std::chrono::seconds(30),
              "ListDescription names this limit");
// The field names quoted in this text are written by ListIdeDialogs, DialogInfoToJson and
// ButtonToJson. Renaming a field there, or changing when it is left out, means changing this text
// too, since a caller learns the format from it.
constexpr char ListDescription[] =
    "Lists the dialogs currently open in the Delphi IDE with their visible texts and clickable buttons, and "
    "reports whether one of them is blocking the IDE (\"blockingHandle\" names one of the listed dialogs; "
    "dialogs with a tool-window frame, such as the one of View > Units, count as well). Call this when "
    "another tool answered with \"dialogOpen\": true, or when a call is taking suspiciously long - a modal "
    "dialog waiting for a human is the usual reason. Answer it with ide_click_dialog. This tool reads "
    "windows purely via Win32 and never touches the IDE main thread, so it still works WHILE a modal dialog "
    "blocks the IDE. \"windowClass\" is the kind of window as ide_list_open_windows reports it (\"ideFault\" "
    "= an error dialog of the IDE itself, which belongs to the user - report it, do not answer it). Each "
    "button reports caption/enabled/default; check boxes and radio buttons additionally carry \"kind\" "
    "(\"checkbox\"/\"radio\") and \"checked\" (0 = clear, 1 = set, 2 = indeterminate), and ide_click_dialog "
    "toggles them by caption like any other button - that is how you read and set options such as \"Ignore "
    "this exception type\" in the debugger exception dialog. \"texts\" carries the message: windowed "
    "controls first, then the captions of windowless VCL controls - so a TMessageForm reports its question "
    "(it lives in a TLabel, which has no window handle), a plain Win32 dialog (#32770) its text, and the "
    "debugger exception notification (TExceptionNotificationDlg) the exception class and message. Read the "
    "text before answering: with buttons like Yes/No/Cancel only the text tells you which one is harmless. "
    "\"workWindow\": true marks a window of running work: one that a plugin of the KELM suite marks while it "
    "works (e.g. code signing after a build; \"workWindowBy\": \"mark\"), the compiler's progress dialog "
    "while it shows its cancel button (\"workWindowBy\": \"progress\"), or one whose only control is a "
    "cancel button, for its first 30 s (\"workWindowBy\": \"cancelOnlyButton\"; the button carries "
    "\"cancel\": true). It closes by itself and waits for nobody - do not click it, wait until it has "
    "closed; its button aborts that work. Still open after that time, a cancel-only window counts as a "
    "dialog again, so a hung job can be cancelled. A window whose plugin has withdrawn its mark "
    "(\"markWithdrawn\": true, e.g. code signing that failed, its button now reads \"Close\") waits for an "
    "answer and counts as a dialog at once. \"openMs\" says how long a window has been open. While a work "
    "window is open, tools that need the IDE answer \"busy\". Limitation: windowless controls are read, "
    "never driven - a caption that a control paints itself without storing it (owner-drawn, images) stays "
    "invisible.";

// Tells the caller what ClickIdeDialog does with its three arguments. The refusal it announces
// comes from ClassOfTarget and CheckIdeControl, so a change to the guarded classes has to be
// repeated here.
constexpr char ClickDescription[] =
    "Clicks a button in an IDE dialog - the way to answer a modal dialog that is blocking the IDE. Get the "
    "exact button captions from ide_list_dialogs first; they follow the IDE language (a German IDE says "
    "\"Ja\"/\"Nein\"/\"Abbrechen\", not \"Yes\"/\"No\"/\"Cancel\"). The click is posted, not executed "
    "synchronously, so the call returns immediately while the dialog closes a moment later; the tool call "
    "that was blocked resumes on its own. Works while the IDE is blocked (pure Win32, never touches the main "
    "thread). Only windows of the IDE process can be targeted. A window of windowClass \"ideFault\" (an "
    "error dialog of the IDE itself), \"workWindow\" (running work) or \"editorDesigner\" (code editor, form "
    "designer) is refused unless a person enabled operating that class on the MCP options page and the call "
    "names it in allow; the answer says which of the two is missing. To close a dialog without a fitting "
    "button use ide_close_window, for other controls ide_control_action.";

struct TListDialogsArgs
{
    // Besides widening what ListDialogs returns, this value picks the ending of UnidentifiedNote:
    // a caller who already passed true is not told to retry with it.
    TArg<bool> All{
        "all", "Include non-modal top-level windows (floating tool windows, undocked views) as well. Default: false - "
               "only windows that actually block the IDE."};
};

struct TClickArgs
{
    // ClickIdeDialog trims the caption before using it, and a caption of nothing but blanks is
    // refused there with ButtonRequired.
    TArg<std::string> Button{
        "button",
        "Exact caption of the button, as reported by ide_list_dialogs. Case-insensitive; the accelerator \"&\" "
        "may be omitted.",
        Required};
    // Declared as an integer but read as text in TargetDialog, so that ParseWindowHandle decides
    // what counts as a handle and the refusal can quote what the caller sent.
    TArg<int> Handle{"handle",
                     "Window handle of the dialog (from ide_list_dialogs). Omit to target the dialog that is currently "
                     "blocking the IDE."};
    TArg<TStringArray> Allow = AllowArg();
};

// A plain button gives caption, enabled and default. The other fields are added when they apply,
// so a caller has to treat a missing "kind" as a push button and a missing "cancel" as false.
TJson ButtonToJson(const TDialogButton& AButton)
{
    auto json =
        TJson::Object({{"caption", AButton.Caption}, {"enabled", AButton.Enabled}, {"default", AButton.IsDefault}});
    // Whatever is neither a button nor a check box is reported as "radio", so a further kind in
    // the enumeration needs its own case here. "checked" passes the state on as it is, including 2
    // for indeterminate.
    if (AButton.Kind != dckButton)
        json.Add("kind", AButton.Kind == dckCheckBox ? "checkbox" : "radio").Add("checked", AButton.Checked);
    if (AButton.IsCancel)
        json.Add("cancel", true);
    return json;
}

// Starts from the head that DialogHeadJson builds and adds the details. "workWindowBy" appears
// only together with "workWindow": true, and "markWithdrawn" only when it is true, while
// "workWindow" itself is written in both cases.
TJson DialogInfoToJson(const TDialogInfo& ADialog)
{
    auto json = DialogHeadJson(ADialog);
    // ClassOfTarget uses the same ClassifyIdeDialog for a window that belongs neither to the
    // editor or designer nor to the main form. For such a dialog the class listed here is the one
    // a later click is checked against, and the one to name in allow.
    json.Add("modal", ADialog.Modal).Add("windowClass", IdeControlClassName(ClassifyIdeDialog(ADialog)));
    json.Add("workWindow", ADialog.WorkWindow);
    if (ADialog.WorkWindow)
        json.Add("workWindowBy", WorkWindowKind(ADialog));
    if (ADialog.MarkWithdrawn)
        json.Add("markWithdrawn", true);
    json.Add("openMs", ADialog.OpenMs).Add("enabled", ADialog.Enabled);
    const auto& rect = ADialog.Rect;
    // The size is given instead of the right and bottom edges: a dialog from left 100 to right 500
    // is reported with left 100 and width 400.
    json.Add("left", rect.Left).Add("top", rect.Top).Add("width", rect.Width()).Add("height", rect.Height());
    return json.Add("texts", TJson::ArrayOf(ADialog.Texts))
        .Add("buttons", TJson::ArrayOf(ADialog.Buttons, ButtonToJson));
}

// Both variants share the ending "every top-level window of the IDE", so the inserted part has to
// lead into it. With true the note reads: could not be identified; "dialogs" lists every top-level
// window. With false it reads: could not be identified. Retry with all=true to list every
// top-level window.
std::string UnidentifiedNote(bool AAllListed)
{
    return fmt::format("The IDE main window is disabled but the responsible window could not be identified{} every "
                       "top-level window of the IDE.",
                       AAllListed ? R"(; "dialogs" lists)" : ". Retry with all=true to list");
}

TMcpToolResult ListIdeDialogs(const TListDialogsArgs& AArgs)
{
    const bool all = ArgBool(AArgs.All);
    // Asked before the list is taken, so that a dialog which opens in between is not reported as unidentified.
    const bool wasBlocked = IsIdeBlocked();
    const auto dialogs = ListDialogs(all);
    // Picks from the list already taken instead of searching again, so that "blockingHandle" and
    // "dialogs" describe the same moment.
    const auto blocking = PickBlockingDialog(dialogs);
    // A blocking dialog that was found settles the question. Without one, the IDE has to be
    // blocked both before and after the listing: if a dialog closes meanwhile, wasBlocked is true
    // but the second call gives false, and the answer is "blocked": false. Asking once would
    // report a block that is already over.
    const bool blocked = blocking || (wasBlocked && IsIdeBlocked());

    auto answer = TJson::Object({{"blocked", blocked}});
    // A blocked answer carries either the handle or the note, not both. An answer that is not
    // blocked carries neither.
    if (blocking)
        answer.Add("blockingHandle", blocking->Handle);
    else if (blocked)
        answer.Add("note", UnidentifiedNote(all));
    return answer.Add("dialogs", TJson::ArrayOf(dialogs, DialogInfoToJson)).Format();
}

// Turns the optional handle into the window to work on. It throws where no window can be named, so
// its caller goes on with a usable value or not at all.
TWindowHandle TargetDialog(const TArg<int>& AHandle)
{
    const auto text = Trim(ArgString(AHandle));
    // A blank value counts as omitted. The blocking dialog is looked up at this moment, not taken
    // from an earlier ide_list_dialogs call, so it can be another one than the caller last saw.
    if (text.empty()) {
        if (const auto dialog = FindBlockingDialog())
            return dialog->Handle;
        throw EToolRefusal(std::string(IdeWindowErrors::NoDialogBlocking.English));
    }
    // Zero stands for text that could not be read as a handle, so the condition both parses and
    // checks. An input of "0" therefore ends in the NotAHandle refusal as well.
    if (const TWindowHandle handle = ParseWindowHandle(text))
        return handle;
    throw EToolRefusal(Format(IdeWindowErrors::NotAHandle.English, text));
}

/// The button is judged where it lies: neither the handle of a panel nor that of the main window, whose buttons include
/// those of the panes docked in it, may be a way around the guard of the window that holds it.
TIdeControlClass ClassOfTarget(TWindowHandle AWindow, std::string_view ACaption)
{
    const auto named = GetDialogInfo(AWindow);
    // The pointer comes from the dialog data in named, which therefore has to live as long as
    // button is used.
    const auto* button = named ? FindDialogButton(*named, ACaption) : nullptr;
    // Without a matching button the window itself is judged. The guard thus still gives a class,
    // and the wrong caption is left to ClickDialogButton.
    const TWindowHandle target = button ? button->Handle : AWindow;
    // The order of the two tests decides for an editor docked in the main form: both could apply,
    // and the first one makes it iccEditorDesigner instead of iccSessionCommands.
    if (IsEditorOrDesignerWindow(target))
        return iccEditorDesigner;
    if (IsPartOfMainForm(target))
        return iccSessionCommands;
    // Goes up to the top-level window, so a button on a panel gets the class of the whole dialog
    // even when the caller passed the handle of the panel.
    const auto dialog = GetDialogInfo(WindowRegistry::RootOf(target));
    return dialog ? ClassifyIdeDialog(*dialog) : iccOther;
}

// Works in a fixed order: read the arguments, find the window, determine its class, ask the guard,
// then click. The same window and caption go to ClassOfTarget and to ClickDialogButton, so the
// guard judges the button that is about to be clicked. Keep the guard ahead of the click, because
// a posted click cannot be taken back.
TMcpToolResult ClickIdeDialog(const TClickArgs& AArgs)
{
    const auto button = Trim(ArgString(AArgs.Button));
    if (button.empty())
        return JsonErrorResult(IdeWindowErrors::ButtonRequired.English);
    const auto allowed = ReadAllowArgument(AArgs.Allow);
    const TWindowHandle window = TargetDialog(AArgs.Handle);
    const TIdeControlClass windowClass = ClassOfTarget(window, button);
    // The result is the reason for a refusal, and an empty one means the click may go ahead.
    // ClickDialogButton below reports in the same way.
    if (const auto refusal = CheckIdeControl(windowClass, allowed))
        return JsonErrorResult(*refusal);
    if (const auto error = ClickDialogButton(window, button))
        return JsonErrorResult(*error);
    // "clicked" repeats the trimmed caption from the call, not the text of the button. "handle" is
    // the window that was resolved, which tells a caller who omitted the handle which dialog was
    // answered.
    return TJson::Object(
               {{"clicked", button},
                {"handle", window},
                {"windowClass", IdeControlClassName(windowClass)},
                {"note",
                 "Click posted. The dialog closes asynchronously; a tool call that was blocked by it resumes on its own."}})
        .Format();
}

} // namespace

void RegisterDialogTools(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, IdeWindowErrorText);
    // Marked read-only because listing changes nothing in the IDE, so a client may treat the call
    // differently from a click.
    ARegistry.Add({.Name = "ide_list_dialogs",
                   .Description = ListDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  ListIdeDialogs);
    // Marked destructive because the effect depends on the dialog: the same call may press Cancel
    // or confirm a deletion.
    ARegistry.Add({.Name = "ide_click_dialog",
                   .Description = ClickDescription,
                   .Annotations = {.Destructive = true},
                   .ReturnType = mrtJson},
                  ClickIdeDialog);
}

} // namespace Kelm::Mcp
