/*
 * Builds the dock frame with its list and filter menu, paints the cells and keeps the filter in
 * the IDE's desktop. The choices of the filter menu go through SetFilter, which stores the filter,
 * updates the button and reads the to-dos again. The form around the frame has to cope with a
 * frame that does not exist yet, so a filter loaded from the desktop waits in FPendingFilter until
 * there is one.
 */
#include "todo/windows/Kelm.Drav.DockForm.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "todo/model/Kelm.Drav.WordCaptions.h"
#include "todo/plugin/Kelm.Drav.Lookup.h"
#include "todo/windows/Kelm.Drav.RowHint.h"
#include "todo/windows/Kelm.Drav.StatusLook.h"

namespace Kelm::Drav {
namespace {

/// In the order of TTodoColumn.
constexpr std::pair<const char*, int> ListColumns[] = {
    {"#", 40},      {"Status", 80}, {"Priority", 60}, {"MD", 30},    {"Title", 250},  {"Category", 100},
    {"Owner", 100}, {"ID", 80},     {"Updated", 130}, {"Links", 45}, {"Criteria", 60}};

// A radio item of the filter menu. Name is also the component name by which MenuItem finds it
// again.
struct TViewItem
{
    TDravDockView View;
    const char* Name;
    const char* Caption;
};

// Indexed with the view itself in pmFilterPopup and UpdateFilterButton, so each entry must stand
// at the position of its View value.
constexpr TViewItem ViewItems[] = {{dvAll, "miViewAll", "All"},
                                   {dvReady, "miViewReady", "Only ready"},
                                   {dvUnverified, "miViewUnverified", "Only unverified"}};

constexpr TColor FailedCriteriaColor = HtmlColor(0xD32F2F);

// Paints a strip 3 wide at the left edge of the cell: red for a blocked to-do, the colour of
// "done" for the other marks, nothing for dbmNone.
void DrawBlockMark(TCanvas& ACanvas, const TRect& ACell, TDravBlockMark AMark)
{
    if (AMark != dbmNone)
        ACanvas.FillRect({ACell.Left, ACell.Top, ACell.Left + 3, ACell.Bottom},
                         AMark == dbmBlocked ? clRed : StatusColor("done"));
}

} // namespace

// The signal gets the service that exists now; a frame made without one receives no change
// callbacks later either. FRefreshSignal is the last member and so is destroyed first, while the
// list and the model that a refresh uses still exist.
TfrmDravFrame::TfrmDravFrame(TComponent* AOwner)
    : TBaseFrame(AOwner), FRefreshSignal(TryGetDravService(), [this] { RefreshLogged(); })
{
    SetName("frmDravFrame");
    lblProjectInfo.SetEllipsisPosition(epEndEllipsis);
    // A folder name may contain "&", which the label would otherwise take as the mark of an
    // accelerator key.
    lblProjectInfo.SetShowAccelChar(false);
    segBarStatus.SetOptions({.CaptionMode = scCaptionValue, .Spacing = 1, .MinSegmentSize = 4});
    segBarStatus.SetFixedSize(0, 24);
    pnlTop.SetLayout(Row({Space(6), Grow(lblProjectInfo), btnFilter}).Margin(2).Spacing(0));
    SetLayout(Column({pnlTop, Grow(lvTodos), segBarStatus}).Margin(0).Spacing(0));

    // The order counts: the columns and menus must exist before LocalizeComponents goes over them,
    // UpdateFilterButton may read a menu caption, and the refresh needs the columns. RefreshLogged
    // keeps a failed reading from stopping the construction.
    BuildList();
    BuildFilterMenu();
    BuildTodoMenu();
    SetHints();
    LocalizeComponents(*this);
    AttachMdHint(*this);
    UpdateFilterButton();
    RefreshLogged();
}

void TfrmDravFrame::BuildList()
{
    for (const auto& [caption, width] : ListColumns)
        lvTodos.AddColumn(caption, width);
    // Whichever statuses the rows hold, the column shows each of their words whole in the window's language, also
    // where the desktop restores a width that was made for another language.
    std::vector<std::string> statuses;
    for (const auto& look : std::span(StatusLooks).first(std::size(StatusLooks) - 1))
        statuses.push_back(WordCaption(dwsStatus, look.Status));
    lvTodos.FitColumnToTexts(tcStatus, statuses);
    lvTodos.MultiSelect = true;
    lvTodos.OnDrawCell = [this](TListItem& row, TCellPaint& cell) { DrawCell(row, cell); };
    FListHelper.ResetColumn = tcNumber;
    // A reset builds the rows anew, because FillList adds them in the stored order.
    FListHelper.OnReset = [this] { RefreshTodos(); };
    // The hint is made on demand, since it reads the notes from disk. Its other data is that of
    // the last refresh.
    FListHelper.OnGetItemHint = [this](int index) {
        return TodoHint(EntryOf(lvTodos.Item(index)), FModel, TTodoFolder(FTodoDir));
    };
}

void TfrmDravFrame::BuildFilterMenu()
{
    // Makes a click handler from a change: it alters a copy of the current filter and hands that
    // to SetFilter, so the button and the list follow each change.
    const auto changing = [this](auto change) {
        return [this, change] {
            auto filter = FFilter;
            change(filter);
            SetFilter(filter);
        };
    };
    auto& menu = pmFilter.Items();
    // The handler may keep a reference to the item because ViewItems has static storage.
    for (const auto& item : ViewItems)
        menu.Add(item.Name, item.Caption, changing([&item](auto& filter) { filter.View = item.View; })).RadioItem =
            true;
    menu.AddSeparator("miFilterSep1");
    menu.Add("miShowDone", "Show done", changing([](auto& filter) { filter.ShowDone = !filter.ShowDone; }));
    menu.Add("miShowDeferred", "Show deferred",
             changing([](auto& filter) { filter.ShowDeferred = !filter.ShowDeferred; }));
    menu.AddSeparator("miFilterSep2");
    menu.Add("miFilterReset", "Reset filter", [this] { SetFilter({}); });

    pmFilter.Alignment = paRight;
    // The check marks are set on opening, as the filter can also change without the menu, through
    // the desktop.
    pmFilter.OnPopup = [this] { pmFilterPopup(); };
    btnFilter.OnClick = [this] {
        pmFilter.PopupComponent = &btnFilter;
        pmFilter.Popup(btnFilter.ScreenRect().BottomRight());
    };
}

void TfrmDravFrame::SetHints()
{
    // This text describes the rules of PassesFilter and the captions of UpdateFilterButton, so a
    // change there needs one here.
    btnFilter.SetHint(
        "### Filter\n\nChooses which todos the list and the status bar show. A click opens the menu.\n\n**View** "
        "- exactly one applies:\n\n- *All*: every todo, narrowed only by the two status options below.\n- *Only "
        "ready*: the todos you can work on now - status `open`, `in_progress` or `tbd`, and no blocker that is "
        "still open. A blocker counts as done when it is `done` or `cancelled`; a blocker ID without a todo "
        "counts as open.\n- *Only unverified*: the todos that count as finished (`testing` or `done`) while a "
        "required acceptance criterion is still open or has failed, and todos whose state breaks the status "
        "rules of the project.\n\n**Status** - only with the view *All*:\n\n- *Show done* adds the todos with "
        "status `done` and `cancelled`.\n- *Show deferred* adds the todos with status `deferred`.\n\nHidden "
        "items still count: a blocker that the filter drops is nevertheless evaluated for the blocked marker and "
        "for the tooltip.\n\nThe button shows the choice: *Filter* for the default, *Filter (n)* with n status "
        "options set, otherwise the name of the view. The IDE saves the choice with its desktop, next to the "
        "column widths of the list.");
    segBarStatus.SetHint(
        "### Status distribution\n\nHow the todos of this project spread over the statuses, one segment per "
        "status with its count.\n\nThe bar follows the same filter as the list (button *Filter*): with the view "
        "*All*, `done` and `cancelled` show only with *Show done* and `deferred` only with *Show deferred*; the "
        "views *Only ready* and *Only unverified* count just their todos.");
}

void TfrmDravFrame::ThemeApplied()
{
    // Starts from the current options so that the ones set in the constructor survive.
    auto options = segBarStatus.Options();
    options.BorderColor = IsDark() ? clWindowFrame : clSilver;
    segBarStatus.SetOptions(std::move(options));
}

TMenuItem& TfrmDravFrame::MenuItem(std::string_view AName) const
{
    // AName must name a menu item that this frame already has, as the result is cast and
    // dereferenced at once.
    return *static_cast<TMenuItem*>(FindComponent(AName));
}

void TfrmDravFrame::pmFilterPopup()
{
    MenuItem(ViewItems[FFilter.View].Name).SetChecked(true);
    for (const auto& [name, checked] :
         {std::pair{"miShowDone", FFilter.ShowDone}, {"miShowDeferred", FFilter.ShowDeferred}}) {
        MenuItem(name).SetChecked(checked);
        // The other views ignore the status options. Their values stay and apply again when the
        // view returns to All.
        MenuItem(name).SetEnabled(FFilter.View == dvAll);
    }
    MenuItem("miFilterReset").SetEnabled(!FFilter.IsDefault());
}

// The filter is stored first because both calls read it. The files are read again even if the
// filter is the same as before.
void TfrmDravFrame::SetFilter(const TDravDockFilter& AFilter)
{
    FFilter = AFilter;
    UpdateFilterButton();
    RefreshTodos();
}

void TfrmDravFrame::UpdateFilterButton()
{
    // With the view All and both status options set the button reads "Filter (2) ▾"; with another
    // view it shows that view's name, whatever the options are.
    const int options = FFilter.StatusOptionCount();
    const auto text = FFilter.View != dvAll ? StripHotkey(MenuItem(ViewItems[FFilter.View].Name).Caption())
                      : options == 0        ? Loc::Text("Dock.FilterCaption", "Filter")
                                            : Loc::Format("Dock.FilterCaptionCount", "Filter (%d)", options);
    btnFilter.SetCaption(text + " ▾");
}

void TfrmDravFrame::DrawCell(const TListItem& ARow, TCellPaint& ACell) const
{
    const auto& entry = EntryOf(ARow);
    // Drawn before the selection is tested, so a selected row keeps its mark.
    if (ACell.Column == tcStatus)
        DrawBlockMark(ACell.Canvas, ACell.Rect, FModel.BlockMarkOf(entry.Id));
    // The colours below are fitted to the normal window background, so a selected cell keeps its
    // own text colour.
    if (ACell.Selected)
        return;
    if (ACell.Column == tcStatus)
        ACell.Canvas.Font.Color = LegibleOn(StatusColor(entry.Status), clWindow);
    else if (ACell.Column == tcCriteria && FModel.CriteriaSummaryOf(entry.Id).RequiredFailed > 0)
        ACell.Canvas.Font.Color = LegibleOn(FailedCriteriaColor, clWindow);
}

void TfrmDrav::ShowAndSelect(const std::string& AId)
{
    // Comes before Frame() is asked, since showing the window may be what creates the frame.
    Show();
    auto* frame = Frame();
    if (!frame)
        return PluginLogWarning(
            Loc::FormatBoth("Dock.NotSelected", "ShowAndSelect: dock frame not available, %s not selected", AId));
    // The refresh gives a to-do that was just added its row. The row then joins the restored
    // selection; if the filter hides it, nothing is added.
    frame->RefreshTodos();
    frame->SelectTodoById(AId);
}

TStringArray TfrmDrav::GetSelectedTodoIds()
{
    // The same ids name other to-dos in another project.
    return Frame() && Frame()->ShowsActiveProject() ? Frame()->SelectedTodoIds() : TStringArray();
}

std::string TfrmDrav::GetCaption()
{
    return Loc::Text("Dock.Drav", "Dravik");
}

void TfrmDrav::FrameCreated(TFrame* AFrame)
{
    TDockableFormBase::FrameCreated(AFrame);
    // Serves the case that the desktop was loaded first; LoadWindowState serves the opposite
    // order.
    ApplyPendingFilter();
}

void TfrmDrav::LoadWindowState(const TCustomIniFile& ADesktop, const std::string& ASection)
{
    TDockableFormBase::LoadWindowState(ADesktop, ASection);
    FPendingFilter = ReadDockFilter(ADesktop, ASection);
    ApplyPendingFilter();
}

void TfrmDrav::SaveWindowState(TCustomIniFile& ADesktop, const std::string& ASection, bool AIsProject)
{
    TDockableFormBase::SaveWindowState(ADesktop, ASection, AIsProject);
    // Without a frame the filter that still waits is written back, so saving early does not lose
    // it. With neither, nothing is written.
    if (const auto filter = Frame() ? Frame()->Filter() : FPendingFilter)
        WriteDockFilter(*filter, ADesktop, ASection);
}

void TfrmDrav::ApplyPendingFilter()
{
    // The exchange empties FPendingFilter before SetFilter runs, so the filter is applied once
    // even if the refresh throws.
    if (FPendingFilter && Frame())
        Frame()->SetFilter(*std::exchange(FPendingFilter, std::nullopt));
}

} // namespace Kelm::Drav
