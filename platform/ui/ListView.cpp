/*
 * Keeps the list's items and maps them to the rows that TRowControl draws, selects and scrolls.
 * Without groups a row number equals the item's index; with groups GroupedRows keeps a separate
 * row table, rebuilt on the next request after ItemsChanged marks it stale. When OnData is set,
 * Filled empties an item's texts and image and has the handler supply them again whenever the item
 * is handed out. FFilling meanwhile keeps the text and image setters from reporting changes.
 * Selection changes that may touch several items run through ApplySelection, which settles the
 * flags before it fires events.
 */
#include "platform/ui/ListView.h"

#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/WidestText.h"
#include "platform/ui/core/Strings.h"

#include <deque>

namespace Kelm {

void TListItem::SetCaption(std::string AValue)
{
    SetCell(0, std::move(AValue));
}

void TListItem::SetSubItems(std::vector<std::string> AValues)
{
    // CellText prefers the views while there are any, so old ones have to go or they would hide
    // the new texts.
    FSubItemViews.clear();
    FSubItems = std::move(AValues);
    FList.ItemChanged();
}

void TListItem::SetSubItemViews(std::span<const std::string_view> AValues)
{
    FSubItems.clear();
    // Copies the views, not the characters they point to. An empty span leaves both lists empty,
    // so the item then has no sub-items.
    FSubItemViews.assign(AValues.begin(), AValues.end());
    FList.ItemChanged();
}

void TListItem::AddSubItem(std::string AValue)
{
    // A text pushed while views are present would stay hidden behind them, so they become strings
    // first.
    OwnSubItems();
    FSubItems.push_back(std::move(AValue));
    FList.ItemChanged();
}

std::string_view TListItem::CellText(int AColumn) const
{
    if (AColumn <= 0)
        return AColumn == 0 ? std::string_view(FCaption) : std::string_view();
    // Sub-items start at column 1, so column 3 reads index 2; with two sub-items that is past the
    // end and gives an empty text.
    const auto index = static_cast<std::size_t>(AColumn - 1);
    if (!FSubItemViews.empty())
        return index < FSubItemViews.size() ? FSubItemViews[index] : std::string_view();
    return index < FSubItems.size() ? std::string_view(FSubItems[index]) : std::string_view();
}

void TListItem::OwnSubItems()
{
    if (FSubItemViews.empty())
        return;
    FSubItems.assign(FSubItemViews.begin(), FSubItemViews.end());
    FSubItemViews.clear();
}

void TListItem::SetCell(int AColumn, std::string AValue)
{
    OwnSubItems();
    // Grows the sub-items just far enough: with one present, column 3 resizes to 3 and writes
    // index 2, leaving column 2 empty. A negative column resizes nothing and makes at() throw.
    if (AColumn > std::ssize(FSubItems))
        FSubItems.resize(AColumn);
    (AColumn == 0 ? FCaption : FSubItems.at(AColumn - 1)) = std::move(AValue);
    FList.ItemChanged();
}

void TListItem::SetImageIndex(int AValue)
{
    FImageIndex = AValue;
    FList.ItemChanged();
}

void TListItem::SetGroupID(int AValue)
{
    // A new group moves the item to another row, so the row table goes stale, which a mere
    // ItemChanged would not cause.
    if (std::exchange(FGroupID, AValue) != AValue && !FList.FFilling)
        FList.ItemsChanged();
}

void TListItem::SetChecked(bool AValue)
{
    // During OnData the state is stored without an event, so a handler can set check marks from
    // its data.
    if (std::exchange(FChecked, AValue) == AValue || FList.FFilling)
        return;
    FList.ItemChanged();
    Fire(FList.OnItemChecked, *this);
}

void TListItem::SetSelected(bool AValue)
{
    if (FSelected == AValue)
        return;
    // In a single-selection list the other items have to be deselected as well; the list's
    // SetSelected does that, moves the focus and fires the events. Deselecting goes on below and
    // leaves the focus where it is.
    if (AValue && !FList.MultiSelect)
        return FList.SetSelected(this);
    FSelected = AValue;
    FList.ItemChanged();
    Fire(FList.OnSelectItem, FList.Filled(*this), AValue);
}

void TListItem::MakeVisible()
{
    // Items of a collapsed group have row -1, so the group is expanded before RowOf looks for a
    // row to scroll to.
    for (int i = 0; i < FList.FGroups.Count(); ++i)
        if (auto& group = FList.FGroups[i]; group.GroupID() == FGroupID && group.Collapsed())
            group.SetCollapsed(false);
    FList.ScrollToRow(FList.RowOf(*this));
}

TRect TListItem::DisplayRect() const
{
    return FList.RowRect(FList.RowOf(*this));
}

TRect TListItem::CellRect(int AColumn) const
{
    return FList.CellRect(FList.RowOf(*this), AColumn);
}

TRect TListItem::LabelRect() const
{
    return FList.LabelRect(FList.RowOf(*this));
}

TListView::TListView(TComponent* AOwner) : TRowControl(AOwner)
{
    // A column change leaves the row table valid, whereas a group change can add, remove or move
    // rows and has to mark it stale.
    FHooks.push_back(FColumns.Changed.Connect([this] { RowsChanged(); }));
    FHooks.push_back(FGroups.Changed.Connect([this] { ItemsChanged(); }));
    FHooks.push_back(HintRequested.Connect([this](THintInfo& hint) {
        if (auto* item = GetItemAt(hint.CursorPos); item && OnInfoTip) {
            hint.CursorRect = item->DisplayRect();
            Fire(OnInfoTip, *item, hint.Text);
        }
    }));
}

TListView::~TListView()
{
    MarkDestroying();
}

TListColumn& TListView::AddColumn(const std::string& ACaption, int AWidth, TAlignment AAlignment)
{
    auto& column = FColumns.Add();
    column.FSection = {ACaption, AWidth, AAlignment};
    return column;
}

void TListView::WidenColumnToContents(int AColumn)
{
    WidenColumnsToContents({AColumn});
}

void TListView::WidenColumnsToContents(std::initializer_list<int> AColumns)
{
    // One measure for each requested column, in the order of AColumns, so both loops below step
    // through the two together.
    std::deque<TWidestText> widest;
    for (std::size_t i = 0; i < AColumns.size(); ++i)
        widest.emplace_back(Font());
    // By item, which fills a virtual one, rather than by row, of which a group's heading is no cell.
    for (int index = 0; index < Count(); ++index) {
        const auto& item = Item(index);
        for (auto texts = widest.begin(); const int column : AColumns)
            (texts++)->Add(item.CellText(column));
    }
    for (auto texts = widest.begin(); const int column : AColumns) {
        auto& shown = FColumns[column];
        // The present width takes part in the maximum, so the column never shrinks: at width 50,
        // with a caption needing 40 and texts needing 72, it becomes 72.
        shown.SetWidth(std::max({shown.Width(), CellWidthFor(shown.Caption()), CellWidthAround((texts++)->Width())}));
    }
}

void TListView::FitColumnToTexts(int AColumn, std::span<const std::string> ATexts)
{
    int width = 0;
    for (const auto& text : ATexts)
        width = std::max(width, CellWidthFor(text));
    FColumns[AColumn].SetMinWidth(width);
}

void TListView::SetShowColumnHeaders(bool AValue)
{
    FShowHeaders = AValue;
    RowsChanged();
}

void TListView::SetCheckboxes(bool AValue)
{
    FCheckboxes = AValue;
    Invalidate();
}

void TListView::SetSmallImages(TImageList* AImages)
{
    FImages = AImages;
    Invalidate();
}

TListGroup& TListView::AddGroup(const std::string& AHeader, int AGroupID)
{
    auto& group = FGroups.Add();
    group.SetHeader(AHeader);
    group.SetGroupID(AGroupID);
    return group;
}

TListItem& TListView::Item(int AIndex) const
{
    CheckListIndex(AIndex, FItems.size());
    return Filled(*FItems[AIndex]);
}

// Hands the item out ready to read. A call made while OnData is running returns the item as it
// stands, so a handler that reads the list does not start another fill. Check mark, selection,
// group and Data outlast a refill; the caption, sub-items and image do not, and stay empty if the
// handler leaves them out.
TListItem& TListView::Filled(TListItem& AItem) const
{
    if (OnData && !FFilling) {
        const TScopedValue filling(FFilling, true);
        AItem.FCaption.clear();
        AItem.FSubItems.clear();
        AItem.FSubItemViews.clear();
        AItem.FImageIndex = -1;
        OnData(AItem);
    }
    return AItem;
}

TListItem& TListView::Add(std::string ACaption, std::vector<std::string> ASubItems)
{
    auto& item = Insert(Count());
    // Written directly, since Insert has already reported the change.
    item.FCaption = std::move(ACaption);
    item.FSubItems = std::move(ASubItems);
    return item;
}

TListItem& TListView::Insert(int AIndex)
{
    // One more than the size, because inserting at Count() appends: with three items, 0 to 3 are
    // valid.
    CheckListIndex(AIndex, FItems.size() + 1);
    auto& item = **FItems.emplace(FItems.begin() + AIndex, NewItem());
    Renumber(AIndex);
    return item;
}

void TListView::Delete(int AIndex)
{
    CheckListIndex(AIndex, FItems.size());
    // The focus is a plain pointer and would dangle once the item is erased.
    if (FFocused == FItems[AIndex].get())
        FFocused = nullptr;
    FItems.erase(FItems.begin() + AIndex);
    Renumber(AIndex);
}

// Builds the item in the list's own pool and gives its pointer a deleter that returns the memory
// there. FItemMemory is declared before FItems and is therefore destroyed after it, which the
// deleters rely on.
TListView::TOwnedItem TListView::NewItem()
{
    void* memory = FItemMemory.allocate(sizeof(TListItem), alignof(TListItem));
    return TOwnedItem(new (memory) TListItem(*this), {&FItemMemory});
}

void TListView::TItemRelease::operator()(TListItem* AItem) const
{
    // The pool knows nothing of the item's type, so the destructor is called by hand. Size and
    // alignment have to match those passed to allocate.
    AItem->~TListItem();
    Memory->deallocate(AItem, sizeof(TListItem), alignof(TListItem));
}

void TListView::Clear()
{
    SetCount(0);
}

// Items below the new count keep their state. Going from 5 to 8 keeps 5 and appends 3; going from
// 5 to 2 drops the last 3, and the focus if it was on one of them. A negative count empties the
// list. Even an unchanged count goes through Renumber, so the rows are reported as changed.
void TListView::SetCount(int ACount)
{
    const int kept = std::clamp(ACount, 0, Count());
    if (FFocused && FFocused->FIndex >= kept)
        FFocused = nullptr;
    FItems.resize(kept);
    while (Count() < ACount)
        FItems.emplace_back(NewItem());
    Renumber(kept);
}

void TListView::AlphaSort()
{
    std::vector<TListItem*> order;
    for (const auto& item : FItems)
        order.push_back(item.get());
    // The items stay in place until the order is known, since OnCompare may look at the list, or fail.
    std::ranges::stable_sort(order, [this](const TListItem* left, const TListItem* right) {
        return (OnCompare ? OnCompare(*left, *right) : UnicodeCompareText(left->FCaption, right->FCaption)) < 0;
    });
    std::vector<TOwnedItem> sorted;
    for (const auto* item : order)
        sorted.push_back(std::move(FItems[item->FIndex]));
    FItems = std::move(sorted);
    Renumber(0);
}

void TListView::Renumber(int AFrom)
{
    for (int i = AFrom; i < Count(); ++i)
        FItems[i]->FIndex = i;
    // Tells a running ApplySelection that its item pointers may no longer be valid.
    ++FRevision;
    ItemsChanged();
}

void TListView::ItemsChanged()
{
    // Marked before RowsChanged, so that a request for rows made from there gets the new ones.
    FRowsStale = true;
    RowsChanged();
}

void TListView::ItemChanged()
{
    if (!FFilling)
        RowsChanged();
}

// Rebuilds the row table if it is stale and sets each item's FRow. Items whose ID matches no group
// come first, then each group's heading and, unless it is collapsed, its items. With A in no
// group, B in expanded group 1 and C in collapsed group 2, the rows are A, heading 1, B, heading
// 2, and C keeps row -1.
const std::vector<TListView::TRow>& TListView::GroupedRows() const
{
    if (!std::exchange(FRowsStale, false))
        return FRows;
    std::unordered_map<int, std::vector<TListItem*>> members;
    for (int i = 0; i < FGroups.Count(); ++i)
        members[FGroups[i].GroupID()];
    FRows.clear();
    const auto addRow = [this](TListItem* item) {
        item->FRow = static_cast<int>(FRows.size());
        FRows.push_back({item});
    };
    for (const auto& item : FItems) {
        item->FRow = -1;
        if (const auto group = members.find(item->FGroupID); group != members.end())
            group->second.push_back(item.get());
        else
            addRow(item.get());
    }
    for (int i = 0; i < FGroups.Count(); ++i) {
        // Taking the items out means that of two groups with the same ID the first gets them and
        // the second counts as empty. An empty group shows no heading.
        const auto items = std::exchange(members[FGroups[i].GroupID()], {});
        if (!items.empty())
            FRows.push_back({nullptr, &FGroups[i]});
        if (!FGroups[i].Collapsed())
            std::ranges::for_each(items, addRow);
    }
    return FRows;
}

TListView::TRow TListView::RowData(int ARow) const
{
    // A row out of range makes at() throw. With groups, exactly one of Item and Group is set in
    // the result.
    return FGroups.Count() == 0 ? TRow{FItems.at(ARow).get()} : GroupedRows().at(ARow);
}

int TListView::RowCount() const
{
    return FGroups.Count() == 0 ? Count() : static_cast<int>(GroupedRows().size());
}

int TListView::RowOf(const TListItem& AItem) const
{
    if (FGroups.Count() == 0)
        return AItem.FIndex;
    // Called for its side effect of bringing FRow up to date.
    GroupedRows();
    return AItem.FRow;
}

TListItem* TListView::GetItemAt(TPoint APos) const
{
    const int row = RowAt(APos);
    // A group's heading has no item, so a point on it gives null just as blank space does.
    auto* item = row < 0 ? nullptr : RowData(row).Item;
    return item ? &Filled(*item) : nullptr;
}

TListItem* TListView::Selected() const
{
    const auto found = std::ranges::find_if(FItems, &TListItem::FSelected);
    return found == FItems.end() ? nullptr : &Filled(**found);
}

void TListView::SetSelected(TListItem* AItem)
{
    FFocused = AItem;
    ApplySelection([AItem](const TListItem& item) { return &item == AItem; });
}

int TListView::ItemIndex() const
{
    const auto* item = Selected();
    return item ? item->FIndex : -1;
}

void TListView::SetItemIndex(int AIndex)
{
    // An index out of range clears the selection.
    SetSelected(AIndex >= 0 && AIndex < Count() ? FItems[AIndex].get() : nullptr);
}

std::vector<TListItem*> TListView::SelectedItems() const
{
    std::vector<TListItem*> selected;
    for (const auto& item : FItems)
        if (item->FSelected)
            selected.push_back(&Filled(*item));
    return selected;
}

void TListView::SelectAll()
{
    ApplySelection([](const TListItem&) { return true; });
}

void TListView::SetItemFocused(TListItem* AItem)
{
    FFocused = AItem;
    Invalidate();
}

void TListView::ApplySelection(const std::function<bool(const TListItem&)>& AWanted)
{
    std::vector<TListItem*> changed;
    // AWanted sees the item's old state, as the flag is exchanged only after the answer.
    for (const auto& item : FItems)
        if (const bool wanted = AWanted(*item); std::exchange(item->FSelected, wanted) != wanted)
            changed.push_back(item.get());
    Invalidate();
    // Deselected items come first, so moving the selection from item 2 to item 5 reports 2 as
    // deselected, then 5 as selected.
    std::ranges::stable_partition(changed, std::logical_not(), &TListItem::FSelected);
    // A handler may also destroy the list, so the reference is tested before FRevision is read
    // again.
    const TComponentRef self(this);
    const auto revision = FRevision;
    for (auto* item : changed) {
        // A handler that refills the list takes the remaining items away.
        if (!self || revision != FRevision || !OnSelectItem)
            return;
        Fire(OnSelectItem, Filled(*item), item->FSelected);
    }
}

TRowShape TListView::ShapeOf(int ARow) const
{
    const auto row = RowData(ARow);
    if (row.Group)
        return {.Outline = true, .Expanded = !row.Group->Collapsed(), .Heading = true};
    const auto& item = Filled(*row.Item);
    return {.Check = FCheckboxes ? std::optional(item.FChecked ? cbChecked : cbUnchecked) : std::nullopt,
            .Images = FImages,
            .ImageIndex = item.FImageIndex};
}

std::string TListView::CellText(int ARow, int AColumn) const
{
    // ShapeOf, which is always asked first, has filled a virtual item.
    const auto row = RowData(ARow);
    // Trim drops the gap when there is no subtitle. The heading has the same text whatever the
    // column.
    return row.Item ? row.Item->Cell(AColumn) : Trim(row.Group->Header() + "   " + row.Group->Subtitle());
}

bool TListView::RowSelected(int ARow) const
{
    const auto* item = RowData(ARow).Item;
    return item && item->FSelected;
}

int TListView::FocusedRow() const
{
    return FFocused ? RowOf(*FFocused) : -1;
}

void TListView::SelectRows(int AAnchor, int AFocus, TSelectMode AMode)
{
    // Null when the row is a heading, which leaves the list without a focused item.
    FFocused = RowData(AFocus).Item;
    ApplySelection(
        [&](const TListItem& item) { return SelectedAfter(RowOf(item), item.FSelected, AAnchor, AFocus, AMode); });
}

std::vector<THeaderSection> TListView::Sections() const
{
    std::vector<THeaderSection> sections;
    for (int i = 0; i < FColumns.Count(); ++i)
        sections.push_back(FColumns[i].FSection);
    return sections;
}

bool TListView::ShowsHeader() const
{
    return FShowHeaders && FColumns.Count() > 0;
}

void TListView::SectionResized(int AColumn, int AWidth)
{
    // An automatic column takes the room the others leave, so it has to stop doing so for the
    // user's width to hold.
    FColumns[AColumn].SetAutoSize(false);
    FColumns[AColumn].SetWidth(AWidth);
}

void TListView::SectionClicked(int AColumn)
{
    Fire(OnColumnClick, FColumns[AColumn]);
}

void TListView::ToggleCheck(int ARow)
{
    if (auto* item = RowData(ARow).Item)
        item->SetChecked(!item->FChecked);
}

void TListView::ToggleExpanded(int ARow)
{
    if (auto* group = RowData(ARow).Group)
        group->SetCollapsed(!group->Collapsed());
}

void TListView::BlankClicked()
{
    ClearSelection();
}

void TListView::PaintHeading(TCanvas& ACanvas, int ARow, const TRowShape& AShape)
{
    auto* group = RowData(ARow).Group;
    if (!OnDrawGroupHeader || !group)
        return TRowControl::PaintHeading(ACanvas, ARow, AShape);
    const TCanvasState state(ACanvas);
    auto row = RowRect(ARow);
    // Keeps what the handler draws from spilling into neighbouring rows.
    ACanvas.Clip(row);
    Fire(OnDrawGroupHeader, *group, ACanvas, row);
}

void TListView::PaintCell(int ARow, TCellPaint& ACell)
{
    // Expects the row of an item; headings go through PaintHeading. OnDrawCell runs first, so its
    // changes to ACell reach the drawing by the base class.
    auto& item = *RowData(ARow).Item;
    Fire(OnDrawCell, item, ACell);
    TRowControl::PaintCell(ARow, ACell);
    Fire(OnAfterDrawCell, item, ACell);
}

} // namespace Kelm
