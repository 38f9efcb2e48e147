// A table of editable texts. Main thread only. Rows count from 0 and include the heading row, if there is one.
#pragma once

#include "platform/ui/Control.h"

namespace Kelm {

class TStringGrid : public TWinControl
{
public:
    KELM_PUBLISHED
    /// Starts with one column and one row, no heading, editable. The last column takes the spare width.
    explicit TStringGrid(TComponent* AOwner = nullptr);

    int ColCount() const;
    void SetColCount(int ACount);
    int RowCount() const;
    void SetRowCount(int ACount);
    /// 1 puts a heading row in front of the others; otherwise 0.
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int ACount);
    /// That many leading columns look like headings and cannot be edited.
    void SetFixedCols(int ACount);
    /// Centres the headings and the cells, except those of fixed columns.
    void CenterCells();
    /// Takes the height of the rows it has now, and never shows scroll bars.
    void FitToRows();
    /// The current cell's whole row is selected, not the cell alone.
    void SelectWholeRows();
    void SetColWidth(int ACol, int AWidth);
    /// Shares the width that the columns before AFirstCol leave evenly among the others, none narrower than its
    /// heading, and keeps the grid at least as wide as that needs.
    void ShareWidth(int AFirstCol);
    bool Editing() const;
    void SetEditing(bool AValue);

    /// Empty, and without effect, outside the grid. Text that is being typed counts already.
    std::string Cell(int ACol, int ARow) const;
    void SetCell(int ACol, int ARow, const std::string& AText);
    TRect CellRect(int ACol, int ARow) const;
    /// Column and row at a client point, as X and Y; nothing outside the cells and on the heading row.
    std::optional<TPoint> CellAt(TPoint APos) const;

    /// The current cell. Moving it fires OnSelectCell, from code too.
    int Col() const;
    int Row() const;
    void SetCol(int ACol);
    void SetRow(int ARow);

    /// Col and Row tell of the new cell already.
    std::function<void(int ACol, int ARow)> OnSelectCell;
    /// With each change that the user makes.
    std::function<void(int ACol, int ARow, const std::string& AText)> OnSetEditText;

private:
    void SetExtent(int ACols, int ARows);

    int FFixedRows = 0;
};

} // namespace Kelm
