// app_capture: the windows of the program under the debugger, and a picture of one.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.BareErrors.h"
#include "mcp/core/ide/Kelm.MCP.App.Debuggee.h"
#include "mcp/core/windows/Kelm.MCP.App.Capture.h"
#include "mcp/core/windows/Kelm.MCP.App.ProcessWindows.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/app/Kelm.MCP.App.Input.h"
#include "mcp/tools/app/Kelm.MCP.App.Wordings.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

namespace {

constexpr char Description[] =
    "Inspects the application running under the IDE debugger in one call: lists its top-level windows AND (by "
    "default) captures a screenshot of the target/main window to a PNG file. Without hwnd the main window is used. "
    "foreground (default true) brings the window to the front first; capture (default true) writes the PNG - open "
    "the returned screenshot.path with the Read tool to view it. Returns {pid, windows:[{hwnd,title,className,rect,"
    "visible,isMain}], screenshot:{path,hwnd,width,height}|null} or an error if no application is running.";

// A call without arguments lists the windows, raises the main one and captures it, as CaptureApp
// takes both switches as true when they are absent.
struct TAppCaptureArgs
{
    TArg<int64_t> Hwnd{"hwnd", "Target window handle for screenshot/foreground (HWND). Optional - defaults to the main "
                               "window."};
    TArg<bool> Foreground{"foreground", "Bring the target window to the front first (default true)."};
    TArg<bool> Capture{"capture", "Capture a screenshot of the target window (default true)."};
    TArg<std::string> Path{"path", "Screenshot target PNG path. Optional - defaults to a unique file in %TEMP%."};
};

// What Look gathers on the main thread, carried back as values so that the answer can be built
// elsewhere. Error means that the whole call failed; ShotError concerns the picture alone, and the
// window list still counts.
struct TView
{
    std::string Error;
    uint32_t Pid = 0;
    std::vector<TAppWindowInfo> Windows;
    TWindowId Target = 0;
    std::optional<TAppCaptureResult> Shot;
    std::string ShotError;
};

/// On the main thread.
TView Look(TWindowId ARequested, bool AForeground, bool ACapture, const std::string& APath)
{
    TView view{.Pid = GetDebuggeeOSProcessId()};
    // A failure returns a fresh TView with just Error set, which CaptureApp checks before it reads
    // anything else.
    if (view.Pid == 0)
        return {.Error = std::string(AppErrors::NothingRunning.English)};
    if (ARequested != 0) {
        // A given handle must name a window of the program; a missing main window only leaves nothing to capture.
        if (auto refusal = ResolveDebuggeeWindow(ARequested, view.Target); !refusal.empty())
            return {.Error = refusal};
    } else if (const auto main = FindMainWindow(view.Pid)) {
        view.Target = main->Handle;
    }
    // Raising comes before listing and capturing, so that a minimised window has been restored
    // when its state and its picture are taken.
    if (AForeground && view.Target)
        (void)TAppInput::BringToForeground(view.Target);
    view.Windows = EnumProcessWindows(view.Pid, false);
    if (ACapture && view.Target) {
        // A failed capture, such as one onto a file that is no PNG, must not cost the caller the
        // window list, so its message is kept and the listing is returned.
        try {
            view.Shot = TAppCapture::CaptureWindowToPng(view.Target, APath, true);
        } catch (const std::exception& AError) {
            view.ShotError = AError.what();
        }
    }
    return view;
}

TJson WindowJson(const TAppWindowInfo& AWindow)
{
    return TJson::Object({{"hwnd", AWindow.Handle},
                          {"title", AWindow.Title},
                          {"className", AWindow.WindowClass},
                          {"rect", RectJson(AWindow.Rect)},
                          {"visible", AWindow.Visible},
                          {"isMain", AWindow.IsMain}});
}

TMcpToolResult CaptureApp(const TAppCaptureArgs& AArgs)
{
    const auto requested = static_cast<TWindowId>(ArgInt64(AArgs.Hwnd, 0));
    const bool foreground = ArgBool(AArgs.Foreground, true);
    const bool capture = ArgBool(AArgs.Capture, true);
    const auto path = Trim(ArgString(AArgs.Path));
    // One hop to the main thread gathers the list, the target and the picture together; the JSON
    // is built afterwards from the returned values alone.
    const auto view = SyncOnMainThread([&] { return Look(requested, foreground, capture, path); });
    if (!view.Error.empty())
        return JsonErrorResult(view.Error);

    auto answer = TJson::Object({{"pid", view.Pid}, {"windows", TJson::ArrayOf(view.Windows, WindowJson)}});
    // The origin "window" is a value that app_input takes, so a point measured in the picture can
    // be passed on with it: pixel 10,40 of the image goes back as x 10, y 40, origin "window".
    if (view.Shot)
        answer.Add("screenshot", TJson::Object({{"path", view.Shot->FilePath},
                                                {"hwnd", view.Target},
                                                {"width", view.Shot->Width},
                                                {"height", view.Shot->Height},
                                                {"origin", "window"},
                                                {"windowRect", RectJson(view.Shot->WindowRect)},
                                                {"clientRect", RectJson(view.Shot->ClientRect)}}));
    else
        answer.Add("screenshot", TJson());
    // A capture that was switched off or had no target leaves a null screenshot and no
    // screenshotError; a failed one adds its message here.
    if (!view.Shot && !view.ShotError.empty())
        answer.Add("screenshotError", view.ShotError);
    return JsonResult(answer);
}

} // namespace

void RegisterAppCaptureTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, AppErrorText);
    ARegistry.Add(
        {.Name = "app_capture", .Description = Description, .Annotations = {.ReadOnly = true}, .ReturnType = mrtJson},
        WithBareErrors(CaptureApp));
}

} // namespace Kelm::Mcp
