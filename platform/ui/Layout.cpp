/*
 * Describes an arrangement of controls as a tree of TLayoutItem values and turns it into Qt
 * layouts. Row, Grid, Grow and the like only fill in fields of those values; no widget is touched
 * until TWinControl::SetLayout. That method collects the controls, deletes the old Qt layout,
 * takes the controls as children and calls Build, which picks a builder by kind; the builders call
 * Build again for nested groups.
 */
#include "platform/ui/Layout.h"

#include "platform/ui/qt/FlowLayout.h"
#include "platform/ui/qt/Peer.h"

#include <QBoxLayout>

namespace Kelm {
namespace {

TLayoutItem Group(TLayoutItem::TKind AKind, std::vector<TLayoutItem> AItems)
{
    TLayoutItem group(AKind);
    group.Items = std::move(AItems);
    return group;
}

TLayoutItem Placed(TLayoutItem AItem, TLayoutItem::TPlace APlace)
{
    AItem.Place = APlace;
    return AItem;
}

Qt::Alignment AlignmentOf(const TLayoutItem& AItem)
{
    // Indexed by TPlace, so the entries must keep the order lpFill, lpTop, lpLeft, lpCenter. The
    // empty alignment lets an item fill its cell.
    constexpr Qt::Alignment alignments[] = {{}, Qt::AlignTop, Qt::AlignLeft, Qt::AlignCenter};
    return alignments[AItem.Place];
}

// Walks depth first, in the order the items are written; SetLayout takes over that order for its
// children.
void CollectControls(const TLayoutItem& AItem, std::vector<TControl*>& AControls)
{
    if (AItem.Control)
        AControls.push_back(AItem.Control);
    for (const auto& item : AItem.Items)
        CollectControls(item, AControls);
}

QLayout* Build(const TLayoutItem& AGroup, int AMargin);

QLayout* BuildBox(const TLayoutItem& AGroup)
{
    auto* box = new QBoxLayout(AGroup.Kind == TLayoutItem::lkRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (const auto& item : AGroup.Items) {
        if (item.Control) {
            box->addWidget(&WidgetOf(*item.Control), item.Weight, AlignmentOf(item));
        } else if (item.Kind != TLayoutItem::lkSpace) {
            auto* inner = Build(item, 0);
            // A box's addLayout has no alignment parameter, so the inner layout carries it itself.
            inner->setAlignment(AlignmentOf(item));
            box->addLayout(inner, item.Weight);
        } else if (item.Weight > 0) {
            // A space with a weight becomes a stretch, and its Extent no longer counts.
            box->addStretch(item.Weight);
        } else {
            box->addSpacing(item.Extent);
        }
    }
    return box;
}

QLayout* BuildGrid(const TLayoutItem& AGroup)
{
    auto* grid = new QGridLayout;
    // At least one column, as the cell number is divided by it below.
    const int columns = std::max(1, AGroup.Extent);
    int cell = 0;
    for (const auto& item : AGroup.Items) {
        const int row = cell / columns;
        const int column = cell % columns;
        // A span is cut at the row's end: in two columns, an item of span 2 that lands in column 1
        // gets span 1, and the next item starts a new row.
        const int span = std::clamp(item.ColumnSpan, 1, columns - column);
        if (item.Control)
            grid->addWidget(&WidgetOf(*item.Control), row, column, 1, span, AlignmentOf(item));
        else if (item.Kind != TLayoutItem::lkSpace)
            grid->addLayout(Build(item, 0), row, column, 1, span, AlignmentOf(item));
        // The last column that the item covers gets the stretch. If several items in a column have
        // a weight, the last one sets it.
        if (item.Weight > 0)
            grid->setColumnStretch(column + span - 1, item.Weight);
        // A space adds nothing to the grid but still uses up its cells.
        cell += span;
    }
    return grid;
}

QLayout* BuildFlow(const TLayoutItem& AGroup)
{
    // Only whether a weight is above zero matters here, and spaces are dropped.
    auto* flow = new TFlowLayout;
    for (const auto& item : AGroup.Items) {
        if (item.Control)
            flow->AddWidget(WidgetOf(*item.Control), item.Weight > 0);
        else if (item.Kind != TLayoutItem::lkSpace)
            flow->AddLayout(*Build(item, 0), item.Weight > 0);
    }
    return flow;
}

QLayout* BuildLayout(const TLayoutItem& AGroup)
{
    switch (AGroup.Kind) {
    case TLayoutItem::lkGrid:
        return BuildGrid(AGroup);
    case TLayoutItem::lkFlow:
        return BuildFlow(AGroup);
    default:
        return BuildBox(AGroup);
    }
}

QLayout* Build(const TLayoutItem& AGroup, int AMargin)
{
    auto* layout = BuildLayout(AGroup);
    // A margin set on the group wins over the default, which is the container's for the outermost
    // group and 0 for nested ones.
    const int x = AGroup.MarginX.value_or(AMargin);
    const int y = AGroup.MarginY.value_or(AMargin);
    layout->setContentsMargins(x, y, x, y);
    layout->setSpacing(AGroup.Gap);
    return layout;
}

} // namespace

void TWinControl::SetLayout(const TLayoutItem& ALayout)
{
    std::vector<TControl*> controls;
    CollectControls(ALayout, controls);
    auto& client = ClientWidgetOf(*this);
    // Qt refuses a new layout while the widget still has one. Deleting the layout leaves its
    // widgets alive.
    delete client.layout();
    for (auto* control : controls) {
        control->SetParent(this);
        // Moves the control to the end, so that FControls follows the layout: {a, b, c} with a
        // layout of c, a becomes {b, c, a}. Children outside the layout stay in front.
        std::erase(FControls, control);
        FControls.push_back(control);
    }
    // Build expects a group, so a lone control is wrapped in a column.
    client.setLayout(Build(ALayout.Control ? Column({ALayout}) : ALayout, Peer().Margin));
    // A control on screen is arranged anew at once, as one that shows for the first time is.
    if (client.isVisible())
        client.layout()->activate();
}

TLayoutItem TLayoutItem::Margin(int AHorizontal, int AVertical) &&
{
    MarginX = AHorizontal;
    MarginY = AVertical;
    return std::move(*this);
}

TLayoutItem TLayoutItem::Spacing(int APixels) &&
{
    Gap = APixels;
    return std::move(*this);
}

TLayoutItem Row(std::vector<TLayoutItem> AItems)
{
    return Group(TLayoutItem::lkRow, std::move(AItems));
}

TLayoutItem Column(std::vector<TLayoutItem> AItems)
{
    return Group(TLayoutItem::lkColumn, std::move(AItems));
}

TLayoutItem Flow(std::vector<TLayoutItem> AItems)
{
    return Group(TLayoutItem::lkFlow, std::move(AItems));
}

TLayoutItem Grid(int AColumns, std::vector<TLayoutItem> AItems)
{
    auto grid = Group(TLayoutItem::lkGrid, std::move(AItems));
    grid.Extent = AColumns;
    return grid;
}

TLayoutItem Grow(TLayoutItem AItem, int AWeight)
{
    AItem.Weight = AWeight;
    return AItem;
}

TLayoutItem Span(TLayoutItem AItem, int AColumns)
{
    AItem.ColumnSpan = AColumns;
    return AItem;
}

TLayoutItem AtTop(TLayoutItem AItem)
{
    return Placed(std::move(AItem), TLayoutItem::lpTop);
}

TLayoutItem AtLeft(TLayoutItem AItem)
{
    return Placed(std::move(AItem), TLayoutItem::lpLeft);
}

TLayoutItem Centered(TLayoutItem AItem)
{
    return Placed(std::move(AItem), TLayoutItem::lpCenter);
}

TLayoutItem Stretch(int AWeight)
{
    // The weight is what makes BuildBox treat this space as a stretch instead of fixed spacing.
    return Grow(Space(), AWeight);
}

TLayoutItem Space(int APixels)
{
    TLayoutItem space(TLayoutItem::lkSpace);
    space.Extent = APixels;
    return space;
}

} // namespace Kelm
