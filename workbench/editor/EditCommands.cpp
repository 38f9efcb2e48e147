/*
 * Registers the Edit and Search commands and two View commands for turning tabs and views, and
 * carries them out. The constructor does all the registering; afterwards the work happens in the
 * lambdas, which look up their receiver anew at each call, so they follow the focus and the tab in
 * front. Edit commands go to the nearest TEditTarget around the focused control, search commands
 * to the view of the current editor. The lambdas hold this object and the editors by address, so
 * both must outlive any use of the commands.
 */
#include "workbench/editor/EditCommands.h"

#include "platform/runtime/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "workbench/app/Workbench.h"
#include "workbench/editor/EditorPage.h"
#include "workbench/editor/Editors.h"
#include "workbench/modules/EditView.h"
#include "workbench/modules/Editing.h"
#include "workbench/shell/Commands.h"

namespace Kelm::Workbench {

namespace {

struct TEditEntry
{
    TEditAction Action;
    TCommand Command;
};

// Execute and Enabled stay empty here; AddEditMenu fills them in from the action. The list is
// returned by value, so the caller may change its commands and move them out.
std::vector<TEditEntry> EditEntries()
{
    return {
        {eaUndo, {"EditUndoCommand", Tr("&Undo", "&Rückgängig"), "Ctrl+Z", siUndo, true}},
        {eaRedo, {"EditRedoCommand", Tr("Re&do", "&Wiederherstellen"), "Shift+Ctrl+Z", siRedo, true}},
        {eaCut,
         {.Name = "EditCutCommand", .Caption = Tr("Cu&t", "&Ausschneiden"), .ShortCut = "Ctrl+X", .BeginsGroup = true}},
        {eaCopy, {"EditCopyCommand", Tr("&Copy", "&Kopieren"), "Ctrl+C", siCopy}},
        {eaPaste, {"EditPasteCommand", Tr("&Paste", "&Einfügen"), "Ctrl+V"}},
        {eaSelectAll, {"EditSelectAllCommand", Tr("Select &All", "Alles &markieren"), "Ctrl+A"}},
    };
}

} // namespace

TEditCommands::TEditCommands(TWorkbench& AWorkbench) : FWorkbench(AWorkbench)
{
    AddEditMenu();
    AddSearchMenu();
    auto& editors = AWorkbench.Feature<TEditors>();
    AWorkbench.Commands().Add(mnView, {.Name = "ViewNextPageCommand",
                                       .Caption = Tr("&Next Tab", "&Nächstes Register"),
                                       .ShortCut = "Ctrl+Tab",
                                       .Execute = [&editors] { editors.TurnPage(1); }});
    // Null if there is no page, if it is not an editor page, or if it has no sub-views. The
    // lambdas below take copies of this one, which outlive the constructor.
    const auto viewsInFront = [&editors] {
        auto* page = dynamic_cast<TEditorPage*>(editors.CurrentPage());
        return page && page->HasSubViews() ? page : nullptr;
    };
    AWorkbench.Commands().Add(mnView, {.Name = "ViewNextEditorViewCommand",
                                       .Caption = Tr("Next &View", "Nächste &Ansicht"),
                                       .ShortCut = "F12",
                                       .Execute =
                                           [viewsInFront] {
                                               if (auto* page = viewsInFront())
                                                   page->ShowNextView();
                                           },
                                       .Enabled = [viewsInFront] { return viewsInFront() != nullptr; }});
}

// A disabled command leaves its key to the focused control, so text fields keep their own copy and paste.
void TEditCommands::AddEditMenu()
{
    auto& codeMenu = FWorkbench.Feature<TEditors>().CodeMenu();
    codeMenu.SetImages(FWorkbench.Commands().Actions().Images());
    for (auto& entry : EditEntries()) {
        // The action is copied into the lambdas because the list of entries is gone once this
        // method returns. Execute uses Target() unchecked and so relies on Enabled, which tests
        // for null first.
        entry.Command.Execute = [this, action = entry.Action] { Target()->Edit(action); };
        entry.Command.Enabled = [this, action = entry.Action] { return Target() && Target()->EditState().Has(action); };
        // Must be read before the command is moved away below.
        if (entry.Command.BeginsGroup)
            codeMenu.Items().AddSeparator();
        // What the Edit menu gets back for the command also goes into the code menu, so the
        // command is described only once.
        codeMenu.Items().Add(FWorkbench.Commands().Add(mnEdit, std::move(entry.Command)));
    }
}

void TEditCommands::AddSearchMenu()
{
    auto& commands = FWorkbench.Commands();
    const auto hasView = [this] { return CurrentView() != nullptr; };
    commands.Add(mnSearch, {.Name = "SearchFindCommand",
                            .Caption = Tr("&Find...", "&Suchen..."),
                            .ShortCut = "Ctrl+F",
                            .Icon = siSearch,
                            .Execute = [this] { Find(); },
                            .Enabled = hasView});
    commands.Add(mnSearch, {.Name = "SearchAgainCommand",
                            .Caption = Tr("Find &Next", "&Weitersuchen"),
                            .ShortCut = "F3",
                            .Execute = [this] { FindAgain(); },
                            .Enabled = [this] { return CurrentView() && !FSearchText.empty(); }});
    commands.Add(mnSearch, {.Name = "SearchGoToCommand",
                            .Caption = Tr("&Go to Line...", "&Gehe zu Zeile..."),
                            .ShortCut = "Ctrl+G",
                            .Execute = [this] { GoToLine(); },
                            .Enabled = hasView});
}

// While the program is not the active one nothing has the focus, and the commands go to the tab in front.
TEditTarget* TEditCommands::Target() const
{
    TControl* control = Screen::ActiveControl();
    if (!control)
        control = FWorkbench.Feature<TEditors>().CurrentPage();
    // The nearest enclosing target wins. A focused control outside any target gives null, not the
    // page in front, which disables the Edit commands.
    for (; control; control = control->Parent())
        if (auto* target = dynamic_cast<TEditTarget*>(control))
            return target;
    return nullptr;
}

TEditView* TEditCommands::CurrentView() const
{
    const auto* editor = FWorkbench.Modules().CurrentEditor();
    return editor ? editor->View() : nullptr;
}

void TEditCommands::Find()
{
    const auto selected = CurrentView()->GetBlock();
    const bool oneLine = selected && selected->Start.Line == selected->End.Line;
    const auto text =
        InputQuery(Tr("Find", "Suchen"), Tr("Text to find:", "Suchen nach:"), oneLine ? selected->Text : FSearchText);
    // Cancelling or clearing the field keeps the previous search text for Find Next.
    if (!text || text->empty())
        return;
    // Stored before the search, so Find Next is enabled even if this text is not found.
    FSearchText = *text;
    FindAgain();
}

void TEditCommands::FindAgain()
{
    // Without a view this does nothing; the message appears only when a search was made and
    // failed.
    if (CurrentView() && !FindNext(*CurrentView(), FSearchText))
        MessageDlg(TrFormat("\"%s\" was not found.", "\"%s\" wurde nicht gefunden.", FSearchText), mtInformation);
}

void TEditCommands::GoToLine()
{
    // Fetched once, before the dialog, so the jump goes to the editor whose line number was
    // offered.
    const TRef<TSourceEditor> editor = FWorkbench.Modules().CurrentEditor();
    const auto text = InputQuery(Tr("Go to Line", "Gehe zu Zeile"), Tr("Line number:", "Zeilennummer:"),
                                 std::to_string(editor->View()->GetCursorPos().Line));
    if (!text)
        return;
    // Spaces around the number are accepted: " 42 " gives 42, while "12a" throws, quoting the
    // input as typed.
    const auto line = TryStrToInt(Trim(*text));
    if (!line)
        throw TrError<EConvertError>("\"%s\" is not a line number.", "\"%s\" ist keine Zeilennummer.", *text);
    editor->ShowAt(*line);
}

} // namespace Kelm::Workbench
