#include "platform/ui/qt/OnScreen.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

namespace Kelm {

namespace {

/// Some of APart lies in AArea; an empty part where its corner lies.
bool Overlaps(const QRect& AArea, const QRect& APart)
{
    return APart.isEmpty() ? AArea.contains(APart.topLeft()) : AArea.intersects(APart);
}

QRect ScreenRectOf(const QWidget& AWidget)
{
    return {AWidget.mapToGlobal(QPoint(0, 0)), AWidget.size()};
}

/// The view of the scroll area that AWidget is, if it is one.
const QWidget* ScrollView(const QWidget& AWidget)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(&AWidget);
    return area ? area->viewport() : nullptr;
}

/// The view of a scroll area that scrolls widgets; a list's or an editor's view scrolls what it draws.
bool ScrollsWidgets(const QWidget& AWidget)
{
    const auto* area = AWidget.isWindow() ? nullptr : qobject_cast<const QScrollArea*>(AWidget.parentWidget());
    return area && area->viewport() == &AWidget;
}

/// Off screen there is no screen to leave: the platform's stands in for one of any size.
bool OnTheScreen(const QWidget& AWidget, const QRect& APart)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return true;
    const auto* screen = AWidget.screen();
    return !screen || Overlaps(screen->virtualGeometry(), APart);
}

} // namespace

bool IsOnScreen(const QWidget& AWidget, const QRect& ARect, TReach AReach)
{
    if (!AWidget.isVisible() || AWidget.window()->isMinimized())
        return false;
    auto part = ARect;
    for (const auto* widget = &AWidget; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        const auto area = ScreenRectOf(*widget);
        if (AReach == TReach::AfterScrolling && ScrollsWidgets(*widget)) {
            // Scrolling brings the part into the view.
            part = area;
            continue;
        }
        if (!Overlaps(area, part))
            return false;
        if (!part.isEmpty())
            part &= area;
    }
    return OnTheScreen(AWidget, part);
}

bool IsOnScreen(const QWidget& AWidget, TReach AReach)
{
    return IsOnScreen(AWidget, ScreenRectOf(AWidget), AReach);
}

const QWidget& ItemArea(const QWidget& AWidget)
{
    const auto* view = ScrollView(AWidget);
    return view ? *view : AWidget;
}

} // namespace Kelm
