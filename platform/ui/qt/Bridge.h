// The seam between the component layer and Qt, for platform/ and workbench/ only. Main thread only.
#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace Kelm {

/// What a control is made from: `TMyControl(TComponent* AOwner) : TWinControl(AOwner, {new TMyWidget}) {}`.
/// The control owns the widget. Freed from inside one of the widget's own events, it hides the widget and deletes it
/// a little later, so a widget that calls its control holds a TComponentRef.
struct TPeerSetup
{
    QWidget* Widget = nullptr;
    /// Where children go and what client coordinates refer to, if not the widget itself: a scroll area's viewport.
    QWidget* Client = nullptr;
    /// The usual margin of a layout in it.
    int Margin = 0;
    /// Releasing the left button over it is a click.
    bool ClicksOnRelease = false;
    /// The widget belongs to a part of Qt that places, shows and deletes it, such as the tab strip of a dock area;
    /// the control only stands for it and leaves it behind when freed.
    bool Borrowed = false;
};

/// What a canvas is made from.
struct TCanvasTarget
{
    QPainter* Painter = nullptr;
    TRect Area;
};

/// Any widget as a control, without a class of its own.
class TWidgetControl : public TWinControl
{
public:
    TWidgetControl(TComponent* AOwner, QWidget* AWidget) : TWinControl(AOwner, {AWidget}) {}
};

QWidget& WidgetOf(const TControl& AControl);
QWidget& ClientWidgetOf(const TControl& AControl);
template <class TWidget>
TWidget& WidgetAs(const TControl& AControl)
{
    return static_cast<TWidget&>(WidgetOf(AControl));
}
/// The control that the widget is, or is a part of; null for none.
TControl* ControlOf(const QWidget* AWidget);
/// Makes AChild a child in the model only, for a container that places the child's widget itself (a dock widget).
void AdoptControl(TWinControl* AParent, TControl& AChild);

/// Every call from Qt into handlers goes through here: no exception may cross Qt. ASender is the component whose
/// event runs, for the application's exception handler.
void Guarded(const std::function<void()>& AWork, const TComponent* ASender = nullptr) noexcept;

QString ToQt(std::string_view AText);
std::string FromQt(const QString& AText);
QColor ToQt(TColor AColor, int AAlpha = 255);
QFont ToQt(const TFont& AFont);
QImage ToQt(const TBitmap& ABitmap);
TBitmap FromQt(const QImage& AImage);

inline QPoint ToQt(TPoint APoint)
{
    return {APoint.X, APoint.Y};
}

inline TPoint FromQt(QPoint APoint)
{
    return {APoint.x(), APoint.y()};
}

inline QRect ToQt(const TRect& ARect)
{
    return {ARect.Left, ARect.Top, ARect.Width(), ARect.Height()};
}

inline TRect FromQt(const QRect& ARect)
{
    return TRect::At({ARect.x(), ARect.y()}, {ARect.width(), ARect.height()});
}

inline QPointF ToQt(TPointF APoint)
{
    return {APoint.X, APoint.Y};
}

inline QRectF ToQt(const TRectF& ARect)
{
    return {ARect.Left, ARect.Top, ARect.Width(), ARect.Height()};
}

} // namespace Kelm
