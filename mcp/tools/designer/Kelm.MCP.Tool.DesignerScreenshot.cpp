/*
 * Takes a picture of a form as the designer shows it on the screen. The main thread first shows
 * the designer and brings its window forward; the calling thread then activates that window, polls
 * until the form is wholly visible and uncovered, and captures it. The window handle in
 * TDesignedForm links these steps, and position and visibility are looked up afresh from it in
 * WindowRegistry. A form that does not become visible in time gives an error result instead of an
 * image.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/core/windows/Kelm.MCP.App.Capture.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "platform/os/Process.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/core/Component.h"
#include "platform/x11/ForeignWindows.h"
#include "platform/x11/Input.h"

#include <array>
#include <thread>

namespace Kelm::Mcp {
namespace {

constexpr char Description[] =
    "Captures the form open in the VCL form designer of the file given by the \"file\" parameter into a PNG file and "
    "returns its path - open the returned screenshot.path with the Read tool to view it. Shows the DESIGN-time state "
    "(the designer surface incl. grid dots and non-visual component icons), not the runtime look - for visual layout "
    "checks (overlapping controls, clipped captions, AutoSize effects) without a compile+run cycle. Brings the IDE "
    "window to the front, shows the design view and waits until the designer is visible AND uncovered, then copies "
    "exactly what is on screen - fails with an error instead of returning an unreliable image (e.g. another window "
    "overlapping the designer). The image starts at the window corner; \"clientRect\" locates the client area INSIDE "
    "the image, so a DFM coordinate maps to the image position clientRect.x+Left / clientRect.y+Top. For the RUNNING "
    "application use app_capture.";

struct TScreenshotArgs
{
    TPathArg File{"file",
                  "Full path or unit name of the form's .pas (must be open in the IDE). Required - the form "
                  "of THIS file is captured regardless of which editor is active.",
                  Required};
    TPathArg Path{"path", "Screenshot target PNG path. Optional - defaults to a unique file in %TEMP%."};
};

struct TDesignedForm
{
    std::string FormName;
    std::string FileName;
    // Stays 0 when there is no window, which DesignerScreenshot answers with an error before it
    // waits for anything.
    TWindowHandle Window = 0;
};

/// On the main thread: shows the designer and brings the window that holds the form to the front.
TDesignedForm PrepareDesigner(const std::string& AFile)
{
    const auto editor = FindFormEditor(AFile, true);
    const auto root = editor->GetRootComponent();
    auto* component = root ? root->GetComponentHandle() : nullptr;
    if (!component)
        throw EToolRefusal("Error: " + std::string(DesignerErrors::FormNoRoot.English));
    // The capture needs a window handle, so a root that is no windowed control, such as a data
    // module, is refused.
    auto* control = dynamic_cast<TWinControl*>(component);
    if (!control)
        throw EToolRefusal("Error: " + std::string(DesignerErrors::NotWindowed.English));
    // The designed form may sit inside another window, so the outermost window is the one to
    // restore and raise. If no control is known for it, this step is skipped and the later wait
    // decides.
    if (auto* window = FindControl(WindowRegistry::RootOf(control->Handle()))) {
        // A minimized window is restored first; raising it alone would not make the form visible.
        if (auto* form = dynamic_cast<TForm*>(window); form && form->WindowState() == wsMinimized)
            form->SetWindowState(wsNormal);
        window->BringToFront();
    }
    return {component->Name(), editor->GetModule()->GetFileName(), control->Handle()};
}

/// The centre and the four points halfway between it and the corners.
std::array<TPoint, 5> VisibilityProbePoints(const TRect& ARect)
{
    const auto centre = ARect.CenterPoint();
    // A quarter of the size is half the way from the centre to an edge. For a rectangle from (0,0)
    // to (400,200) the centre is (200,100), and the other points are (100,50), (300,50), (100,150)
    // and (300,150).
    const int dx = ARect.Width() / 4;
    const int dy = ARect.Height() / 4;
    return {centre, TPoint{centre.X - dx, centre.Y - dy}, TPoint{centre.X + dx, centre.Y - dy},
            TPoint{centre.X - dx, centre.Y + dy}, TPoint{centre.X + dx, centre.Y + dy}};
}

/// The part of the form that the controls holding it leave in sight: a designer area smaller than the form cuts it
/// off, and where it does the image would show whatever lies there.
TRect ShownPart(const TWindowInfo& AForm)
{
    auto shown = AForm.Rect;
    for (auto parent = WindowRegistry::Find(AForm.Parent); parent; parent = WindowRegistry::Find(parent->Parent)) {
        // A parent that reports an empty client area is taken with its whole rectangle instead.
        const auto& area = parent->ClientRect.IsEmpty() ? parent->Rect : parent->ClientRect;
        // Intersects with each parent in turn: a form from 0 to 800 inside an area from 0 to 600
        // ends at 600. If the two do not meet, Right may lie below Left, which is why
        // DesignerScreenshot raises the sizes to at least 0 for its message.
        shown = {std::max(shown.Left, area.Left), std::max(shown.Top, area.Top), std::min(shown.Right, area.Right),
                 std::min(shown.Bottom, area.Bottom)};
    }
    return shown;
}

/// The form's window is wholly in sight, and what the display shows at every probe point.
bool IsUncovered(TWindowHandle AWindow)
{
    const auto info = WindowRegistry::Find(AWindow);
    const auto root = info ? WindowRegistry::FindRoot(AWindow) : std::nullopt;
    // Without a native window for the root there is nothing to compare the probe points with, so
    // the form counts as covered and the polling goes on.
    if (!info || !root || !info->Visible || info->Rect.IsEmpty() || root->NativeWindow == 0)
        return false;
    // Any cut-off edge is enough to fail, before the display is asked about single points.
    if (ShownPart(*info) != info->Rect)
        return false;
    // The display knows the outermost window, not the form inside it, so the hit is compared with
    // the root's native window.
    for (const auto point : VisibilityProbePoints(info->Rect))
        if (const auto shown = WindowAt(point.X, point.Y); !shown || shown->Handle != root->NativeWindow)
            return false;
    return true;
}

struct TFormImage
{
    /// Where the image lies on the screen.
    TRect Rect;
    std::string Path;
    int Width = 0;
    int Height = 0;
};

/// A form of its own is taken with its frame; one inside another window is cut out of that window's image.
TFormImage CaptureForm(const TWindowInfo& AForm, const TWindowInfo& ARoot, const std::string& APath)
{
    // Both ways return the screen rectangle that the image covers; ScreenshotOf needs its corner
    // to place the client area.
    if (AForm.Handle == ARoot.Handle) {
        const auto shot = TAppCapture::CaptureWindowToPng(ARoot.NativeWindow, APath, true);
        return {shot.WindowRect, shot.FilePath, shot.Width, shot.Height};
    }
    TRectCaptureResult shot;
    std::string error;
    const auto path = TAppCapture::ShotFilePath(APath, static_cast<uint32_t>(CurrentProcessId()));
    // This call reports failure by its return value and a text; throwing makes it end the same way
    // as other capture errors.
    if (!TAppCapture::TryCaptureRectToPng(ARoot.Handle, cmPrintWindow, AForm.Rect, path, shot, error))
        throw Exception(error);
    return {AForm.Rect, shot.FilePath, shot.Width, shot.Height};
}

TJson ScreenshotOf(const std::string& APath, const TDesignedForm& AForm)
{
    // Looked up again, since the window may have moved or closed after the wait.
    const auto info = WindowRegistry::Find(AForm.Window);
    const auto root = info ? WindowRegistry::FindRoot(AForm.Window) : std::nullopt;
    if (!info || !root)
        throw Exception(std::string(DesignerErrors::WindowGone.English));
    const auto image = CaptureForm(*info, *root, APath);
    const auto& client = info->ClientRect;
    // Turns screen coordinates into image coordinates by subtracting the image's corner. With the
    // image at (100,50) and the client area at (108,80), the client area starts at (8,30) in the
    // image.
    return TJson::Object({{"path", image.Path},
                          {"width", image.Width},
                          {"height", image.Height},
                          {"clientRect", RectJson(client.Moved(-image.Rect.Left, -image.Rect.Top))}});
}

TMcpToolResult DesignerScreenshot(const TScreenshotArgs& AArgs)
{
    const auto file = DesignerNameArg(AArgs.File);
    const auto path = Trim(ArgString(AArgs.Path));
    // The main thread is needed only for this step. The wait below runs on the calling thread, so
    // the IDE can go on painting and bring the designer into view.
    const auto form = SyncOnMainThread([&] { return PrepareDesigner(file); });
    if (form.Window == 0)
        return ErrorResult("Error: " + std::string(DesignerErrors::NoWindowHandle.English));
    // Activation is an attempt whose outcome is not checked here; the polling below decides
    // whether the form can be captured.
    if (const auto root = WindowRegistry::FindRoot(form.Window); root && root->NativeWindow)
        ActivateForeignWindow(root->NativeWindow, TimeLimits::Mcp::DesignerVisible.Value());

    const auto& limit = TimeLimits::Mcp::DesignerVisible;
    if (!PollUntil(limit.Value(), std::chrono::milliseconds(50), [&] { return IsUncovered(form.Window); })) {
        // After the time has run out, the reason is worked out. A visible form that its parents
        // cut off is reported with the shown and the full size; every other case is reported as
        // not uncovered, with the time limit.
        if (const auto info = WindowRegistry::Find(form.Window); info && info->Visible && !info->Rect.IsEmpty())
            if (const auto shown = ShownPart(*info); shown != info->Rect)
                return ErrorResult("Error: " + Format(DesignerErrors::PartlyShown.English, std::max(shown.Width(), 0),
                                                      std::max(shown.Height(), 0), info->Rect.Width(),
                                                      info->Rect.Height()));
        return ErrorResult("Error: " + Format(DesignerErrors::NotUncovered.English, limit.SecondsText()));
    }
    // Taken on this thread: the window draws itself on the main thread, which must stay free to answer. A failure
    // of the capture is the call's error, as the dispatcher answers it.
    auto screenshot = ScreenshotOf(path, form);
    return JsonResult(TJson::Object(
        {{"success", true}, {"form", form.FormName}, {"file", form.FileName}, {"screenshot", std::move(screenshot)}}));
}

} // namespace

void RegisterDesignerScreenshotTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DesignerErrorText);
    ARegistry.Add({.Name = "designer_screenshot",
                   .Description = Description,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  DesignerScreenshot, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
