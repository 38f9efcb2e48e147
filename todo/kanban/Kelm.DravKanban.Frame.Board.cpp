/*
 * Drives the board: shows FData, saves changes to the view settings, and turns drops and menu
 * choices into moves. After a change ReloadAndRefresh reads the folder again and rebuilds the
 * columns, so the board shows what is stored rather than what was dragged. Drops and menu moves
 * meet in ExecuteMove, which first tries without an override and leads to AskOverride when the
 * refusal can be overruled. Messages and the editor are deferred until the event that caused them
 * is over.
 */
#include "todo/kanban/Kelm.DravKanban.Frame.Board.h"

#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Timer.h"
#include "todo/kanban/Kelm.DravKanban.Columns.h"
#include "todo/model/Kelm.Drav.ErrorWordings.h"

namespace Kelm::Drav {

namespace {

constexpr char GroupByHint[] =
    "### Group by\n\nDecides what the columns stand for: `status`, `category` or `priority`. The axis also "
    "decides what a drag writes - dropping a card into another column sets exactly that field in the "
    "`<id>.json`.\n\n`Status` has a fixed set of columns with headings of its own; `category` and `priority` "
    "build their columns from the values in use, so a column without cards does not exist.\n\nThe choice is "
    "stored in `.todo\\_kanban.json` and therefore belongs to the project, not to you.";

constexpr char ShowDoneHint[] =
    "### Show Done\n\nBrings todos with status `done` onto the board. On the `status` axis the whole *Done* "
    "column comes with them; on the other axes only the cards appear.\n\nOff by default and stored in "
    "`.todo\\_kanban.json` - a project setting that goes into the repository, not a private view.";

constexpr char ShowCancelledHint[] =
    "### Show Cancelled\n\nSame for status `cancelled`: the cards - and on the `status` axis the *Cancelled* "
    "column - only appear with the box ticked.\n\nIndependent of *Show Done*, off by default, and likewise "
    "stored in `.todo\\_kanban.json` for the whole project.";

} // namespace

// The board is a window of its own, so its questions stay above it and not above the IDE, which would hide it.
TModalResult TframeBoard::Ask(const std::string& AText, const std::vector<TMessageButton>& AButtons) const
{
    // The last button is the default, so {mbYes, mbNo} defaults to no. The list must not be empty,
    // as back() needs an element.
    return MessageDlg(AText, mtWarning, AButtons,
                      {.Title = "Kanban", .Default = AButtons.back().Result, .Above = ParentForm()});
}

void TframeBoard::ShowMoveFailed(const std::string& AReason) const
{
    Ask(Loc::Format("Kanban.MoveFailed", "Move failed: %s", AReason), {mbOK});
}

TframeBoard::TframeBoard(TComponent* AOwner, TKanbanData& AData) : TFrame(AOwner), FData(AData)
{
    cbGroupBy.SetStyle(csDropDownList);
    // The order must match TKanbanAxis, because the item index is both set from it and cast to it.
    for (const char* axis : {"Status", "Category", "Priority"})
        cbGroupBy.Items().Add(axis);
    cbGroupBy.SetHint(GroupByHint);
    chkShowDone.SetHint(ShowDoneHint);
    chkShowCancelled.SetHint(ShowCancelledHint);
    cbGroupBy.OnChange = chkShowDone.OnClick = chkShowCancelled.OnClick = [this] { ChangeSettings(); };
    lblSettingsProblem.SetWordWrap(true);
    lblSettingsProblem.SetShowAccelChar(false);
    ColourProblem();
    // The colour is computed against the button face, so a change of theme calls for a new one.
    FThemeChanged = ThemeChanged().Connect([this] { ColourProblem(); });

    Board.SetPopupMenu(&pmCard);
    Board.OnAfterDropItem = [this](const TCardDrop& ADrop) { Dropped(ADrop); };
    Board.OnItemDblClick = [this](const std::string& AId) { RequestEdit(AId); };
    pmCard.OnPopup = [this] { FillCardMenu(); };

    pnlBoardToolbar.SetLayout(Column({Row({Make<TLabel>("lblGroupBy", "Group by:"), cbGroupBy, Space(8), chkShowDone,
                                           chkShowCancelled, Stretch()}),
                                      lblSettingsProblem})
                                  .Margin(8, 6));
    SetLayout(Column({pnlBoardToolbar, Grow(Board)}).Margin(0).Spacing(0));
    LocalizeComponents(*this);
}

void TframeBoard::ColourProblem()
{
    lblSettingsProblem.SetFontColor(LegibleOn(HtmlColor(0xE5484D), clBtnFace));
}

void TframeBoard::ReloadAndRefresh()
{
    FData.Reload();
    // Setting the controls can fire their change handlers. The flag makes ChangeSettings return at
    // once; otherwise it would save and reload in the middle of this refresh.
    const TScopedValue showing(FShowingSettings, true);
    cbGroupBy.SetItemIndex(FData.Settings.GroupBy);
    chkShowDone.SetChecked(FData.Settings.ShowDone);
    chkShowCancelled.SetChecked(FData.Settings.ShowCancelled);
    TStringArray problems;
    if (!FData.Settings.Problem.empty())
        problems.push_back(FData.Settings.Problem);
    if (const auto& unreadable = FData.UnreadableTodos; !unreadable.empty())
        problems.push_back(Loc::FormatCount("Kanban.TodoUnreadable", static_cast<int>(unreadable.size()),
                                            "A to-do is not on the board, since its file cannot be read: %s",
                                            "To-dos are not on the board, since their files cannot be read: %s",
                                            Join(unreadable, ", ")));
    lblSettingsProblem.SetCaption(Join(problems, "\n"));
    lblSettingsProblem.SetVisible(!problems.empty());
    Board.SetColumns(BuildColumns(FData));
}

void TframeBoard::ChangeSettings()
{
    if (FShowingSettings)
        return;
    // Read anew, so that columns which were edited by hand since the last refresh survive.
    auto settings = LoadKanbanSettings(FData.TodoDir);
    // No selection gives -1, which becomes 0, the first axis.
    settings.GroupBy = static_cast<TKanbanAxis>(std::max(0, cbGroupBy.ItemIndex()));
    settings.ShowDone = chkShowDone.Checked();
    settings.ShowCancelled = chkShowCancelled.Checked();
    const auto failure = CatchFailure([&] { SaveKanbanSettings(FData.TodoDir, settings); });
    // Runs after a failed save too, and so puts the controls back to the stored settings.
    ReloadAndRefresh();
    if (failure)
        Defer(*this, [this, message = Loc::TextOf(Errors::All, failure->Message)] { Ask(message, {mbOK}); });
}

void TframeBoard::FillCardMenu()
{
    const auto id = Board.SelectedKey();
    miEdit.SetEnabled(!id.empty());
    // Holds a copy of the id, so the command acts on the card that the menu was opened for.
    miEdit.OnClick = [this, id] { RequestEdit(id); };
    miMoveToParent.SetEnabled(!id.empty());
    miMoveToParent.Clear();
    if (id.empty())
        return;
    for (const auto& target : MoveTargets(FData)) {
        // Names no neighbouring cards, unlike a drop: the menu chooses a value, not a place.
        const TKanbanMoveRequest request{id, AxisName(FData.Settings.GroupBy), target.Value};
        // The column that the card is in is no target. A title such as "R&D" becomes "R&&D", which
        // the menu shows with a single "&".
        if (!SameText(target.Value, Board.SelectedColumn()->Name))
            miMoveToParent.Add("", ReplaceAll(target.Title, "&", "&&"), [this, request] { ExecuteMove(request); });
    }
}

void TframeBoard::Dropped(const TCardDrop& ADrop)
{
    // A drop within its column leaves FieldName and NewValue empty, so only the order changes.
    if (ADrop.FromColumn == ADrop.ToColumn)
        return ExecuteMove({.Id = ADrop.Key, .BeforeId = ADrop.KeyAbove, .AfterId = ADrop.KeyBelow});
    if (!ADrop.ToColumn.empty())
        return ExecuteMove(
            {ADrop.Key, AxisName(FData.Settings.GroupBy), ADrop.ToColumn, ADrop.KeyAbove, ADrop.KeyBelow});
    // An empty column name stands for the to-dos without a value. No move is sent, and the refresh
    // puts the card back where it is stored.
    RefreshThen([this] {
        ShowMoveFailed(Loc::Text("Kanban.NoValueDrop", "the board does not remove a value - edit the todo instead"));
    });
}

void TframeBoard::ExecuteMove(const TKanbanMoveRequest& ARequest)
{
    // MoveTodo runs right here, when the capture is initialised; only the refresh and the message
    // wait. The request is copied, because the caller's may be gone by then.
    RefreshThen([this, ARequest, failure = FData.MoveTodo(ARequest, false)] {
        if (failure)
            failure->Overridable ? AskOverride(ARequest, failure->Reason) : ShowMoveFailed(failure->Reason);
    });
}

void TframeBoard::AskOverride(const TKanbanMoveRequest& ARequest, const std::string& AReasons)
{
    const auto question = Loc::Format("Kanban.RulesRejected",
                                      "The move breaks the rules of the project:\r\n\r\n%s\r\n\r\nSet it anyway? The "
                                      "todo records the override with your Windows user name.",
                                      AReasons);
    // A copy and not a reference, as the comparison after the answer needs the folder from before
    // the question.
    const auto folder = FData.TodoDir;
    // The board follows the active project, which an agent may change while the question is open.
    if (Ask(question, {mbYes, mbNo}) != mrYes || FData.TodoDir != folder)
        return;
    // A second refusal is only reported, even if it is marked overridable, so the question is not
    // asked in a loop.
    if (const auto failure = FData.MoveTodo(ARequest, true))
        ShowMoveFailed(failure->Reason);
    ReloadAndRefresh();
}

void TframeBoard::RequestEdit(const std::string& AId)
{
    // The reload follows the handler, so what it has stored by the time it returns appears on the
    // board.
    Defer(*this, [this, AId] {
        Fire(OnEditTodo, AId);
        ReloadAndRefresh();
    });
}

/// Dialogs wait until the drag or the menu that caused them has ended.
void TframeBoard::RefreshThen(TNotifyEvent AWork)
{
    // The reload comes first, so a dialog opened by the work stands over a current board.
    Defer(*this, [this, work = std::move(AWork)] {
        ReloadAndRefresh();
        Fire(work);
    });
}

} // namespace Kelm::Drav
