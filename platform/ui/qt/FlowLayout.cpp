/*
 * Breaks the items into rows, starting a new one when the next item would not fit. One walk,
 * Arrange, both measures and places, so the height reported for a width is the height that
 * setGeometry then fills. Every way of adding ends in FItems, whose order is the order on screen,
 * and a change there calls invalidate so that Qt asks for the sizes again. Empty items, such as
 * hidden widgets, take no room and no gap.
 */
#include "platform/ui/qt/FlowLayout.h"

#include <QWidget>
#include <algorithm>

namespace Kelm {

TFlowLayout::~TFlowLayout()
{
    // QLayout leaves the items to its subclass; a widget item's widget is not freed with it.
    for (const auto& item : FItems)
        delete item.Item;
}

void TFlowLayout::AddWidget(QWidget& AWidget, bool AGrows)
{
    addChildWidget(&AWidget);
    AddItem(new QWidgetItem(&AWidget), AGrows);
}

void TFlowLayout::AddLayout(QLayout& ALayout, bool AGrows)
{
    addChildLayout(&ALayout);
    AddItem(&ALayout, AGrows);
}

void TFlowLayout::AddItem(QLayoutItem* AItem, bool AGrows)
{
    FItems.push_back({AItem, AGrows});
    invalidate();
}

QLayoutItem* TFlowLayout::itemAt(int AIndex) const
{
    return AIndex >= 0 && AIndex < count() ? FItems[AIndex].Item : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int AIndex)
{
    if (AIndex < 0 || AIndex >= count())
        return nullptr;
    // From here on the caller owns the item.
    auto* item = FItems[AIndex].Item;
    FItems.erase(FItems.begin() + AIndex);
    invalidate();
    return item;
}

// The minimum wins over the room: a growing item of 80 to 300 gets 200 in a room of 200, but 80 in
// one of 50.
int TFlowLayout::WidthIn(const TItem& AItem, int ARoom) const
{
    const auto& item = *AItem.Item;
    const int wanted = AItem.Grows ? item.maximumSize().width() : item.sizeHint().width();
    return std::max(item.minimumSize().width(), std::min(wanted, ARoom));
}

int TFlowLayout::Arrange(const QRect& ARect, bool AApply) const
{
    const auto area = ARect.marginsRemoved(contentsMargins());
    const int gap = spacing();
    int x = area.left();
    int y = area.top();
    int rowHeight = 0;
    for (const auto& entry : FItems) {
        auto& item = *entry.Item;
        if (item.isEmpty())
            continue;
        const int width = WidthIn(entry, area.width());
        // The first item of a row stays even when too wide, else it would leave an empty row. As
        // right() is the last pixel inside, an item may end exactly at the edge: at x 60 in an
        // area of 100 from 0, a width of 40 fits and 41 wraps.
        if (x > area.left() && x + width > area.right() + 1) {
            x = area.left();
            y += rowHeight + gap;
            rowHeight = 0;
        }
        const int height = item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
        const int bounded = std::clamp(height, item.minimumSize().height(), item.maximumSize().height());
        if (AApply)
            item.setGeometry({x, y, width, bounded});
        x += width + gap;
        rowHeight = std::max(rowHeight, bounded);
    }
    const auto margins = contentsMargins();
    return y + rowHeight - ARect.top() + margins.bottom();
}

int TFlowLayout::heightForWidth(int AWidth) const
{
    // Arrange reads no height from the rectangle, so 0 will do.
    return Arrange({0, 0, AWidth, 0}, false);
}

QSize TFlowLayout::minimumSize() const
{
    QSize size;
    for (const auto& entry : FItems)
        if (!entry.Item->isEmpty())
            size = size.expandedTo(entry.Item->minimumSize());
    const auto margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

/// All in one row.
QSize TFlowLayout::sizeHint() const
{
    int width = 0;
    // With its own hint as the room, a growing item does not ask for its maximum here.
    for (const auto& entry : FItems)
        if (!entry.Item->isEmpty())
            width += (width > 0 ? spacing() : 0) + WidthIn(entry, entry.Item->sizeHint().width());
    const auto margins = contentsMargins();
    width += margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

void TFlowLayout::setGeometry(const QRect& ARect)
{
    QLayout::setGeometry(ARect);
    Arrange(ARect, true);
}

} // namespace Kelm
