/*
 * Takes pictures of windows and screen areas and stores them as PNG files. CaptureWindowToPng
 * serves windows of other processes from the pixels the display server keeps, with the screen as
 * an optional second source. TryCaptureRectToPng serves a rectangle, either cut from what a window
 * of this process draws of itself or copied from the screen. The first throws when no picture
 * comes about, the second returns false with a text; in both, the file is written only once the
 * picture exists.
 */
#include "mcp/core/windows/Kelm.MCP.App.Capture.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"
#include "mcp/core/windows/Kelm.MCP.App.CaptureFile.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wordings.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"
#include "platform/x11/ForeignWindows.h"
#include "platform/x11/ScreenImage.h"
#include "platform/x11/WindowImage.h"
#include "platform/x11/WindowManager.h"

#include <fmt/format.h>

#include <memory>

namespace Kelm::Mcp {

namespace {

/// Either an image or why there is none.
struct TPicture
{
    // Of use only while Error is empty, and even then PrintedPart still checks that it holds any
    // pixels.
    TBitmap Image;
    std::string Error;
};

/// The window draws itself on the main thread. A main thread that does not get to it in time leaves the caller
/// waiting no longer; the late picture is dropped. On the main thread itself it draws at once.
TPicture DrawnBy(TWindowHandle AWindow)
{
    // Waiting for posted work here would block the very thread that has to do it.
    if (MainThread::IsCurrent()) {
        const auto* control = FindControl(AWindow);
        return control ? TPicture{control->Screenshot(), ""} : TPicture{{}, "the window is gone"};
    }
    // Shared with the posted work, which may run after this function has given up. A reference to
    // a local would then point to memory that is gone.
    auto picture = std::make_shared<TBitmap>();
    const auto waiter = PostToolWork([AWindow, picture] {
        // Looked up when the work runs, not when it is posted, since the window may close in
        // between.
        const auto* control = FindControl(AWindow);
        if (!control)
            return TMcpToolResult(std::string(WindowErrors::WindowGone.English), true);
        *picture = control->Screenshot();
        return TMcpToolResult();
    });
    const auto limit = TimeLimits::Mcp::WindowDrawing.Value();
    if (!WaitForToolWaiter(*waiter, limit))
        return {{}, Format(WindowErrors::NotDrawn.English, limit.count())};
    // The picture is read only after the waiter has finished without an error, so the main thread
    // is no longer writing to it.
    if (const auto result = waiter->GetResult(); result.IsError)
        return {{}, result.Text};
    return {*picture, ""};
}

// ARect is in screen coordinates, the image starts at the window's own corner.
TPicture PrintedPart(TWindowHandle ASource, const TRect& ARect)
{
    const auto source = WindowRegistry::Find(ASource);
    if (!source || source->Rect.IsEmpty())
        return {{}, "the window to print has no area"};
    auto drawn = DrawnBy(ASource);
    if (!drawn.Error.empty() || drawn.Image.Empty())
        return {{}, drawn.Error.empty() ? "the window drew no image of itself" : drawn.Error};
    // For a window at 100, 50 a rectangle that starts at 130, 70 is cut out from 30, 20 of the
    // image.
    return {drawn.Image.Cropped(ARect.Moved(-source->Rect.Left, -source->Rect.Top)), ""};
}

TPicture FromScreen(const TRect& ARect)
{
    // The failure becomes a text, because TryCaptureRectToPng reports a missing picture through
    // its return value.
    try {
        const auto screen = ReadScreenArea(ARect);
        return {TBitmap::FromRgb(screen.Width, screen.Height, screen.Pixels), ""};
    } catch (const EScreenImage& failure) {
        return {{}, std::string("copying from the screen failed: ") + failure.what()};
    }
}

/// As long as a program may take to answer before it counts as hung.
constexpr std::chrono::milliseconds AnswerLimit{1000};

/// The frame as the server keeps it, or the screen where it lies.
TBitmap WindowPicture(uint32_t AWindow, const TRect& AOuter, bool AAllowScreenFallback)
{
    // The server's copy comes first because it shows the window itself, also where others cover
    // it. The screen is read only when that fails and the caller allows it.
    try {
        const auto image = ReadWindowImage(AWindow);
        return TBitmap::FromRgb(image.Rect.Width(), image.Rect.Height(), image.Pixels);
    } catch (const EWindowImage&) {
        if (!AAllowScreenFallback)
            throw Exception(std::string(WindowErrors::NoScreenFallback.English));
    }
    try {
        const auto screen = ReadScreenArea(AOuter);
        return TBitmap::FromRgb(screen.Width, screen.Height, screen.Pixels);
    } catch (const EScreenImage&) {
        throw Exception(std::string(WindowErrors::CaptureFailed.English));
    }
}

} // namespace

std::string TAppCapture::ShotFilePath(const std::string& AFilePath, uint32_t AProcessId)
{
    // The process id and the tick count tell the default names apart: process 42 at tick 1000
    // gives kelm_mcp_shot_42_1000.png.
    return CaptureFilePath(AFilePath, fmt::format("kelm_mcp_shot_{}_{}.png", AProcessId, TickCount()));
}

TAppCaptureResult TAppCapture::CaptureWindowToPng(uint64_t AHandle, const std::string& AFilePath,
                                                  bool AAllowScreenFallback)
{
    // The range is checked before the cast, which on its own would cut 0x100000005 down to 5 and
    // so name a different window.
    const auto window =
        AHandle != 0 && AHandle < ForeignHandleLimit ? DescribeForeignWindow(uint32_t(AHandle)) : std::nullopt;
    if (!window)
        throw Exception(std::string(WindowErrors::InvalidHandle.English));
    // Asked before any pixels are read, so a hung window ends in its own error and not in a
    // picture.
    if (ForeignWindowResponds(window->Handle, AnswerLimit) == false)
        throw Exception(std::string(WindowErrors::NotResponding.English));
    const auto outer = window->OuterRect();
    if (outer.IsEmpty())
        throw Exception(std::string(WindowErrors::EmptyBounds.English));
    // The screen shows other windows where such a window lies.
    if (window->Minimized || window->Cloaked)
        throw Exception(std::string(WindowErrors::NothingShown.English));
    // Both the picture and the path can throw, so they come before the write and a failure leaves
    // no file behind.
    const auto picture = WindowPicture(window->Handle, outer, AAllowScreenFallback);
    const auto path = ShotFilePath(AFilePath, window->ProcessId);
    WriteCaptureFile(path, picture.ToPng());
    // The inner area is given relative to the frame: with the frame at 100, 50 and the area at
    // 104, 80, it starts at 4, 30 in the image.
    return {.FilePath = path,
            .Width = picture.Width(),
            .Height = picture.Height(),
            .WindowRect = outer,
            .ClientRect = window->Rect.Moved(-outer.Left, -outer.Top)};
}

bool TAppCapture::TryCaptureRectToPng(TWindowHandle ASource, TCaptureMethod AMethod, const TRect& ARect,
                                      const std::string& AFilePath, TRectCaptureResult& AResult, std::string& AError)
{
    // Cleared first, so a caller that reuses its variables does not find the result or error of an
    // earlier call.
    AResult = {};
    AError.clear();
    if (ARect.IsEmpty()) {
        AError = "the area to capture is empty";
        return false;
    }
    // ASource matters only when the window draws itself; the screen copy ignores it.
    const auto picture = AMethod == cmScreen ? FromScreen(ARect) : PrintedPart(ASource, ARect);
    if (!picture.Error.empty()) {
        AError = picture.Error;
        return false;
    }
    WriteCaptureFile(AFilePath, picture.Image.ToPng());
    // Filled in after the write, so a write that throws leaves the result empty.
    AResult = {AFilePath, picture.Image.Width(), picture.Image.Height(), picture.Image.IsUniform()};
    return true;
}

} // namespace Kelm::Mcp
