// ide_capture_window: an image of one window of the IDE, also while a modal dialog blocks it. Changes nothing.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/windows/Kelm.MCP.App.Capture.h"
#include "mcp/core/windows/Kelm.MCP.App.CaptureFile.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowSelect.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowWordings.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/runtime/DateTime.h"

namespace Kelm::Mcp {

namespace {

// Turns one selected window into a PNG and a JSON answer. CaptureWindow reads the arguments and
// picks the window; CaptureIdeWindowToPng then refuses a window that is not drawn, works out the
// area, lets the root window draw itself and falls back to the screen when that gives no image or
// a single colour. One TCapture travels through both attempts, so the second can replace the image
// or leave the first one standing. Failures after the selection end as error results that carry
// the window's description.
constexpr char Description[] =
    "Captures a window of the Delphi IDE itself into a PNG file and returns its path - open screenshot.path with the "
    "Read tool to view it. Works for the main window, floating tool windows, dialogs (also a modal one that blocks the "
    "IDE) and docked windows (the root window is captured and cropped). Name the window with exactly one of hwnd "
    "(from ide_list_open_windows), form (VCL form name or window class), caption, or target (\"main\", or \"dialog\" "
    "for the dialog that blocks the IDE); when several windows match, the answer lists them as \"candidates\". "
    "Changes nothing: no focus change, no restore, no tab switch - a docked window in a tab that is not in front "
    "(bring it forward with ide_show_window), a minimized IDE or a window hidden by Windows is reported as an error. "
    "\"method\" says how the image was made: \"printWindow\" (the window draws itself, also behind other windows), "
    "\"printWindowRoot\" (the root window draws itself, cropped to the docked window) or \"screen\" (a copy of the "
    "screen, used only when the window's thread does not respond or its own image has a single colour, and only when "
    "nothing covers it - otherwise the error lists \"coveredBy\"). \"uniform\": true marks an image of a single "
    "colour. \"windowRect\" is the screen area the image shows, \"clientRect\" the client area inside the image. "
    "Capturing is allowed for every window class. For the running application use app_capture, for a form in the "
    "designer designer_screenshot.";

struct TCaptureArgs
{
    TWindowSelectArgs Window;
    TArg<std::string> Part{"part",
                           R"("window" (default) for the whole window, "client" for its client area.)",
                           Optional,
                           {"window", "client"}};
    TPathArg Path{
        "path",
        "Target PNG path. Optional - defaults to a unique file in %TEMP%; a relative path is taken below %TEMP%."};
};

// Rect is what gets captured; Client is kept beside it to report where the client area lies inside
// the image.
struct TCaptureArea
{
    TRect Rect;
    /// In screen pixels; nothing when it cannot be read.
    std::optional<TRect> Client;
};

// An empty client rectangle beside a filled window rectangle counts as unreadable and gives no
// client. If both are empty, the empty client rectangle is kept, so a client capture passes here
// and the caller's test for an empty area refuses it.
TCaptureArea AreaOf(const TIdeWindow& AWindow, const TWindowInfo& AInfo, bool AClientOnly)
{
    std::optional<TRect> client;
    if (!AInfo.ClientRect.IsEmpty() || AInfo.Rect.IsEmpty())
        client = AInfo.ClientRect;
    if (AClientOnly) {
        if (!client)
            throw Exception(std::string(IdeWindowErrors::NoClientArea.English));
        return {*client, client};
    }
    if (AWindow.BoundsRect().IsEmpty() && AInfo.Rect.IsEmpty())
        throw Exception(std::string(IdeWindowErrors::NoRectangle.English));
    return {AWindow.BoundsRect(), client};
}

// Throws the first reason that holds, so a minimised window that is also not visible is reported
// as minimised.
void CheckDrawn(const TIdeWindow& AWindow)
{
    if (AWindow.Minimized)
        throw Exception(std::string(IdeWindowErrors::MinimizedNothingDrawn.English));
    if (AWindow.Cloaked)
        throw Exception(std::string(IdeWindowErrors::Cloaked.English));
    if (!AWindow.Visible)
        throw Exception(std::string(IdeWindowErrors::NotVisible.English));
}

// Image without Note is a plain capture, Image with Note one that needs explaining, and Note
// without Image a failure whose text begins the error message.
struct TCapture
{
    std::optional<TRectCaptureResult> Image;
    std::string Method;
    std::string Note;
};

// A failure comes back as a Note without an Image, not as an exception, so that the caller can
// still try the screen.
TCapture DrawnByItsRoot(const TIdeWindow& AWindow, TWindowHandle ARoot, const TRect& ARect, const std::string& APath)
{
    TCapture capture;
    const auto limit = TimeLimits::Mcp::IdeResponse.Value();
    // Asked first because the window's own thread does the drawing, and a hung thread could hold
    // up this call as well.
    if (!WindowRegistry::Responds(ARoot, limit)) {
        capture.Note = fmt::format("the window's thread did not respond within {} ms, so the window cannot draw itself",
                                   limit.count());
        return capture;
    }
    TRectCaptureResult image;
    std::string error;
    if (!TAppCapture::TryCaptureRectToPng(ARoot, cmPrintWindow, ARect, APath, image, error)) {
        capture.Note = "PrintWindow failed (" + error + ")";
        return capture;
    }
    capture.Image = image;
    capture.Method = ARoot == AWindow.Handle ? "printWindow" : "printWindowRoot";
    if (image.Uniform)
        capture.Note = "PrintWindow gave an image of a single colour";
    return capture;
}

/// The screen shows other windows' pixels where they cover the target, so it is read only while none does.
TMcpToolResult FromScreenInstead(TCapture& ACapture, const TIdeWindow& AWindow, TWindowHandle ARoot, const TRect& ARect,
                                 const std::string& APath)
{
    // With covers present the screen is not read at all: a single-colour image from the first
    // attempt is kept, and only without one does the call fail and list the covers.
    if (const auto covers = FindCoveringWindows(ARoot, ARect); !covers.empty()) {
        if (ACapture.Image)
            return {};
        auto extra = TJson::Object({{"coveredBy", CoversToJson(covers)}});
        AddWindowJson(extra, AWindow);
        return JsonErrorResultWith(
            ACapture.Note + ", and a copy of the screen would show the windows that cover it (coveredBy).", extra);
    }
    TRectCaptureResult image;
    std::string error;
    const auto root = WindowRegistry::Find(ARoot);
    // A window off the display's screen, as in a headless run, would show whatever the screen has there.
    if (!root || root->NativeWindow == 0)
        error = "the window is not on the display's screen";
    else if (TAppCapture::TryCaptureRectToPng(0, cmScreen, ARect, APath, image, error)) {
        ACapture = {image, "screen", ACapture.Note + " - copied from the screen instead"};
        return {};
    }
    // An empty result means "go on": the screen copy failed, but the single-colour image is still
    // there to answer with.
    if (ACapture.Image)
        return {};
    return WindowErrorResult(ACapture.Note + ", and the copy from the screen failed too (" + error + ").", AWindow);
}

// Shifts the client area from screen to image coordinates: a client at left 108, top 130 in a
// capture that starts at 100, 100 begins at 8, 30. In a client capture both rectangles are the
// same, so it begins at 0, 0.
TJson ClientJson(const TRect& AClient, const TRect& ACaptured)
{
    return RectJson(AClient.Moved(-ACaptured.Left, -ACaptured.Top));
}

TMcpToolResult CaptureIdeWindowToPng(const TIdeWindow& AWindow, bool AClientOnly, const std::string& APath)
{
    CheckDrawn(AWindow);
    // Looked up again by handle, as the window may have gone since it was selected.
    const auto info = WindowRegistry::Find(AWindow.Handle);
    if (!info)
        throw Exception(std::string(IdeWindowErrors::NoRectangle.English));
    const auto area = AreaOf(AWindow, *info, AClientOnly);
    if (area.Rect.IsEmpty())
        throw Exception(std::string(IdeWindowErrors::NoArea.English));
    const auto path = CaptureFilePath(APath, fmt::format("kelm_mcp_ide_{}_{}.png", AWindow.Handle, TickCount()));
    const TWindowHandle root = WindowRegistry::RootOf(AWindow.Handle);

    // Declared before the capture writes its file and kept only once there is an image; a refusal
    // or an exception leaves without reaching Keep.
    TNewFolders folders(ExtractFileDir(path));
    auto capture = DrawnByItsRoot(AWindow, root, area.Rect, path);
    // Past this block Image is set, because FromScreenInstead returns an empty text only when it
    // was given an image or has just made one. The dereference below relies on that.
    if (!capture.Image || capture.Image->Uniform)
        if (auto refusal = FromScreenInstead(capture, AWindow, root, area.Rect, path); !refusal.Text.empty())
            return refusal;
    folders.Keep();

    const auto& image = *capture.Image;
    auto answer = TJson::Object(
        {{"screenshot", TJson::Object({{"path", image.FilePath}, {"width", image.Width}, {"height", image.Height}})},
         {"windowRect", RectJson(area.Rect)}});
    if (area.Client)
        answer.Add("clientRect", ClientJson(*area.Client, area.Rect));
    answer.Add("origin", AClientOnly ? "client" : "window").Add("method", capture.Method);
    // Tests the final image, so a screen copy that is itself of one colour is marked too.
    if (image.Uniform)
        answer.Add("uniform", true);
    if (!capture.Note.empty())
        answer.Add("note", capture.Note);
    AddWindowJson(answer, AWindow);
    return answer.Add("coordinates", CoordinateSpaceText()).Format();
}

TMcpToolResult CaptureWindow(const TCaptureArgs& AArgs)
{
    const bool clientOnly = SameText(Trim(ArgString(AArgs.Part)), "client");
    const auto path = Trim(ArgString(AArgs.Path));
    // Selected outside the try, because the handler needs the window in order to describe it.
    const auto window = SelectIdeWindow(AArgs.Window);
    // Every answer of this tool describes the window, a failure too.
    try {
        return CaptureIdeWindowToPng(window, clientOnly, path);
    } catch (const std::exception& failure) {
        return WindowErrorResult(failure.what(), window);
    }
}

} // namespace

void RegisterCaptureWindowTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, IdeWindowErrorText);
    ARegistry.Add({.Name = "ide_capture_window",
                   .Description = Description,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  CaptureWindow);
}

} // namespace Kelm::Mcp
