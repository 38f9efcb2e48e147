/*
 * Draws a shape by letting a bare Qt widget read the pen, brush and kind from its TShape each time
 * it paints. Nothing is copied into the widget, so a change needs only an Invalidate, which
 * SetShape and the PropertyWritten of pen and brush ask for.
 */
#include "platform/ui/Shape.h"

#include "platform/ui/qt/Peer.h"

#include <QPainter>

namespace Kelm {
namespace {

QPen ToQt(const TShapePen& APen)
{
    // Indexed by TStoredPenStyle, so the entries must keep that enum's order. Inside-frame and
    // user style fall back to solid, alternate to dots.
    static constexpr Qt::PenStyle Styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                              Qt::SolidLine,   Qt::SolidLine,      Qt::DotLine};
    QPen pen(Kelm::ToQt(APen.Color));
    pen.setWidth(std::max(1, APen.Width));
    pen.setStyle(Styles[APen.Style]);
    return pen;
}

QBrush ToQt(const TShapeBrush& ABrush)
{
    // Indexed by TBrushStyle, in that enum's order; bsClear leaves the shape unfilled.
    static constexpr Qt::BrushStyle Styles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                                Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                                Qt::CrossPattern, Qt::DiagCrossPattern};
    return {Kelm::ToQt(ABrush.Color), Styles[ABrush.Style]};
}

class TShapeWidget : public QWidget
{
public:
    explicit TShapeWidget(const TShape& AShape) : FShape(AShape) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto pen = ToQt(FShape.Pen());
        painter.setPen(pen);
        painter.setBrush(ToQt(FShape.Brush()));
        // The pen lies inside the bounds, as the class library draws it.
        const int inset = pen.style() == Qt::NoPen ? 0 : pen.width() / 2;
        // A width of 100 with a pen of 4 gives an inset of 2 and an area from 2 to 97, so the
        // stroke covers 0 to 99.
        QRectF area = QRectF(rect()).adjusted(inset, inset, -inset - 1, -inset - 1);
        const auto kind = FShape.Shape();
        if (kind == stSquare || kind == stRoundSquare || kind == stCircle) {
            const qreal side = std::min(area.width(), area.height());
            area = QRectF(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        }
        if (kind == stEllipse || kind == stCircle)
            painter.drawEllipse(area);
        else if (kind == stRoundRect || kind == stRoundSquare)
            painter.drawRoundedRect(area, std::min(area.width(), area.height()) / 4,
                                    std::min(area.width(), area.height()) / 4);
        else
            painter.drawRect(area);
    }

private:
    const TShape& FShape;
};

} // namespace

void TShapePart::PropertyWritten()
{
    FShape.Invalidate();
}

// The widget gets its reference before FPen, FBrush and FShape exist, so its constructor may only
// store it.
TShape::TShape(TComponent* AOwner) : TControl(AOwner, {new TShapeWidget(*this)}) {}

void TShape::SetShape(TShapeType AValue)
{
    FShape = AValue;
    Invalidate();
}

} // namespace Kelm
