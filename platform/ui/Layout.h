// Rows, columns and grids of controls, for TWinControl::SetLayout. Main thread only.
//
//   SetLayout(Column({Grid(2, {lblName, edtName, lblKind, cmbKind}), Grow(lvItems), Row({Stretch(), btnOk,
//   btnCancel})}));
//
// Lists, memos, pages and custom controls take the spare room by themselves; Grow says who gets it, and how much.
// A hidden control takes no room.
#pragma once

#include <optional>
#include <vector>

namespace Kelm {

class TControl;

struct TLayoutItem
{
    enum TKind { lkControl, lkRow, lkColumn, lkGrid, lkFlow, lkSpace };
    enum TPlace { lpFill, lpTop, lpLeft, lpCenter };

    TLayoutItem(TControl& AControl) : Kind(lkControl), Control(&AControl) {}
    explicit TLayoutItem(TKind AKind) : Kind(AKind) {}

    /// Around a row, column or grid. The outermost one has its container's usual margin, the others none.
    TLayoutItem Margin(int AAll) && { return std::move(*this).Margin(AAll, AAll); }
    TLayoutItem Margin(int AHorizontal, int AVertical) &&;
    /// Between its items; 6 unless set.
    TLayoutItem Spacing(int APixels) &&;

    TKind Kind;
    TControl* Control = nullptr;
    std::vector<TLayoutItem> Items;
    TPlace Place = lpFill;
    int Weight = 0;
    /// Of a grid its columns, of a space its pixels.
    int Extent = 0;
    int ColumnSpan = 1;
    int Gap = 6;
    std::optional<int> MarginX, MarginY;
};

TLayoutItem Row(std::vector<TLayoutItem> AItems);
TLayoutItem Column(std::vector<TLayoutItem> AItems);
/// Filled row by row. Space() leaves a cell empty; Grow widens the item's column.
TLayoutItem Grid(int AColumns, std::vector<TLayoutItem> AItems);
/// Side by side while they fit, the rest on further rows, for what must fit a narrow place: it needs no more width than
/// its widest item. Items keep the width they would like, and Grow lets one widen up to its maximum size; each gives
/// way to a narrow row down to its minimum.
TLayoutItem Flow(std::vector<TLayoutItem> AItems);

TLayoutItem Grow(TLayoutItem AItem, int AWeight = 1);
/// Over several columns of a grid.
TLayoutItem Span(TLayoutItem AItem, int AColumns);
/// At its own size instead of filling its cell.
TLayoutItem AtTop(TLayoutItem AItem);
TLayoutItem AtLeft(TLayoutItem AItem);
TLayoutItem Centered(TLayoutItem AItem);
/// Empty room that grows, and empty room that does not.
TLayoutItem Stretch(int AWeight = 1);
TLayoutItem Space(int APixels = 0);

} // namespace Kelm
