// Opening the server's own window in the IDE.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/server/Kelm.MCP.Server.Wordings.h"
#include "mcp/ui/Kelm.MCP.DockForm.Server.h"

namespace Kelm::Mcp {

namespace {

TMcpToolResult ShowMcpServerWindow()
{
    // The catch sits inside the closure, so a failure to open the window becomes the tool's error
    // text there and does not leave the main thread's closure as an exception.
    return SyncOnMainThread([]() -> TMcpToolResult {
        try {
            ShowServerWindow();
            return std::string("MCP Server window opened");
        } catch (const std::exception& error) {
            return TextErrorResult(CaughtErrorText(error));
        }
    });
}

} // namespace

void RegisterShowWindowTool(TToolRegistry& ARegistry)
{
    // This has to be a named local: it lives until the function ends and so is still there while
    // the tool is added.
    const TToolFamily family(ARegistry, ServerToolErrorText);
    ARegistry.Add({.Name = "mcp_show_window",
                   .Description = "Shows the MCP Server dock window in the Delphi IDE",
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtString},
                  ShowMcpServerWindow);
}

} // namespace Kelm::Mcp
