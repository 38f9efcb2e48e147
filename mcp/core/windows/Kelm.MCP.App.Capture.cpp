#include "mcp/core/windows/Kelm.MCP.App.Capture.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"
#include "mcp/core/windows/Kelm.MCP.App.CaptureFile.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"
#include "platform/x11/ScreenImage.h"

#include <fmt/format.h>

#include <memory>

namespace Kelm::Mcp {

namespace {

/// Either an image or why there is none.
struct TPicture
{
    TBitmap Image;
    std::string Error;
};

/// The window draws itself on the main thread. A main thread that does not get to it in time leaves the caller
/// waiting no longer; the late picture is dropped.
TPicture DrawnBy(TWindowHandle AWindow)
{
    auto picture = std::make_shared<TBitmap>();
    const auto waiter = PostToolWork([AWindow, picture] {
        const auto* control = FindControl(AWindow);
        if (!control)
            return TMcpToolResult("the window is gone", true);
        *picture = control->Screenshot();
        return TMcpToolResult();
    });
    const auto limit = TimeLimits::Mcp::WindowDrawing.Value();
    if (!WaitForToolWaiter(*waiter, limit))
        return {{}, fmt::format("the window did not draw itself within {} ms", limit.count())};
    if (const auto result = waiter->GetResult(); result.IsError)
        return {{}, result.Text};
    return {*picture, ""};
}

TPicture PrintedPart(TWindowHandle ASource, const TRect& ARect)
{
    const auto source = WindowRegistry::Find(ASource);
    if (!source || source->Rect.IsEmpty())
        return {{}, "the window to print has no area"};
    auto drawn = DrawnBy(ASource);
    if (!drawn.Error.empty() || drawn.Image.Empty())
        return {{}, drawn.Error.empty() ? "the window drew no image of itself" : drawn.Error};
    return {drawn.Image.Cropped(ARect.Moved(-source->Rect.Left, -source->Rect.Top)), ""};
}

TPicture FromScreen(const TRect& ARect)
{
    try {
        const auto screen = ReadScreenArea(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
        return {TBitmap::FromRgb(screen.Width, screen.Height, screen.Pixels), ""};
    } catch (const EScreenImage& failure) {
        return {{}, std::string("copying from the screen failed: ") + failure.what()};
    }
}

} // namespace

bool TAppCapture::TryCaptureRectToPng(TWindowHandle ASource, TCaptureMethod AMethod, const TRect& ARect,
                                      const std::string& AFilePath, TRectCaptureResult& AResult, std::string& AError)
{
    AResult = {};
    AError.clear();
    if (ARect.IsEmpty()) {
        AError = "the area to capture is empty";
        return false;
    }
    const auto picture = AMethod == cmScreen ? FromScreen(ARect) : PrintedPart(ASource, ARect);
    if (!picture.Error.empty()) {
        AError = picture.Error;
        return false;
    }
    WriteCaptureFile(AFilePath, picture.Image.ToPng());
    AResult = {AFilePath, picture.Image.Width(), picture.Image.Height(), picture.Image.IsUniform()};
    return true;
}

} // namespace Kelm::Mcp
