/*
 * Wraps a Qt scroll bar as a component. Range, position, steps and direction live in the Qt widget
 * alone, so the getters ask it and the setters write to it. Qt keeps the value inside the range:
 * with 0 to 100 and a position of 80, SetMax(50) moves the position to 50 and fires OnChange.
 */
#include "platform/ui/ScrollBar.h"

#include "platform/ui/qt/Peer.h"

#include <QScrollBar>

namespace Kelm {
namespace {

QScrollBar& BarOf(const TScrollBar& ABar)
{
    return WidgetAs<QScrollBar>(ABar);
}

} // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner, {new QScrollBar(Qt::Horizontal)})
{
    auto& bar = BarOf(*this);
    bar.setRange(0, 100);
    bar.setSingleStep(1);
    bar.setPageStep(1);
    Peer().On(bar, &QScrollBar::valueChanged, [this] { Fire(OnChange); });
    // Comes while the thumb is dragged. OnScroll gets the position by reference, and a different
    // value left there is written back, which fires OnChange if it changes the bar's value.
    Peer().On(bar, &QScrollBar::sliderMoved, [this] {
        int position = Position();
        Fire(OnScroll, scTrack, position);
        if (position != Position())
            SetPosition(position);
    });
}

TScrollBarKind TScrollBar::Kind() const
{
    return BarOf(*this).orientation() == Qt::Vertical ? sbVertical : sbHorizontal;
}

void TScrollBar::SetKind(TScrollBarKind AValue)
{
    BarOf(*this).setOrientation(AValue == sbVertical ? Qt::Vertical : Qt::Horizontal);
}

int TScrollBar::Min() const
{
    return BarOf(*this).minimum();
}

void TScrollBar::SetMin(int AValue)
{
    BarOf(*this).setMinimum(AValue);
}

int TScrollBar::Max() const
{
    return BarOf(*this).maximum();
}

void TScrollBar::SetMax(int AValue)
{
    BarOf(*this).setMaximum(AValue);
}

int TScrollBar::Position() const
{
    return BarOf(*this).value();
}

void TScrollBar::SetPosition(int AValue)
{
    BarOf(*this).setValue(AValue);
}

int TScrollBar::SmallChange() const
{
    return BarOf(*this).singleStep();
}

void TScrollBar::SetSmallChange(int AValue)
{
    BarOf(*this).setSingleStep(AValue);
}

int TScrollBar::LargeChange() const
{
    return BarOf(*this).pageStep();
}

void TScrollBar::SetLargeChange(int AValue)
{
    BarOf(*this).setPageStep(AValue);
}

} // namespace Kelm
