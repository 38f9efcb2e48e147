/*
 * Runs self-drawn controls on a Qt scroll area: Qt's paint, resize and scroll events reach the
 * widget, which looks up its control and passes painting and scrolling on to it. The scroll bars
 * hold the scroll position, and their ranges follow from the content size and the viewport. The
 * canvas is not shifted by that position, so a Paint that shows scrolled content subtracts
 * ScrollPos itself. The image control builds on this by asking for its picture's size and drawing
 * the picture centred.
 */
#include "platform/ui/CustomControl.h"

#include "platform/ui/qt/Peer.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>

namespace Kelm {

class TCustomWidget : public QAbstractScrollArea
{
public:
    static TPeerSetup Make()
    {
        auto* widget = new TCustomWidget;
        widget->setFrameShape(QFrame::NoFrame);
        widget->setFocusPolicy(Qt::NoFocus);
        widget->viewport()->setAutoFillBackground(false);
        widget->SetStep(20);
        return {widget, widget->viewport(), 0, true};
    }

    // A layout in the viewport takes precedence; Preferred counts only without one.
    QSize sizeHint() const override { return viewport()->layout() ? viewport()->sizeHint() : Preferred; }
    QSize minimumSizeHint() const override
    {
        // Each side is capped on its own: a preferred 100 by 30 gives a minimum of 48 by 30.
        return viewport()->layout() ? viewport()->minimumSizeHint() : Preferred.boundedTo({48, 48});
    }

    void SetStep(int APixels)
    {
        horizontalScrollBar()->setSingleStep(APixels);
        verticalScrollBar()->setSingleStep(APixels);
    }

    void UpdateScrollBars()
    {
        const auto client = viewport()->size();
        horizontalScrollBar()->setPageStep(client.width());
        // Content 500 wide in a client 200 wide scrolls from 0 to 300. Content that fits gives 0
        // to 0, and Qt pulls a position beyond the new range back into it.
        horizontalScrollBar()->setRange(0, std::max(0, Content.width() - client.width()));
        verticalScrollBar()->setPageStep(client.height());
        verticalScrollBar()->setRange(0, std::max(0, Content.height() - client.height()));
    }

    QSize Preferred{100, 60};
    QSize Content{0, 0};

protected:
    void paintEvent(QPaintEvent* AEvent) override
    {
        WithControl([&](TCustomControl& control) {
            QPainter painter(viewport());
            TCanvas canvas(TCanvasTarget{&painter, FromQt(AEvent->rect())});
            canvas.Font = control.Font();
            canvas.Brush.Color = control.BackgroundColor();
            control.Paint(canvas);
        });
    }

    void resizeEvent(QResizeEvent*) override { UpdateScrollBars(); }

    void scrollContentsBy(int, int) override
    {
        viewport()->update();
        WithControl([](TCustomControl& control) { control.Scrolled(); });
    }

private:
    void WithControl(const std::function<void(TCustomControl&)>& AWork)
    {
        // Events can arrive while no control is attached or while it is being destroyed; they are
        // dropped then.
        if (auto* control = dynamic_cast<TCustomControl*>(ControlOf(this)); control && !control->Destroying())
            Guarded([&] { AWork(*control); }, control);
    }
};

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner, TCustomWidget::Make()) {}

void TCustomControl::SetPreferredSize(TSize ASize)
{
    auto& widget = WidgetAs<TCustomWidget>(*this);
    widget.Preferred = {ASize.Width, ASize.Height};
    // Makes the surrounding layout ask for the size hints again.
    widget.updateGeometry();
}

bool TCustomControl::Border() const
{
    return WidgetAs<QFrame>(*this).frameShape() != QFrame::NoFrame;
}

void TCustomControl::SetBorder(bool AValue)
{
    WidgetAs<QFrame>(*this).setFrameShape(AValue ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TCustomControl::SetScrollSize(TSize ASize)
{
    auto& widget = WidgetAs<TCustomWidget>(*this);
    widget.Content = {ASize.Width, ASize.Height};
    widget.UpdateScrollBars();
}

TPoint TCustomControl::ScrollPos() const
{
    const auto& widget = WidgetAs<TCustomWidget>(*this);
    return {widget.horizontalScrollBar()->value(), widget.verticalScrollBar()->value()};
}

void TCustomControl::ScrollTo(TPoint APos)
{
    auto& widget = WidgetAs<TCustomWidget>(*this);
    // Qt clamps a value to the range, so the ranges must be current before the position is set.
    widget.UpdateScrollBars();
    widget.horizontalScrollBar()->setValue(APos.X);
    widget.verticalScrollBar()->setValue(APos.Y);
}

void TCustomControl::SetScrollStep(int APixels)
{
    WidgetAs<TCustomWidget>(*this).SetStep(APixels);
}

void TCustomControl::KeepVerticalScrollBar()
{
    WidgetAs<TCustomWidget>(*this).setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TCustomControl::Paint(TCanvas&) {}

void TPaintBox::Paint(TCanvas& ACanvas)
{
    Fire(OnPaint, ACanvas);
}

TImage::TImage(TComponent* AOwner) : TCustomControl(AOwner)
{
    // The size hint becomes the upper limit: a layout may shrink the image but not stretch it
    // beyond its picture.
    WidgetOf(*this).setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

void TImage::SetPicture(const TBitmap& APicture)
{
    FPicture = APicture;
    SetPreferredSize({FPicture.Width(), FPicture.Height()});
    Invalidate();
}

void TImage::Paint(TCanvas& ACanvas)
{
    const QSize natural(FPicture.Width(), FPicture.Height());
    const QSize room(ClientWidth(), ClientHeight());
    // Shrinks but never enlarges: 400 by 200 in a room of 100 by 100 becomes 100 by 50, with 25
    // free above and below.
    const auto size = natural.scaled(room.boundedTo(natural), Qt::KeepAspectRatio);
    const auto margin = (room - size) / 2;
    ACanvas.StretchDraw(TRect::At({margin.width(), margin.height()}, {size.width(), size.height()}), FPicture);
}

} // namespace Kelm
