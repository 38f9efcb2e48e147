// The status rules as two grids of ticks. Each class fills a string grid, switches its cells and turns them back into
// members of the rules file. Main thread only.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "platform/ui/StringGrid.h"
#include "todo/model/Kelm.Drav.WordCaptions.h"

#include <vector>

namespace Kelm::Drav {

/// A column or row of a grid: the word that the rules file writes for it, if any, and what the grid shows.
struct TGridHeading
{
    std::string Word, Caption;
};
using TGridHeadings = std::vector<TGridHeading>;

/// Headings in row 0 and column 0; a click or the space bar switches any other cell.
class TTickGrid
{
public:
    TTickGrid(const TTickGrid&) = delete;
    TTickGrid& operator=(const TTickGrid&) = delete;
    virtual ~TTickGrid();

protected:
    TTickGrid(TStringGrid& AGrid, TGridHeadings AColumns, TGridHeadings ARows);

    /// Clears the cells that the one just switched excludes.
    virtual void Toggled(int ACol, int ARow) = 0;

    bool Ticked(int ACol, int ARow) const;
    /// A cell that stands for no choice stays as it is.
    void SetTicked(int ACol, int ARow, bool ATicked);
    /// Ticks those columns of the range whose word is one of AWords, and clears the others.
    void TickWords(int ARow, int AFirstCol, int ALastCol, const TJson& AWords);
    TJson TickedWords(int ARow, int AFirstCol, int ALastCol) const;
    const std::string& RowWord(int ARow) const { return FRows[ARow - 1].Word; }
    int LastCol() const { return FGrid.ColCount() - 1; }

    TStringGrid& FGrid;

private:
    void ToggleCell(int ACol, int ARow);
    void FitGridColumns();

    TGridHeadings FColumns, FRows;
};

/// From the status of the row to that of the column.
class TTransitionGrid : public TTickGrid
{
public:
    explicit TTransitionGrid(TStringGrid& AGrid);

    void ShowRules(const TJson& ARules);
    TJson Transitions() const;

private:
    void Toggled(int ACol, int ARow) override;
};

/// What must hold before the status of the row is set.
class TConditionGrid : public TTickGrid
{
public:
    explicit TConditionGrid(TStringGrid& AGrid);

    void ShowRules(const TJson& ARules);
    TJson Conditions() const;
    TJson IdeOnly() const;

private:
    void Toggled(int ACol, int ARow) override;
};

} // namespace Kelm::Drav
