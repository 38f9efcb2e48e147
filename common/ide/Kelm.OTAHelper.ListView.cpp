/*
 * Sorts a report list by header clicks, carries its layout to and from the desktop, and shows a
 * hint for each item. Clicks and a restored layout both set the sort column and direction, and
 * Reapply then brings the list and its header marks in line with them. Hints take one of two ways:
 * with the markdown hint, mouse moves start a timer that shows it; otherwise the list's own hint
 * request is answered.
 */
#include "common/ide/Kelm.OTAHelper.ListView.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm {

TListViewHelper::TListViewHelper(TListView& AListView) : FListView(AListView)
{
    FListView.OnColumnClick = [this](TListColumn& column) { ColumnClick(column.Index()); };
    FListView.OnCompare = [this](const TListItem& left, const TListItem& right) { return Compare(left, right); };

    FHintTimer.SingleShot = true;
    FHintTimer.OnTimer = [this] { ShowPendingHint(); };
    FHooks.push_back(FListView.MouseMoved.Connect([this](TPoint pos) { TrackMouse(pos); }));
    FHooks.push_back(FListView.HintRequested.Connect([this](THintInfo& hint) { FillStandardHint(hint); }));
    FHooks.push_back(FListView.MouseCrossed.Connect([this](TControl&, bool entered) {
        if (!entered)
            InvalidateItemHint();
    }));
}

TListViewHelper::~TListViewHelper()
{
    // Both handlers hold this helper's address, so they are cleared while the list still exists.
    FListView.OnColumnClick = nullptr;
    FListView.OnCompare = nullptr;
}

void TListViewHelper::ColumnClick(int AColumn)
{
    const bool reset = AColumn == ResetColumn;
    // A new column starts ascending; the sorted one flips. With column 2 ascending, a click on 2
    // gives descending, another gives ascending, and a click on 3 sorts that one ascending.
    if (!reset)
        FSortAscending = AColumn != FSortColumn || !FSortAscending;
    FSortColumn = reset ? -1 : AColumn;
    // Runs before OnReset, so the sort marks are gone and comparing is neutral by the time the
    // owner reloads.
    Reapply();
    if (reset)
        Fire(OnReset);
}

int TListViewHelper::Compare(const TListItem& AItem1, const TListItem& AItem2) const
{
    // Without a sort column all items count as equal.
    if (FSortColumn < 0)
        return 0;
    const int order = FSortColumn == ImageIndexColumn ? AItem1.ImageIndex() - AItem2.ImageIndex()
                                                      : CompareText(AItem1.Cell(FSortColumn), AItem2.Cell(FSortColumn));
    return FSortAscending ? order : -order;
}

void TListViewHelper::Reapply()
{
    // Without a sort column the items stay where they are; only the marks are cleared. The natural
    // order comes back when the owner reloads.
    if (FSortColumn >= 0)
        FListView.AlphaSort();
    const auto& columns = FListView.Columns();
    for (int i = 0; i < columns.Count(); ++i)
        columns[i].SetSortMark(i != FSortColumn ? smNone : FSortAscending ? smAscending : smDescending);
}

void TListViewHelper::SaveTo(TCustomIniFile& ADesktop, const std::string& ASection) const
{
    TListViewLayout layout{true, {}, FSortColumn, FSortAscending};
    for (int i = 0; i < FListView.Columns().Count(); ++i)
        layout.ColumnWidths.push_back(FListView.Columns()[i].Width());
    WriteListViewLayout(ADesktop, ASection, layout);
}

void TListViewHelper::Apply(const TListViewLayout& ALayout)
{
    if (!ALayout.Loaded)
        return;
    const auto& columns = FListView.Columns();
    // The saved layout may have more or fewer columns than the list, so only those in both are
    // set. A width of zero or less leaves the column as it is.
    for (int i = 0; i < std::min<int>(columns.Count(), std::ssize(ALayout.ColumnWidths)); ++i) {
        if (const int width = ALayout.ColumnWidths[i]; width > 0)
            columns[i].SetWidth(width);
    }
    const int column = ALayout.SortColumn;
    // A saved column that is out of range, or is the reset column, means no sorting.
    FSortColumn = column >= 0 && column < columns.Count() && column != ResetColumn ? column : -1;
    FSortAscending = ALayout.SortAscending;
    Reapply();
}

void TListViewHelper::InvalidateItemHint()
{
    FHintTimer.SetEnabled(false);
    FPendingIndex = -1;
    // The markdown hint is shared, so it is hidden only if this helper has shown it.
    if (std::exchange(FHintShown, false))
        HideMdHint();
}

void TListViewHelper::TrackMouse(TPoint APos)
{
    FTrackPos = APos;
    const auto* item = OnGetItemHint && UsesMdHint(FListView) ? FListView.GetItemAt(APos) : nullptr;
    // Moves within the same row neither restart the delay nor hide the hint.
    if (item && item->Index() == FPendingIndex)
        return;
    InvalidateItemHint();
    if (!item)
        return;
    // Set after InvalidateItemHint, which clears it.
    FPendingIndex = item->Index();
    if (const int delay = HintDelay >= 0 ? HintDelay : MdHintDelay(); delay > 0) {
        FHintTimer.SetInterval(delay);
        FHintTimer.Restart();
    } else {
        ShowPendingHint();
    }
}

void TListViewHelper::ShowPendingHint()
{
    // The list may have been refilled during the delay, so the index is checked again before the
    // item is read.
    if (!OnGetItemHint || !UsesMdHint(FListView) || FPendingIndex < 0 || FPendingIndex >= FListView.Count())
        return;
    const auto row = FListView.Item(FPendingIndex).DisplayRect();
    const auto text = OnGetItemHint(FPendingIndex);
    if (text.empty())
        return;
    // The anchor has no width: it lies at the last mouse position across and spans the row's
    // height.
    ShowMdHintAt(FListView, text, TRect::At(FListView.ClientToScreen({FTrackPos.X, row.Top}), {0, row.Height()}));
    FHintShown = true;
}

void TListViewHelper::FillStandardHint(THintInfo& AHint) const
{
    // The reverse of the test in TrackMouse, so an item's hint does not appear in both forms.
    const auto* item = OnGetItemHint && !UsesMdHint(FListView) ? FListView.GetItemAt(AHint.CursorPos) : nullptr;
    if (auto text = item ? OnGetItemHint(item->Index()) : ""; !text.empty()) {
        AHint.Text = std::move(text);
        AHint.CursorRect = item->DisplayRect();
    }
}

} // namespace Kelm
