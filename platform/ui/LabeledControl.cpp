/*
 * Pairs controls with their captions in rows of a two-column grid, and lines up the caption
 * columns of separate grids. A caption is found by searching the owner's components for a label
 * whose FocusControl is the control, so that link must be set before a TFieldRow is built from the
 * control. Fields strings the cells of all rows together, and AlignFields works later, on the Qt
 * grids that SetLayout has built.
 */
#include "platform/ui/LabeledControl.h"

#include "platform/ui/core/Errors.h"
#include "platform/ui/qt/Bridge.h"

#include <QGridLayout>
#include <QWidget>

namespace Kelm {
namespace {

constexpr int CaptionColumn = 0;

/// The two-column grids in the layout and in the layouts of the widgets it holds.
void CollectFieldGrids(QLayout* ALayout, std::vector<QGridLayout*>& AGrids)
{
    // A widget without a layout of its own passes null here.
    if (!ALayout)
        return;
    if (auto* grid = qobject_cast<QGridLayout*>(ALayout); grid && grid->columnCount() == 2)
        AGrids.push_back(grid);
    for (int i = 0; i < ALayout->count(); ++i) {
        auto* item = ALayout->itemAt(i);
        if (item->layout())
            CollectFieldGrids(item->layout(), AGrids);
        else if (item->widget())
            CollectFieldGrids(item->widget()->layout(), AGrids);
    }
}

int CaptionColumnWidth(QGridLayout& AGrid)
{
    int width = 0;
    for (int i = 0; i < AGrid.count(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        AGrid.getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        // An item that spans both columns also starts in column 0, but its width says nothing
        // about the captions. A hidden caption counts as empty and is skipped too.
        if (column == CaptionColumn && columnSpan == 1 && !AGrid.itemAt(i)->isEmpty())
            width = std::max(width, AGrid.itemAt(i)->sizeHint().width());
    }
    return width;
}

} // namespace

TLabel& MakeCaption(TComponent& AOwner, const TCaptionRow& ACaption)
{
    return AOwner.Make<TLabel>(ACaption.Name, ACaption.Caption);
}

TLabel* FindCaption(const TWinControl& AControl)
{
    if (!AControl.Owner())
        return nullptr;
    // If several labels point at the control, the first one in the owner's order wins.
    for (auto* component : AControl.Owner()->Components())
        if (auto* label = dynamic_cast<TLabel*>(component); label && label->FocusControl() == &AControl)
            return label;
    return nullptr;
}

TLabel& CaptionOf(const TWinControl& AControl)
{
    if (auto* caption = FindCaption(AControl))
        return *caption;
    throw EComponentError(AControl.Name() + " has no caption");
}

TFieldRow::TFieldRow(TControl& AControl)
{
    auto* control = dynamic_cast<TWinControl*>(&AControl);
    if (auto* caption = control ? FindCaption(*control) : nullptr)
        Cells = {*caption, Grow(AControl)};
    else
        Cells = {Span(AControl, 2)};
}

TFieldRow::TFieldRow(TLayoutItem AItem) : Cells{Span(std::move(AItem), 2)} {}

TFieldRow::TFieldRow(TLayoutItem ACaption, TLayoutItem AField) : Cells{std::move(ACaption), std::move(AField)} {}

TLayoutItem Fields(std::vector<TFieldRow> ARows)
{
    std::vector<TLayoutItem> cells;
    for (auto& row : ARows)
        for (auto& cell : row.Cells)
            cells.push_back(std::move(cell));
    return Grid(2, std::move(cells));
}

void AlignFields(std::initializer_list<const TWinControl*> AContainers)
{
    std::vector<QGridLayout*> grids;
    for (const auto* container : AContainers)
        CollectFieldGrids(ClientWidgetOf(*container).layout(), grids);
    int width = 0;
    for (auto* grid : grids)
        width = std::max(width, CaptionColumnWidth(*grid));
    // Caption columns of 40 and 65 pixels both get a minimum of 65. Widths are measured from size
    // hints, not from an earlier minimum, so a later call can also narrow the columns.
    for (auto* grid : grids)
        grid->setColumnMinimumWidth(CaptionColumn, width);
}

} // namespace Kelm
