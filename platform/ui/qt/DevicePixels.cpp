#include "platform/ui/qt/DevicePixels.h"

#include "platform/ui/DisplayScale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Kelm {

namespace {

/// How a screen maps the units: its corner lies at the same point in both, and the rest spans the ratio from there.
struct TScale
{
    double Ratio = 1.0;
    QPoint Origin;
};

TScale ScaleOf(const QWindow* AWindow)
{
    const auto* screen = AWindow ? AWindow->screen() : QGuiApplication::primaryScreen();
    // The window's own ratio follows the screen it is on.
    const double ratio = AWindow ? AWindow->devicePixelRatio() : screen ? screen->devicePixelRatio() : 1.0;
    return {ratio, screen ? screen->geometry().topLeft() : QPoint()};
}

std::atomic<bool> ScreensScaled{false};

void NoteDisplayScale()
{
    const auto screens = QGuiApplication::screens();
    ScreensScaled =
        std::ranges::any_of(screens, [](const QScreen* AScreen) { return AScreen->devicePixelRatio() != 1.0; });
}

int Scaled(int AValue, double ARatio)
{
    return static_cast<int>(std::lround(AValue * ARatio));
}

} // namespace

TRect ToDevicePixels(const QWindow* AWindow, const QRect& AScreenRect)
{
    const auto scale = ScaleOf(AWindow);
    // As the toolkit places a window: corner and size are each scaled and rounded.
    const int left = scale.Origin.x() + Scaled(AScreenRect.left() - scale.Origin.x(), scale.Ratio);
    const int top = scale.Origin.y() + Scaled(AScreenRect.top() - scale.Origin.y(), scale.Ratio);
    return TRect::At({left, top},
                     {Scaled(AScreenRect.width(), scale.Ratio), Scaled(AScreenRect.height(), scale.Ratio)});
}

TRect ToDevicePixels(const QWidget& AWidget, const QRect& AScreenRect)
{
    // A widget whose window has not been shown yet has no native window; its screen is the first one.
    return ToDevicePixels(AWidget.window()->windowHandle(), AScreenRect);
}

bool DisplayIsScaled()
{
    return ScreensScaled;
}

void WatchDisplayScale()
{
    NoteDisplayScale();
    QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, [] { NoteDisplayScale(); });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, qApp, [] { NoteDisplayScale(); });
}

} // namespace Kelm
