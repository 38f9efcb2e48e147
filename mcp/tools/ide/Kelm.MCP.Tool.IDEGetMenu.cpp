// ide_get_menu: the IDE's main menu, or the context menu of a control in an IDE window, read without running a
// command.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.BareErrors.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.Controls.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.Menu.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.MenuCall.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowSelect.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowWordings.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"

namespace Kelm::Mcp {

namespace {

// The default of 1 and the maximum of 10 for depth are repeated from the ArgInt call in GetMenu,
// and the text of the Depth argument names them too. Nothing checks that they agree, so change all
// three places together.
constexpr char Description[] =
    "Reads a menu of the Delphi IDE: the main menu, or the context menu of a control in an IDE window. Each entry "
    "carries caption (without the \"&\" accelerator), name, action, verb (the language-independent verb of a Project "
    "Manager entry, e.g. \"Make\", \"Install\", \"GitPushParent\"), enabled, visible, checked (only when true), "
    "shortcut, module (the module that runs the command, e.g. \"coreide370.bpl\" or a Kelm plugin DLL), commandClass "
    "(\"sessionCommands\", \"buildCommands\", \"vcsCommands\" or \"projectCommands\" for commands that need an option "
    "before a tool may trigger them), locked (why no tool may trigger the entry: a Project Manager entry without a "
    "verb or with a verb no rule covers) and hasSubmenu; \"dynamic\": true marks a submenu the IDE fills only when it "
    "opens. Before its entries are read, a submenu is opened as a person opens it, so they are filled. Without a "
    "window the main menu comes back. Context menu: name the window like ide_capture_window (exactly one of hwnd, "
    "form, caption or target) and the control by its name or path from ide_get_controls (without control: the form "
    "itself). It is the menu a person gets with the context menu key on the current selection; in a Virtual Treeview "
    "such as the Project Manager or the Structure view it is the menu of the focused node, as on a right-click on it. "
    "Name that node or list entry with item: it is selected first, as a right-click selects it, and the selection "
    "stays (the same as ide_control_action select_item; in a window of class ideFault, workWindow or editorDesigner "
    "it needs that class in allow). The menu is filled as when it opens (its OnPopup runs, actions are updated) and "
    "closed again without being shown; \"menu\" names it, with \"filledOnOpen\". OnContextPopup of the control is not "
    "run, only reported (\"contextPopupHandler\"). Without path or name the top-level entries come back; with path "
    "(captions from the top, \"|\"-separated, case-insensitive, a trailing \"...\" does not matter, a segment may also "
    "be the entry's name or verb) or name (component name of an entry) that entry and its children under \"entry\". "
    "depth sets how many levels come along (default 1, at most 10). Captions follow the IDE language. No command of "
    "the menu runs; only item changes the selection. Trigger an entry with ide_invoke_menu.";

// Path and Name exclude each other, and Item is accepted for a context menu only. GetMenu checks
// both rules before a window or menu is touched.
struct TGetMenuArgs
{
    TArg<std::string> Path{"path", "Captions from the top, separated by \"|\", e.g. \"Tools|Options\" "
                                   "(\"Tools|Optionen\" in a German IDE); a segment may also be a name or verb."};
    TArg<std::string> Name{"name", "Component name of the entry, e.g. \"FileMenu\"."};
    TArg<int> Depth{"depth", "Levels to include (default 1, at most 10)."};
    // Takes part in two decisions: IsContextMenuCall uses it to tell the two kinds of menu apart,
    // and SelectIdeWindow finds the window with it.
    TWindowSelectArgs Window;
    TArg<std::string> Control = MenuControlArg();
    TArg<std::string> Item = MenuItemArg();
    // Has its own wording instead of the one from AllowArg, because the classes matter here only
    // when item changes a selection. They are passed on to SelectItemAndWait and used nowhere
    // else.
    TArg<TStringArray> Allow{
        "allow", "Window classes this call may operate when item selects an entry in such a window: \"ideFault\", "
                 "\"workWindow\" or \"editorDesigner\" (a person must also have enabled the class on the MCP options "
                 "page). Reading needs no class."};
};

/// Either an answer or why there is none.
struct TMenuRead
{
    // Set only when the reading ended without an error. Callers decide by this field and use Error
    // once it is empty.
    std::optional<TJson> Answer;
    std::string Error;
};

// The path would win if both were given, but GetMenu has refused that case before. No selector
// means the top level of the menu, which is not an error.
std::optional<TMenuSelector> SelectorOf(const std::string& APath, const std::string& AName)
{
    if (!APath.empty())
        return TMenuSelector{mskPath, APath};
    if (!AName.empty())
        return TMenuSelector{mskName, AName};
    return std::nullopt;
}

/// The entry, or the top level one level shallower.
void AddEntries(TJson& AAnswer, TMenuItem& ARoot, const std::optional<TMenuSelector>& ASelector, int ADepth,
                std::string& AError)
{
    // Without a selector the top-level entries themselves count as the first level. Depth 1
    // therefore passes 0 and lists them without children, while depth 2 passes 1 and adds their
    // children. With a selector the full depth is passed, so depth 1 gives the entry and its
    // children.
    if (!ASelector) {
        auto items = TJson::Array();
        for (auto* item : ARoot.Items())
            if (!item->IsLine())
                items.Append(MenuEntryJson(*item, ADepth - 1));
        AAnswer.Add("items", std::move(items));
        return;
    }
    TMenuItem* entry = nullptr;
    // When nothing is found, AError holds the reason and entry stays unused. Guarded sees the
    // error and drops the answer, so nothing has to be undone here.
    if (FindMenuEntry(ARoot, *ASelector, entry, AError))
        AAnswer.Add("entry", MenuEntryJson(*entry, ADepth));
}

/// Main thread. A half-built answer is dropped when IDE code raises on the way.
TMenuRead Guarded(const std::function<void(TJson&, std::string&)>& ARead)
{
    TMenuRead read;
    // Caught here, inside the call on the main thread, so that the error travels back as text in
    // the result and the tool can answer with it.
    try {
        auto answer = TJson::Object();
        ARead(answer, read.Error);
        // ARead reports failure through the error text, not through a return value. Any text in it
        // discards the answer, even when fields have already been added.
        if (read.Error.empty())
            read.Answer = std::move(answer);
    } catch (const std::exception& AError) {
        read.Error = AError.what();
    }
    return read;
}

TMcpToolResult MainMenu(const std::optional<TMenuSelector>& ASelector, int ADepth)
{
    // Has to come before SyncToolOnMainThread: a main thread that a dialog holds up would keep
    // this call waiting instead of giving the caller a reason.
    if (const auto reason = WhyMainThreadIsUnreachable())
        return JsonErrorResult(Format(IdeWindowErrors::MenuUnreadable.English, *reason));
    // The menu items are objects of the IDE, so they are searched and turned into JSON within this
    // one call. Only finished JSON or an error text leaves the main thread, never a pointer to an
    // item.
    const auto read = SyncToolOnMainThread([&] {
        return Guarded([&](TJson& AAnswer, std::string& AError) {
            auto* menu = IdeMainMenu();
            if (!menu)
                AError = "the main menu of the IDE is not available";
            else
                AddEntries(AAnswer, menu->Items(), ASelector, ADepth, AError);
        });
    });
    return read.Answer ? JsonResult(*read.Answer) : JsonErrorResult(read.Error);
}

// Runs in steps that build on each other: find the window, make sure the main thread answers,
// select the item if one is named, then open and read the menu on the main thread. Once the window
// is known, the errors returned here carry it, so the caller can see which one was meant.
TMcpToolResult ContextMenu(const TGetMenuArgs& AArgs, const std::string& AControl, const std::string& AItem,
                           const TIdeControlClasses& AAllowed, const std::optional<TMenuSelector>& ASelector,
                           int ADepth)
{
    const auto window = SelectIdeWindow(AArgs.Window);
    if (const auto reason = WhyMainThreadIsUnreachable())
        return WindowErrorResult(Format(IdeWindowErrors::ContextMenuUnreadable.English, *reason), window);
    if (!AItem.empty()) {
        // Selecting an entry acts on the window, which a modal dialog above it does not allow. The
        // check applies only with item, so a menu can still be requested without it.
        if (IsBelowModalDialog(window))
            return WindowErrorResult(IdeWindowErrors::DisabledForEntry.English, window);
        // The selection has to be finished before the menu opens, because the entries depend on
        // what is selected. It is a step of its own ahead of the main thread call below, and it is
        // not undone if reading the menu fails afterwards.
        if (const auto error = SelectItemAndWait(window, AControl, AItem, AAllowed))
            return WindowErrorResult(Format(IdeWindowErrors::ItemFailed.English, *error), window);
    }
    const auto read = SyncToolOnMainThread([&] {
        return Guarded([&](TJson& AAnswer, std::string& AError) {
            // Finds the VCL control behind the window handle. A window not made by the VCL has
            // none, and its menu cannot be reached this way.
            auto* windowControl = FindControl(window.Handle);
            if (!windowControl) {
                AError = "The window is no VCL form of the IDE, so its context menus cannot be read.";
                return;
            }
            TControl* control = windowControl;
            // Without a name the control stays the form itself. With one, the assignment inside
            // the condition replaces it, and a null result ends the reading with the reason
            // FindControlByName left in AError.
            if (!AControl.empty() && !(control = FindControlByName(*windowControl, AControl, AError)))
                return;
            TContextMenu menu;
            if (!FindContextMenu(*control, menu, AError))
                return;
            OpenContextMenu(menu);
            // Created right after opening, so the menu is closed on each way out of the lambda,
            // including an exception while entries are read. It also keeps the menu open until
            // AddEntries is done, which matters for entries that are filled on opening.
            const TScopeGuard close([&] { CloseContextMenu(menu); });
            // Tells this answer apart from that of the main menu, which has no "source" field.
            AAnswer.Add("source", "contextMenu");
            if (!AControl.empty())
                AAnswer.Add("control", AControl);
            if (!AItem.empty())
                AAnswer.Add("item", AItem);
            AAnswer.Add("menu", ContextMenuJson(menu));
            AddEntries(AAnswer, menu.Menu->Items(), ASelector, ADepth, AError);
        });
    });
    if (!read.Answer)
        return WindowErrorResult(read.Error, window);
    // Copied because read is constant. The window description is added only now, since it needs
    // nothing from the menu and so does not hold up the main thread.
    auto answer = *read.Answer;
    auto description = TJson::Object();
    AddWindowJson(description, window);
    return JsonResult(answer.Add("window", std::move(description)));
}

// Reads and checks the arguments, then hands over to one of the two readers. Text arguments are
// trimmed first, so a value of blanks counts as omitted in all the checks that follow.
TMcpToolResult GetMenu(const TGetMenuArgs& AArgs)
{
    const auto path = Trim(ArgString(AArgs.Path));
    const auto name = Trim(ArgString(AArgs.Name));
    const auto control = Trim(ArgString(AArgs.Control));
    const auto item = Trim(ArgString(AArgs.Item));
    // The numbers are the default and the bounds: without depth one level is read, and the range
    // runs from 0 to 10. The upper bound limits how many nested submenus are opened and how large
    // the answer grows.
    const int depth = ArgInt(AArgs.Depth, 1, 0, 10);
    const auto allowed = ReadAllowArgument(AArgs.Allow);
    if (!path.empty() && !name.empty())
        return JsonErrorResult(IdeWindowErrors::EntryByPathOrName.English);
    const bool contextMenu = IsContextMenuCall(control, AArgs.Window);
    // An item is an entry of a control, such as a node in a tree. The main menu has no such
    // control, so the call is refused instead of quietly ignoring the argument.
    if (!item.empty() && !contextMenu)
        return JsonErrorResult(IdeWindowErrors::ItemWithoutControl.English);
    const auto selector = SelectorOf(path, name);
    return contextMenu ? ContextMenu(AArgs, control, item, allowed, selector, depth) : MainMenu(selector, depth);
}

} // namespace

void RegisterGetMenuTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, IdeWindowErrorText);
    // Not marked read-only although no command runs, because item changes the selection in the IDE
    // and that selection stays after the call.
    ARegistry.Add(
        {.Name = "ide_get_menu", .Description = Description, .Annotations = {.ReadOnly = false}, .ReturnType = mrtJson},
        WithBareErrors(GetMenu));
}

} // namespace Kelm::Mcp
