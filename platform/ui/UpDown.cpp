/*
 * Shows two arrow buttons and steps a number with them. A left press on the widget is matched to a
 * button and passed to TUpDown::Step(), which changes Position and writes it to the associated
 * control as text. Painting and hit testing share Half(), so the buttons react exactly where they
 * are drawn.
 */
#include "platform/ui/UpDown.h"

#include "platform/ui/qt/Peer.h"

#include <QMouseEvent>
#include <QStyleOption>
#include <QStylePainter>

namespace Kelm {
namespace {

/// Two buttons in halves, the next one above or to the right.
class TUpDownWidget : public QWidget
{
public:
    explicit TUpDownWidget(TUpDown& AOwner) : FOwner(AOwner) {}

    QSize sizeHint() const override { return {17, 25}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        for (const auto button : {btNext, btPrev}) {
            QStyleOptionButton option;
            option.initFrom(this);
            option.rect = Half(button);
            painter.drawPrimitive(QStyle::PE_PanelButtonCommand, option);
            option.rect.adjust(3, 3, -3, -3);
            const bool vertical = FOwner.Orientation() == udVertical;
            painter.drawPrimitive(button == btNext
                                      ? (vertical ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowRight)
                                      : (vertical ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowLeft),
                                  option);
        }
    }

    void mousePressEvent(QMouseEvent* AEvent) override
    {
        if (AEvent->button() != Qt::LeftButton)
            return;
        // Whatever lies outside the half of btNext counts as btPrev.
        const auto button = Half(btNext).contains(AEvent->position().toPoint()) ? btNext : btPrev;
        Guarded([this, button] { FOwner.Step(button); }, &FOwner);
    }

private:
    // With an odd size the lower or right half gets the spare pixel: a height of 25 is split into
    // 12 and 13.
    QRect Half(TUDBtnType AButton) const
    {
        if (FOwner.Orientation() == udVertical) {
            const int middle = height() / 2;
            return AButton == btNext ? QRect(0, 0, width(), middle) : QRect(0, middle, width(), height() - middle);
        }
        const int middle = width() / 2;
        return AButton == btNext ? QRect(middle, 0, width() - middle, height()) : QRect(0, 0, middle, height());
    }

    TUpDown& FOwner;
};

} // namespace

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner, {new TUpDownWidget(*this)})
{
    SetTabStop(false);
}

void TUpDown::SetAssociate(TWinControl* AControl)
{
    FAssociate = AControl;
}

void TUpDown::SetOrientation(TUDOrientation AValue)
{
    FOrientation = AValue;
    Invalidate();
}

void TUpDown::Step(TUDBtnType AButton)
{
    bool allow = true;
    // Asked before anything changes, so a refusal leaves Position and the text alone and
    // OnClickButton silent.
    Fire(OnChanging, allow);
    if (!allow)
        return;
    // From 95 with Increment 10 and Max 100, the sum 105 becomes 100, or Min with Wrap; the
    // overshoot is not carried over.
    int next = Position + (AButton == btNext ? Increment : -Increment);
    if (next > Max)
        next = Wrap ? Min : Max;
    else if (next < Min)
        next = Wrap ? Max : Min;
    Position = next;
    if (FAssociate)
        FAssociate->SetText(std::to_string(Position));
    // Comes last, so the handler finds the new Position and text.
    Fire(OnClickButton, AButton);
}

} // namespace Kelm
