// Cards in columns, with drag and drop. The board only shows: it reports a drop, and its owner decides what follows
// and sets the columns anew. Cards are known by key, so that may happen at any time, also during a drag.
// Main thread only.
#pragma once

#include "platform/ui/CustomControl.h"

#include <unordered_map>

namespace Kelm {

/// A piece of a card's line. Its text is never taken for markup.
struct TCardText
{
    std::string Text;
    bool Bold = false;
    TColor Color = clWindowText;
};

struct TBoardCard
{
    std::string Key;
    std::string Title;
    std::vector<std::vector<TCardText>> Lines;
    /// A bar on the left edge, and the outline.
    TColor Mark = clNone;
    TColor Stroke = clNone;
};

struct TBoardColumn
{
    std::string Name;
    std::string HeaderText;
    TColor HeaderColor = clNone;
    std::vector<TBoardCard> Cards;
};

struct TCardDrop
{
    std::string Key;
    std::string FromColumn;
    std::string ToColumn;
    /// The cards directly above and below the new place; empty at either end.
    std::string KeyAbove;
    std::string KeyBelow;
};

class TKanbanBoard : public TCustomControl
{
public:
    explicit TKanbanBoard(TComponent* AOwner = nullptr);

    const std::vector<TBoardColumn>& Columns() const { return FColumns; }
    /// Keeps the selection and the scroll position.
    void SetColumns(std::vector<TBoardColumn> AColumns);

    /// Empty, and null, while no card on the board is selected.
    std::string SelectedKey() const;
    const TBoardColumn* SelectedColumn() const;
    void Select(const std::string& AKey);

    /// In client coordinates; empty for an unknown key.
    TRect CardRect(const std::string& AKey) const;

    /// Not for a drop that would leave the card where it is.
    std::function<void(const TCardDrop&)> OnAfterDropItem;
    /// Also for Enter.
    std::function<void(const std::string& AKey)> OnItemDblClick;

protected:
    void Paint(TCanvas& ACanvas) override;
    void Resize() override;
    void StyleChanged() override;
    void MouseDown(TMouseEvent& AEvent) override;
    void DblClick() override;
    void KeyDown(TKeyEvent& AEvent) override;
    void DoEnter() override;
    void DoExit() override;
    /// On the selected card, when it is in sight.
    std::optional<TPoint> KeyboardMenuPoint() const override;
    bool CanDragFrom(TPoint APos) override;
    bool DragOver(TControl& ASource, TPoint APos) override;
    void DragDrop(TControl& ASource, TPoint APos) override;

private:
    /// A card, or the gap above it.
    struct TPlace
    {
        int Column = 0;
        int Index = 0;

        bool operator==(const TPlace&) const = default;
    };

    void Arrange();
    /// The width of a card's text.
    int TextWidth() const;
    int TitleHeight(TCanvas& ACanvas, const std::string& ATitle);
    /// How many rows the lines of a card take at the width of its text.
    int RowsOf(TCanvas& ACanvas, const std::vector<std::vector<TCardText>>& ALines) const;
    TRect ColumnRect(int AColumn) const;
    TRect RectOf(TPlace APlace) const;
    const TBoardCard& CardAt(TPlace APlace) const { return FColumns[APlace.Column].Cards[APlace.Index]; }
    int CardCount(int AColumn) const { return static_cast<int>(FColumns[AColumn].Cards.size()); }
    int FirstCardBelow(int AColumn, int AY) const;
    std::optional<TPlace> Find(const std::string& AKey) const;
    std::optional<TPlace> HitCard(TPoint APos) const;
    std::optional<TPlace> HitGap(TPoint APos) const;
    /// Where the arrow keys begin while no card is selected: the top card of the first column that has one.
    std::optional<TPlace> FirstCard() const;
    /// The card that shows the focus while none is selected, so that the board never takes it unseen.
    std::optional<TPlace> FocusCue() const;
    void MoveSelection(int AColumns, int ARows);
    void ScrollIntoView(const TRect& ARect);

    void PaintColumn(TCanvas& ACanvas, int AColumn) const;
    void PaintCard(TCanvas& ACanvas, TPlace APlace, bool ACued) const;
    void PaintDropMark(TCanvas& ACanvas, TPlace AGap) const;

    std::vector<TBoardColumn> FColumns;
    /// For each column, where each card begins and then where the next one would.
    std::vector<std::vector<int>> FTops;
    int FColumnWidth = 0;
    int FLineHeight = 0;
    /// Wrapping is the dear part of arranging, and most titles outlive many changes of the board.
    std::unordered_map<std::string, int> FTitleHeights;
    /// Rows by a line's texts and weights; most lines ("Prio: normal") recur on many cards.
    mutable std::unordered_map<std::string, int> FLineRows;
    std::string FSelectedKey;
    std::optional<TPoint> FDragPos;
};

} // namespace Kelm
