// The list's context menu, its keys and dragging. The list may refresh while a dialog is open, so an action holds on to
// ids, never to rows.
#include "todo/windows/Kelm.Drav.DockForm.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Dialogs.h"
#include "todo/dialogs/Kelm.Drav.Form.Edit.h"
#include "todo/dialogs/Kelm.Drav.Form.Link.h"
#include "todo/dialogs/Kelm.Drav.Form.Workflow.h"
#include "todo/dialogs/Kelm.Drav.Prompts.h"
#include "todo/plugin/Kelm.Drav.Lookup.h"

namespace Kelm::Drav {
namespace {

// Shared by ChangeTodos and the second check in SetStatus. The text promises a list of the active
// project, so whoever shows it must refresh as well.
std::string ProjectChangedText()
{
    return Loc::Text("Dock.ProjectChanged", "Another project has become active since the list was shown, so nothing "
                                            "was changed. The list now shows the active project.");
}

} // namespace

// The item names are keys: pmTodosPopup and BuildOpenLinkMenu find the items by them, so a rename
// here must be made there too. The handlers ask for the to-do when clicked, not when the menu is
// built.
void TfrmDravFrame::BuildTodoMenu()
{
    auto& menu = pmTodos.Items();
    menu.Add("miNew", "New...", [this] { NewTodo(); });
    menu.Add("miEdit", "Edit...", [this] { EditTodo(MenuTodoId()); });
    menu.Add("miComplete", "Mark as done", [this] { SetStatus(MenuTodoId(), "done"); });
    menu.Add("miDefer", "Defer", [this] { SetStatus(MenuTodoId(), "deferred"); });
    menu.Add("miSetTbd", "Mark as TBD (to discuss)", [this] { SetStatus(MenuTodoId(), "tbd"); });
    menu.AddSeparator("miSep1");
    menu.Add("miDelete", "Delete", [this] { ConfirmDelete(MenuTodoId()); });
    menu.AddSeparator("miSep2");
    menu.Add("miClearDone", "Clear done", [this] { ClearDone(); });
    menu.AddSeparator("miSep3");
    menu.Add("miCopyId", "Copy ID", [this] { CopyId(MenuTodoId()); });
    menu.AddSeparator("miSep4");
    menu.Add("miMoveUp", "Move up (Alt+↑)", [this] { MoveTodoBy(MenuRowIndex(), -1); });
    menu.Add("miMoveDown", "Move down (Alt+↓)", [this] { MoveTodoBy(MenuRowIndex(), 1); });
    menu.AddSeparator("miSep5");
    menu.Add("miRebalance", "Clean up sort order...", [this] { RebalanceOrder(); });
    menu.AddSeparator("miSep6");
    menu.Add("miLinkAddHere", "Add link to editor position", [this] { AddLinkToIdeSpot(); });
    menu.Add("miLinkOpen", "Open link");
    menu.AddSeparator("miSep7");
    menu.Add("miRules", "Status rules...", [] { ShowWorkflowDialog(); });
    pmTodos.OnPopup = [this] { pmTodosPopup(); };

    lvTodos.SetPopupMenu(&pmTodos);
    lvTodos.OnDblClick = [this] { EditTodo(SelectedTodoId()); };
    lvTodos.OnKeyDown = [this](TKeyEvent& event) {
        // Alt must be the sole modifier. The key counts as handled even if no move is possible, so
        // Alt+Up on the first row does not reach the list's own key handling.
        event.Handled = event.Shift == TShiftState{ssAlt} && (event.Key == vkUp || event.Key == vkDown);
        if (event.Handled)
            MoveTodoBy(lvTodos.ItemIndex(), event.Key == vkUp ? -1 : 1);
    };
    lvTodos.DragMode = dmAutomatic;
    // A press on a row of a larger selection keeps the selection, so the selection does not say which row is dragged.
    lvTodos.OnMouseDown = [this](TMouseEvent& event) {
        const auto* row = event.Button == mbLeft ? lvTodos.GetItemAt(event.Pos) : nullptr;
        // A press beside the rows or with another button clears the id, and MoveTodoBefore ignores
        // an empty one, so no earlier drag is repeated.
        FDraggedId = row ? EntryOf(*row).Id : "";
    };
    // Drags from other controls are refused, and so are the list's own while a column sorts it.
    lvTodos.OnDragOver = [this](TControl& source, TPoint) { return &source == &lvTodos && CanReorder(); };
    lvTodos.OnDragDrop = [this](TControl&, TPoint pos) { DropDraggedTodo(pos); };
}

/// A right click on a row of a larger selection keeps the selection: the menu's actions go to that row, and only to a
/// row that shows as selected. Kept by id, since the list may refresh while the menu is open.
void TfrmDravFrame::TakeMenuRow()
{
    // The popup point is turned into a row just when the menu belongs to the list; otherwise the
    // selected to-do is taken.
    const auto* clicked = pmTodos.PopupComponent.Get() == &lvTodos
                              ? lvTodos.GetItemAt(lvTodos.ScreenToClient(pmTodos.PopupPoint))
                              : nullptr;
    FMenuTodoId = clicked && clicked->Selected() ? EntryOf(*clicked).Id : SelectedTodoId();
}

// Looks the row up again by id, because a refresh may have moved it. If it is gone or no longer
// selected, the list's current index counts.
int TfrmDravFrame::MenuRowIndex() const
{
    const auto* row = FindRow(FMenuTodoId);
    return row && row->Selected() ? row->Index() : lvTodos.ItemIndex();
}

void TfrmDravFrame::pmTodosPopup()
{
    // Must come first: MenuRowIndex reads the id stored here.
    TakeMenuRow();
    const int index = MenuRowIndex();
    for (const auto* name : {"miEdit", "miComplete", "miDefer", "miSetTbd", "miDelete", "miCopyId"})
        MenuItem(name).SetEnabled(index >= 0);
    MenuItem("miMoveUp").SetEnabled(CanReorder() && index > 0);
    // With three rows, moving down is offered for indexes 0 and 1.
    MenuItem("miMoveDown").SetEnabled(CanReorder() && index < lvTodos.Count() - 1);
    MenuItem("miRebalance").SetEnabled(lvTodos.Count() > 0);
    // AddLinkToIdeSpot works on the selection, not on the clicked row, so exactly one row has to
    // be selected.
    MenuItem("miLinkAddHere").SetEnabled(lvTodos.SelCount() == 1);
    BuildOpenLinkMenu();
}

// Rebuilt at each popup, as the links depend on the selected row. With no row or several selected,
// the loop runs over an empty list and the submenu is disabled.
void TfrmDravFrame::BuildOpenLinkMenu()
{
    auto& submenu = MenuItem("miLinkOpen");
    submenu.Clear();
    for (const auto& link : lvTodos.SelCount() == 1 ? EntryOf(*lvTodos.Selected()).Links : TDravLinks()) {
        auto& item = submenu.Make<TMenuItem>();
        // A single ampersand in a caption marks the shortcut letter, so "A & B" has to be passed
        // as "A && B".
        item.SetCaption(ReplaceAll(link.LinkType + ": " + TDravLinkCodec::DisplayText(link), "&", "&&"));
        item.Tag = submenu.Count();
        // Link and project folder are captured by value, so the handler does not depend on the row
        // or the loop variable after this method ends.
        item.OnClick = [link, projectDir = FProjectDir] { TDravLinkActions(projectDir).OpenAndReport(link); };
        submenu.Add(item);
    }
    submenu.SetEnabled(submenu.Count() > 0);
}

/// Shows the result without waiting for the service's announcement, so that the next key already acts on the new rows.
bool TfrmDravFrame::ChangeTodos(const std::string& ATodoDir, const std::string& AFailureText, const TServiceCall& ACall)
{
    const auto service = RequireService();
    if (!service)
        return false;
    // The service changes the active project's to-dos. Once another project has become active, the same ids name
    // other to-dos there; a question the action asked gave an agent or the person the time to switch.
    if (!ATodoDir.empty() && !ServesTodoDir(*service, ATodoDir)) {
        // Refreshed before the message, so the list already matches the text while the box is
        // open. An empty ATodoDir never gets here, as it skips the project check.
        RefreshTodos();
        MessageDlg(ProjectChangedText(), mtWarning);
        return false;
    }
    // ACall runs before the refresh, so an FSelectAfterRefresh set inside it is in place when
    // RefreshTodos runs.
    const auto error = ServiceError(ACall(*service));
    RefreshTodos();
    // The English text decides whether there was an error; the person sees the Shown text.
    if (!error.English.empty())
        MessageDlg(AFailureText + error.Shown, mtWarning);
    return error.English.empty();
}

// Creates the to-do first and then opens the edit dialog on it. If the dialog returns false and
// the to-do still equals the copy read before it opened, the to-do is deleted again.
void TfrmDravFrame::NewTodo()
{
    const auto service = RequireService();
    if (!service || !service->GetProjectContext())
        return;
    std::string id;
    ChangeTodos(FTodoDir, Loc::Text("Dock.AddFailed", "Creating the todo failed: "), [&](IDravService&) {
        auto reply = service->AddTodo(Loc::Text("Dock.NewTodoTitle", "New todo"), "", "", "", "", {}, dcsIde);
        FSelectAfterRefresh = id = TJson::Parse(reply)["id"].Text();
        return reply;
    });
    // The id stays empty when ChangeTodos stops before making the call, for example after a
    // project change. There is then nothing to edit or take back.
    if (id.empty())
        return;
    // Paging saves without closing the dialog, and others can write meanwhile: only an untouched to-do is taken back.
    const auto untouched = service->GetTodo(id);
    if (!ShowTodoEditDialog(FTodoDir, id) && service->GetTodo(id) == untouched)
        DeleteTodo(FTodoDir, id);
}

void TfrmDravFrame::EditTodo(const std::string& AId)
{
    if (!AId.empty())
        ShowTodoEditDialog(FTodoDir, AId);
}

// True means go on. A to-do that is already done needs no question, and one without unverified
// criteria passes without one too.
bool TfrmDravFrame::ConfirmCompletion(const std::string& AId) const
{
    // Rules that ask for all criteria put their own question.
    if (SameText(TrimView(FModel.Find(AId)->Status), "done") || WorkflowRequiresAllCriteria(FTodoDir, "done"))
        return true;
    const auto summary = FModel.CriteriaSummaryOf(AId);
    return !TDravCriteriaCodec::IsUnverified(summary) || ConfirmDoneWithOpenCriteria(summary);
}

void TfrmDravFrame::SetStatus(const std::string& AId, const std::string& AStatus)
{
    // Copied before any question: a refresh during the dialog can change FTodoDir, and ChangeTodos
    // would then compare the new project with itself.
    const auto shown = FTodoDir;
    if (AId.empty() || (AStatus == "done" && !ConfirmCompletion(AId)))
        return;
    ChangeTodos(shown, Loc::Text("Dock.UpdateFailed", "Change failed: "), [&](IDravService& service) {
        // The project check in ChangeTodos ran before this call, so a forced attempt checks again.
        // Its refusal is built as an error reply, which ChangeTodos reports like a failure from
        // the service.
        const auto reply = OfferingOverride([&](bool force) {
            // The question whether to force the rules gave the time for it as well.
            if (force && !ServesTodoDir(service, shown))
                return TJson::Object({{"error", ProjectChangedText()}}).ToString();
            return service.UpdateTodo(AId, "", "", AStatus, "", "", "", dcsIde, force);
        });
        // Set whatever the reply says, so a refused change also asks for this to-do to be selected
        // again.
        FSelectAfterRefresh = AId;
        return reply.value_or("");
    });
}

void TfrmDravFrame::ConfirmDelete(const std::string& AId)
{
    const auto shown = FTodoDir;
    // The id is tested first, so without a to-do no question appears.
    if (!AId.empty() && Confirm(Loc::Text("Dock.DeleteConfirm", "Delete this todo item?")))
        DeleteTodo(shown, AId);
}

// Asks nothing itself. ConfirmDelete puts the question beforehand, while NewTodo calls it directly
// to take back an untouched to-do.
void TfrmDravFrame::DeleteTodo(const std::string& ATodoDir, const std::string& AId)
{
    ChangeTodos(ATodoDir, Loc::Text("Dock.DeleteFailed", "Delete failed: "),
                [&](IDravService& service) { return service.DeleteTodo(AId); });
}

void TfrmDravFrame::ClearDone()
{
    const auto shown = FTodoDir;
    // An empty folder has to stop here, because ChangeTodos would skip its project check for it.
    if (!shown.empty() && Confirm(Loc::Text("Dock.ClearDoneConfirm", "Remove all done todos?")))
        ChangeTodos(shown, Loc::Text("Dock.ClearDoneFailed", "Removing done todos failed: "), &IDravService::ClearDone);
}

void TfrmDravFrame::CopyId(const std::string& AId) const
{
    if (!AId.empty())
        SetClipboardText(AId);
}

// A sort column of 0 or more means the rows follow that column, so the neighbours on screen would
// not describe a place in the to-dos' own order.
bool TfrmDravFrame::CanReorder() const
{
    return lvTodos.Selected() && FListHelper.SortColumn() < 0;
}

void TfrmDravFrame::MoveTodoBy(int AIndex, int ADirection)
{
    const int neighbour = AIndex + ADirection;
    // MoveTodoBefore wants the row to insert before. From index 2, up gives 1 and down gives 4,
    // since the to-do has to pass row 3. At either end the neighbour falls outside the list and
    // nothing happens.
    if (CanReorder() && AIndex >= 0 && neighbour >= 0 && neighbour < lvTodos.Count())
        MoveTodoBefore(TodoIdOfRow(AIndex), ADirection < 0 ? neighbour : neighbour + 1, "MoveSelectedTodo");
}

void TfrmDravFrame::DropDraggedTodo(TPoint APos)
{
    const auto* target = lvTodos.GetItemAt(APos);
    // A drop beside the rows or on the dragged to-do itself changes nothing.
    if (!target || SameText(EntryOf(*target).Id, FDraggedId))
        return;
    const auto bounds = target->DisplayRect();
    // The upper half inserts before the target, the lower half after it. In a row 20 high, an
    // offset of 9 is still upper and 10 is lower.
    const bool upperHalf = APos.Y - bounds.Top < bounds.Height() / 2;
    MoveTodoBefore(FDraggedId, upperHalf ? target->Index() : target->Index() + 1, "lvTodosDragDrop");
}

void TfrmDravFrame::MoveTodoBefore(const std::string& AId, int AIndex, std::string_view ALogName)
{
    if (AId.empty())
        return;
    FSelectAfterRefresh = AId;
    ChangeTodos(FTodoDir, Loc::Text("Dock.MoveFailed", "Move failed: "), [&](IDravService& service) {
        auto reply = service.MoveTodo(AId, TodoIdOfRow(AIndex - 1), TodoIdOfRow(AIndex));
        // The error is logged under the caller's name here, and the reply is still passed on so
        // that ChangeTodos can show it.
        if (const auto error = ServiceError(reply); !error.English.empty())
            PluginLogError(std::string(ALogName) + ": " + error);
        return reply;
    });
}

void TfrmDravFrame::RebalanceOrder()
{
    // Taken before the question, so that ChangeTodos can tell if the project changed while it was
    // open.
    const auto shown = FTodoDir;
    if (Confirm(Loc::Text(
            "Dock.RebalanceConfirm",
            "Clean up sort order?\r\n\r\nGenerates fresh sort_key values for ALL todos in the project and writes "
            "that many files. If the project is under version control, all of them show up there as changed. Useful "
            "after many reorderings with long sort_key values.")))
        ChangeTodos(shown, Loc::Text("Dock.RebalanceFailed", "Rebalance failed: "), &IDravService::RebalanceOrder);
}

void TfrmDravFrame::AddLinkToIdeSpot()
{
    const auto shown = FTodoDir;
    const auto id = SelectedTodoId();
    // Without a selected to-do no link is asked for, and without a link no call is made, so the
    // dereference below always has a value. Folder and id are fixed beforehand because the list
    // may refresh meanwhile.
    if (const auto link = id.empty() ? std::nullopt : LinkToIdeSpot({}))
        ChangeTodos(shown, Loc::Text("Dock.AddLinkFailed", "Adding the link failed: "),
                    [&](IDravService& service) { return service.AddLink(id, *link, ""); });
}

} // namespace Kelm::Drav
