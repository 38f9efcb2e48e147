// The two units of a place on the screen. The widgets count logical pixels; under a display scale (a high-density
// screen, QT_SCALE_FACTOR) the display server, its images of windows and screens, its input and every other program
// count device pixels, of which a logical one spans the scale. What leaves the toolkit for readers outside it (the
// window registry, which the tools report, capture and click by, and the accessibility bus) is in device pixels.
// Main thread only.
#pragma once

#include "platform/runtime/Geometry.h"

#include <QRect>

class QWidget;
class QWindow;

namespace Kelm {

/// A place on the screen of the window, from logical to device pixels, as the server has the window there. Without
/// a window, on the first screen.
TRect ToDevicePixels(const QWindow* AWindow, const QRect& AScreenRect);
TRect ToDevicePixels(const QWidget& AWidget, const QRect& AScreenRect);

/// Keeps DisplayIsScaled up to date with the application's screens. Once, after the application object is made.
void WatchDisplayScale();

} // namespace Kelm
