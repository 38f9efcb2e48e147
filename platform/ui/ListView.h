// A report list: columns, whole-row selection, check boxes, images and groups. Main thread only.
// Changes are cheap and drawn later, so filling it needs no bracket.
#pragma once

#include "platform/ui/RowControl.h"
#include "platform/ui/core/Collection.h"

#include <any>
#include <memory_resource>
#include <span>
#include <string_view>

namespace Kelm {

class TListView;

class TListColumn : public TCollectionItem
{
public:
    KELM_PUBLISHED
    std::string Caption() const { return FSection.Caption; }
    void SetCaption(const std::string& AValue) { Store(FSection.Caption, AValue); }
    int Width() const { return FSection.Width; }
    void SetWidth(int AValue) { Store(FSection.Width, AValue); }
    TAlignment Alignment() const { return FSection.Alignment; }
    void SetAlignment(TAlignment AValue) { Store(FSection.Alignment, AValue); }
    /// Also takes the room that the other columns leave.
    bool AutoSize() const { return FSection.AutoSize; }
    void SetAutoSize(bool AValue) { Store(FSection.AutoSize, AValue); }
    int MinWidth() const { return FSection.MinWidth; }
    void SetMinWidth(int AValue) { Store(FSection.MinWidth, AValue); }
    TSortMark SortMark() const { return FSection.SortMark; }
    void SetSortMark(TSortMark AValue) { Store(FSection.SortMark, AValue); }

private:
    friend class TListView;
    THeaderSection FSection{.Caption = {}, .Width = 50};
};

class TListGroup : public TCollectionItem
{
public:
    KELM_PUBLISHED
    std::string Header() const { return FHeader; }
    void SetHeader(const std::string& AValue) { Store(FHeader, AValue); }
    std::string Subtitle() const { return FSubtitle; }
    void SetSubtitle(const std::string& AValue) { Store(FSubtitle, AValue); }
    int GroupID() const { return FGroupID; }
    void SetGroupID(int AValue) { Store(FGroupID, AValue); }
    bool Collapsed() const { return FCollapsed; }
    void SetCollapsed(bool AValue) { Store(FCollapsed, AValue); }

private:
    std::string FHeader;
    std::string FSubtitle;
    int FGroupID = -1;
    bool FCollapsed = false;
};

class TListItem
{
public:
    int Index() const { return FIndex; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(std::string AValue);
    void SetSubItems(std::vector<std::string> AValues);
    /// For OnData: texts that stay where they are until the item is filled again, such as those of data that the
    /// list's owner holds, shown without a copy. The owner empties the list before it lets them go.
    void SetSubItemViews(std::span<const std::string_view> AValues);
    void AddSubItem(std::string AValue);
    /// By column; empty for a missing sub-item. A copy, since reading a virtual list's item again fills it anew.
    std::string Cell(int AColumn) const { return std::string(CellText(AColumn)); }
    void SetCell(int AColumn, std::string AValue);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    int GroupID() const { return FGroupID; }
    void SetGroupID(int AValue);

    /// These two fire the list's events, from code too.
    bool Checked() const { return FChecked; }
    void SetChecked(bool AValue);
    bool Selected() const { return FSelected; }
    void SetSelected(bool AValue);
    void MakeVisible();
    /// In client coordinates: the row, one cell, the caption's text. Empty in a collapsed group.
    TRect DisplayRect() const;
    TRect CellRect(int AColumn) const;
    TRect LabelRect() const;

    std::any Data;

private:
    friend class TListView;

    /// What Cell copies, valid until the item is filled again.
    std::string_view CellText(int AColumn) const;
    /// Turns texts given as views into texts of the item's own, for a change of one of them.
    void OwnSubItems();
    explicit TListItem(TListView& AList) : FList(AList) {}

    TListView& FList;
    std::string FCaption;
    std::vector<std::string> FSubItems;
    /// In place of FSubItems while not empty.
    std::vector<std::string_view> FSubItemViews;
    int FIndex = 0;
    int FRow = -1;
    int FImageIndex = -1;
    int FGroupID = -1;
    bool FChecked = false;
    bool FSelected = false;
};

class TListView : public TRowControl
{
public:
    KELM_PUBLISHED
    explicit TListView(TComponent* AOwner = nullptr);
    ~TListView() override;

    TCollectionOf<TListColumn>& Columns() { return FColumns; }
    TListColumn& AddColumn(const std::string& ACaption, int AWidth, TAlignment AAlignment = taLeftJustify);
    /// Widens the column, never narrows it, until its caption and the texts of all rows show whole.
    void WidenColumnToContents(int AColumn);
    /// The same for several columns, with each item of a virtual list filled once for all of them.
    void WidenColumnsToContents(std::initializer_list<int> AColumns);
    /// Keeps the column, whatever width it is given or restored to, wide enough for each of the texts: for a column
    /// whose texts are a few known words, so that it shows whichever of them the rows hold whole.
    void FitColumnToTexts(int AColumn, std::span<const std::string> ATexts);
    bool ShowColumnHeaders() const { return FShowHeaders; }
    void SetShowColumnHeaders(bool AValue);
    bool Checkboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool AValue);
    TImageList* SmallImages() const { return FImages; }
    void SetSmallImages(TImageList* AImages);
    /// While there are groups, items stand below their group's heading; those of no group come first.
    TCollectionOf<TListGroup>& Groups() { return FGroups; }
    TListGroup& AddGroup(const std::string& AHeader, int AGroupID);

    int Count() const { return static_cast<int>(FItems.size()); }
    TListItem& Item(int AIndex) const;
    TListItem& Add(std::string ACaption = {}, std::vector<std::string> ASubItems = {});
    TListItem& Insert(int AIndex);
    /// Deleting fires no selection event.
    void Delete(int AIndex);
    void Clear();
    /// For a virtual list: that many items, each filled by OnData whenever it is needed.
    void SetCount(int ACount);
    /// Stable; by OnCompare, or else by caption ignoring case.
    void AlphaSort();
    TListItem* GetItemAt(TPoint APos) const;
    using TRowControl::ColumnAt;
    using TRowControl::SetTopRow;
    using TRowControl::TopRow;

    /// The first selected item. Setting it selects and focuses only that one, or none.
    TListItem* Selected() const;
    void SetSelected(TListItem* AItem);
    int ItemIndex() const;
    void SetItemIndex(int AIndex);
    std::vector<TListItem*> SelectedItems() const;
    int SelCount() const { return static_cast<int>(SelectedItems().size()); }
    void SelectAll();
    void ClearSelection() { SetSelected(nullptr); }
    void SetItemFocused(TListItem* AItem);

    std::function<void(TListColumn&)> OnColumnClick;
    /// Below, at or above 0.
    std::function<int(const TListItem&, const TListItem&)> OnCompare;
    std::function<void(TListItem&)> OnData;
    /// For each item whose state changed, once the whole selection is in place.
    std::function<void(TListItem&, bool ASelected)> OnSelectItem;
    std::function<void(TListItem&)> OnItemChecked;
    std::function<void(TListItem&, std::string& AText)> OnInfoTip;
    /// Before and after a cell's text is drawn.
    std::function<void(TListItem&, TCellPaint&)> OnDrawCell;
    std::function<void(TListItem&, TCellPaint&)> OnAfterDrawCell;
    /// Draws a group's heading in place of the list: over the whole row, with the list's font on the canvas.
    std::function<void(TListGroup&, TCanvas&, const TRect&)> OnDrawGroupHeader;

protected:
    int RowCount() const override;
    TRowShape ShapeOf(int ARow) const override;
    std::string CellText(int ARow, int AColumn) const override;
    bool RowSelected(int ARow) const override;
    int FocusedRow() const override;
    void SelectRows(int AAnchor, int AFocus, TSelectMode AMode) override;
    std::vector<THeaderSection> Sections() const override;
    bool ShowsHeader() const override;
    void SectionResized(int AColumn, int AWidth) override;
    void SectionClicked(int AColumn) override;
    void ToggleCheck(int ARow) override;
    void ToggleExpanded(int ARow) override;
    void BlankClicked() override;
    void PaintCell(int ARow, TCellPaint& ACell) override;
    void PaintHeading(TCanvas& ACanvas, int ARow, const TRowShape& AShape) override;

private:
    friend class TListItem;
    struct TRow
    {
        TListItem* Item = nullptr;
        TListGroup* Group = nullptr;
    };

    const std::vector<TRow>& GroupedRows() const;
    TRow RowData(int ARow) const;
    int RowOf(const TListItem& AItem) const;
    TListItem& Filled(TListItem& AItem) const;
    void Renumber(int AFrom);
    void ItemsChanged();
    void ItemChanged();
    void ApplySelection(const std::function<bool(const TListItem&)>& AWanted);

    TCollectionOf<TListColumn> FColumns;
    TCollectionOf<TListGroup> FGroups;
    std::vector<THook> FHooks;
    struct TItemRelease
    {
        std::pmr::memory_resource* Memory = nullptr;
        void operator()(TListItem* AItem) const;
    };
    using TOwnedItem = std::unique_ptr<TListItem, TItemRelease>;
    TOwnedItem NewItem();

    /// The items lie together in memory, so that filling and emptying a long list walks it in order.
    std::pmr::unsynchronized_pool_resource FItemMemory;
    std::vector<TOwnedItem> FItems;
    mutable std::vector<TRow> FRows;
    mutable bool FRowsStale = false;
    mutable bool FFilling = false;
    unsigned FRevision = 0;
    TListItem* FFocused = nullptr;
    TComponentRef<TImageList> FImages;
    bool FShowHeaders = true;
    bool FCheckboxes = false;
};

} // namespace Kelm
