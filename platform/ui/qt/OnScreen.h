// What of a widget a person sees: the one answer that the control tools and the accessibility bus give. Qt's own
// sense of "visible" knows only hidden widgets; it counts a label scrolled out of its box, the entries of a closed
// drop-down, a tab that its strip has scrolled away and a window beyond the screen's edge as shown. Main thread only.
#pragma once

#include <QRect>

class QWidget;

namespace Kelm {

/// Whether a person could reach it where it lies, or only once the scroll areas around it are scrolled there.
enum class TReach { Now, AfterScrolling };

/// Whether some of the widget, or of ARect (screen coordinates) within it, is seen: the widget is shown in a window
/// that is not minimised, and the part lies inside each of its parents, its window and the screen. An empty part is
/// seen where its corner lies. A scroll area clips what it scrolls to its view; with AfterScrolling a widget that a
/// scroll box holds counts as seen when the box itself is.
bool IsOnScreen(const QWidget& AWidget, const QRect& ARect, TReach AReach = TReach::Now);
bool IsOnScreen(const QWidget& AWidget, TReach AReach = TReach::Now);

/// The widget that shows the items of a view: a scroll area's view, which its bars and headers do not cover.
const QWidget& ItemArea(const QWidget& AWidget);

} // namespace Kelm
