// app_get_ui_tree: the control tree of a window of the program under the debugger.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.BareErrors.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/app/Kelm.MCP.App.Input.h"
#include "mcp/tools/app/Kelm.MCP.App.UIA.h"
#include "mcp/tools/app/Kelm.MCP.App.Wordings.h"

namespace Kelm::Mcp {

namespace {

// The result shape promised here is built in GetUiTree below and in TAppUIA::GetUiTree, so a
// change to the members there has to be made in this text as well.
constexpr char Description[] =
    "Reads the Microsoft UI Automation control tree of a window of the application running under the IDE debugger "
    "- semantic inspection (named controls) instead of pixels. Without hwnd the main window is used. Returns {hwnd, "
    "tree:{name,type,automationId,rect{x,y,w,h},enabled,children:[...]}}. Use the automationId/name with app_invoke "
    "to operate controls. COORDINATES: rect is in absolute SCREEN pixels. To click one, pass its centre to app_input "
    "with origin:\"screen\" - do not mix it up with the app_capture screenshot, whose pixels start at the window "
    "corner (origin:\"window\"). VCL exposes UIA well; FMX is weaker (fall back to app_input/app_capture there).";

// Both arguments may be left out; the defaults are applied in GetUiTree, and the texts here only
// state them.
struct TUiTreeArgs
{
    TArg<int64_t> Hwnd{"hwnd", "Target window handle (HWND). Optional - defaults to the main window."};
    TArg<int> MaxDepth{"max_depth", "Maximum tree depth (default 6)."};
};

TMcpToolResult GetUiTree(const TUiTreeArgs& AArgs)
{
    const auto requested = static_cast<TWindowId>(ArgInt64(AArgs.Hwnd, 0));
    // A missing depth gives 6. A depth of 0 ends up as 6 too, because TAppUIA::GetUiTree takes 0
    // or less that way.
    const int depth = ArgInt(AArgs.MaxDepth, 6, 0);
    TWindowId target = 0;
    // Only the choice of the window runs on the main thread, and it fills target by reference. An
    // empty text means success; otherwise target is not used.
    if (auto refusal = SyncOnMainThread([&] { return ResolveAnsweringDebuggeeWindow(requested, target); });
        !refusal.empty())
        return JsonErrorResult(refusal);
    // Back on the calling worker thread, since reading the tree waits for the other program. The
    // hwnd returned is the resolved window, so a caller who gave none learns which one was read.
    return JsonResult(TJson::Object({{"hwnd", target}, {"tree", TAppUIA::GetUiTree(target, depth)}}));
}

} // namespace

void RegisterAppUiTreeTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, AppErrorText);
    ARegistry.Add({.Name = "app_get_ui_tree",
                   .Description = Description,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  WithBareErrors(GetUiTree));
}

} // namespace Kelm::Mcp
