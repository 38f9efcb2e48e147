/*
 * Shows the status rules of a JSON object as ticks and builds JSON from the ticks again. The base
 * class sets up a borrowed string grid, routes clicks and the space bar through ToggleCell, and
 * then calls Toggled, where the derived grids clear ticks that contradict the new one. The cell
 * texts are the only record of the choices: ShowRules writes them, and Transitions, Conditions and
 * IdeOnly read them back. Headings are stored from index 0 while their cells start at 1, hence the
 * offset of one wherever a column or row is turned into its word.
 */
#include "todo/dialogs/Kelm.Drav.RuleGrids.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "todo/model/Kelm.Drav.Criteria.h"
#include "todo/model/Kelm.Drav.Workflow.h"

namespace Kelm::Drav {
namespace {

constexpr char Tick[] = "✓";
constexpr char NoChoice[] = "·";
constexpr int LabelColumnWidth = 100;

constexpr int FreeCol = 1;
constexpr int IdeOnlyCol = 1;
constexpr int FirstWordCol = 2;

/// The words of a set with their names, between a first and a last heading that stand for no word; an empty one is
/// left out.
TGridHeadings Headings(const TGridHeading& AFirst, TWords AWords, TDravWordSet ASet, const TGridHeading& ALast = {})
{
    TGridHeadings headings{AFirst};
    for (const auto word : AWords)
        headings.push_back({std::string(word), WordCaption(ASet, word)});
    headings.push_back(ALast);
    // Drops an omitted first or last heading, which lets the condition grid's rows begin directly
    // with a status. A word with an empty caption would go as well and shift those after it.
    std::erase_if(headings, [](const TGridHeading& AHeading) { return AHeading.Caption.empty(); });
    return headings;
}

TGridHeading Label(std::string_view AKey, std::string_view AEnglish)
{
    return {"", Loc::Text(AKey, AEnglish)};
}

bool HasWord(const TJson& AWords, std::string_view AWord)
{
    return std::ranges::any_of(AWords.Items(), [&](const TJson& word) { return SameText(word.Text(), AWord); });
}

/// Ignores case; the last one wins.
const TJson* FindMember(const TJson& AObject, std::string_view AName)
{
    const TJson* found = nullptr;
    for (const auto& member : AObject.Members())
        if (SameText(member.Name, AName))
            found = &member.Value;
    return found;
}

} // namespace

TTickGrid::TTickGrid(TStringGrid& AGrid, TGridHeadings AColumns, TGridHeadings ARows)
    : FGrid(AGrid), FColumns(std::move(AColumns)), FRows(std::move(ARows))
{
    FGrid.SetEditing(false);
    FGrid.SetFixedRows(1);
    FGrid.SetFixedCols(1);
    FGrid.SetColCount(static_cast<int>(FColumns.size()) + 1);
    FGrid.SetRowCount(static_cast<int>(FRows.size()) + 1);
    for (int col = 1; col < FGrid.ColCount(); ++col)
        FGrid.SetCell(col, 0, FColumns[col - 1].Caption);
    for (int row = 1; row < FGrid.RowCount(); ++row)
        FGrid.SetCell(0, row, FRows[row - 1].Caption);
    FGrid.CenterCells();
    FGrid.FitToRows();
    FitGridColumns();
    FGrid.SetCol(1);

    FGrid.OnResize = [this] { FitGridColumns(); };
    FGrid.OnMouseUp = [this](TMouseEvent& event) {
        if (const auto cell = FGrid.CellAt(event.Pos); cell && event.Button == mbLeft)
            ToggleCell(cell->X, cell->Y);
    };
    FGrid.OnKeyPress = [this](TKeyEvent& event) {
        // Other keys stay unhandled, so the grid can still use them, for instance to move the
        // selection.
        event.Handled = event.Key == vkSpace;
        if (event.Handled)
            ToggleCell(FGrid.Col(), FGrid.Row());
    };
}

TTickGrid::~TTickGrid()
{
    // The handlers capture this object, while the grid is only borrowed and may live on; a later
    // resize or click would then reach a destroyed object.
    FGrid.OnResize = nullptr;
    FGrid.OnMouseUp = nullptr;
    FGrid.OnKeyPress = nullptr;
}

void TTickGrid::FitGridColumns()
{
    FGrid.SetColWidth(0, LabelColumnWidth);
    FGrid.ShareWidth(1);
}

void TTickGrid::ToggleCell(int ACol, int ARow)
{
    if (!FGrid.Enabled() || ACol < 1 || ARow < 1 || FGrid.Cell(ACol, ARow) == NoChoice)
        return;
    // The tick changes first, so Toggled can tell from the cell whether it was set or cleared.
    SetTicked(ACol, ARow, !Ticked(ACol, ARow));
    Toggled(ACol, ARow);
}

bool TTickGrid::Ticked(int ACol, int ARow) const
{
    return FGrid.Cell(ACol, ARow) == Tick;
}

void TTickGrid::SetTicked(int ACol, int ARow, bool ATicked)
{
    // The guard lets TickWords run over a whole row without wiping the mark on the diagonal.
    if (FGrid.Cell(ACol, ARow) != NoChoice)
        FGrid.SetCell(ACol, ARow, ATicked ? Tick : "");
}

void TTickGrid::TickWords(int ARow, int AFirstCol, int ALastCol, const TJson& AWords)
{
    for (int col = AFirstCol; col <= ALastCol; ++col)
        SetTicked(col, ARow, HasWord(AWords, FColumns[col - 1].Word));
}

TJson TTickGrid::TickedWords(int ARow, int AFirstCol, int ALastCol) const
{
    auto words = TJson::Array();
    for (int col = AFirstCol; col <= ALastCol; ++col)
        if (Ticked(col, ARow))
            words.Append(FColumns[col - 1].Word);
    return words;
}

// Row 1 stands for "new" and has no column of its own, so the cells without a choice start at
// column 2, row 2, where the first status meets itself. This needs both heading lists to keep the
// same order.
TTransitionGrid::TTransitionGrid(TStringGrid& AGrid)
    : TTickGrid(AGrid, Headings(Label("Workflow.ColFree", "free"), Statuses, dwsStatus),
                Headings({std::string(NewStatus), Loc::Text("Workflow.RowNew", "new")}, Statuses, dwsStatus))
{
    // "free" heads the columns as "new" heads the rows, so each status meets itself on the diagonal.
    for (int index = FirstWordCol; index <= LastCol(); ++index)
        FGrid.SetCell(index, index, NoChoice);
}

void TTransitionGrid::ShowRules(const TJson& ARules)
{
    // A row without a member shows as free, one with an empty list shows no tick at all. The two
    // must stay distinct, since Transitions writes the empty list back and leaves a free row out.
    for (int row = 1; row < FGrid.RowCount(); ++row) {
        const auto* targets = FindMember(ARules["transitions"], RowWord(row));
        SetTicked(FreeCol, row, !targets);
        TickWords(row, FirstWordCol, LastCol(), targets ? *targets : TJson());
    }
}

TJson TTransitionGrid::Transitions() const
{
    auto transitions = TJson::Object();
    for (int row = 1; row < FGrid.RowCount(); ++row)
        if (!Ticked(FreeCol, row))
            transitions.Add(RowWord(row), TickedWords(row, FirstWordCol, LastCol()));
    return transitions;
}

void TTransitionGrid::Toggled(int ACol, int ARow)
{
    // A click on a target ends free, even if it clears the last target and so leaves an empty
    // list. Ticking free clears the targets; unticking it restores none.
    if (ACol != FreeCol)
        SetTicked(FreeCol, ARow, false);
    else if (Ticked(FreeCol, ARow))
        TickWords(ARow, FirstWordCol, LastCol(), {});
}

// The last column, "all", has no word of its own, so the ranges given to TickWords and TickedWords
// stop one column before it.
TConditionGrid::TConditionGrid(TStringGrid& AGrid)
    : TTickGrid(AGrid,
                Headings(Label("Workflow.ColIdeOnly", "IDE only"), TDravCriteriaCodec::KindList(), dwsCriterionKind,
                         Label("Workflow.ColAll", "all")),
                Headings({}, Statuses, dwsStatus))
{}

void TConditionGrid::ShowRules(const TJson& ARules)
{
    for (int row = 1; row < FGrid.RowCount(); ++row) {
        const auto* condition = FindMember(ARules["conditions"], RowWord(row));
        const auto kinds = condition ? (*condition)["criteria"] : TJson();
        const bool all = HasWord(kinds, AllKinds);
        SetTicked(IdeOnlyCol, row, HasWord(ARules["ide_only"], RowWord(row)));
        TickWords(row, FirstWordCol, LastCol() - 1, all ? TJson() : kinds);
        SetTicked(LastCol(), row, all);
    }
}

TJson TConditionGrid::Conditions() const
{
    auto conditions = TJson::Object();
    for (int row = 1; row < FGrid.RowCount(); ++row) {
        const auto kinds =
            Ticked(LastCol(), row) ? TJson::Array({AllKinds}) : TickedWords(row, FirstWordCol, LastCol() - 1);
        // A row without kinds gets no member; two ticked kinds give an object whose "criteria"
        // array holds those two words.
        if (kinds.Count() > 0)
            conditions.Add(RowWord(row), TJson::Object({{"criteria", kinds}}));
    }
    return conditions;
}

TJson TConditionGrid::IdeOnly() const
{
    auto statuses = TJson::Array();
    for (int row = 1; row < FGrid.RowCount(); ++row)
        if (Ticked(IdeOnlyCol, row))
            statuses.Append(RowWord(row));
    return statuses;
}

void TConditionGrid::Toggled(int ACol, int ARow)
{
    // The IDE-only tick is independent of the kinds, and clearing a tick cannot contradict another
    // one.
    if (ACol == IdeOnlyCol || !Ticked(ACol, ARow))
        return;
    if (ACol == LastCol())
        TickWords(ARow, FirstWordCol, LastCol() - 1, {});
    else
        SetTicked(LastCol(), ARow, false);
}

} // namespace Kelm::Drav
