// app_invoke: an action on a control of the program under the debugger, as its toolkit offers it.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.BareErrors.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/app/Kelm.MCP.App.Input.h"
#include "mcp/tools/app/Kelm.MCP.App.UIA.h"
#include "mcp/tools/app/Kelm.MCP.App.Wordings.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

namespace {

constexpr char Description[] =
    "Operates a control of the application running under the IDE debugger via UI Automation patterns - semantic, "
    "not pixel-based. Select the element by automationId (preferred) or name (from app_get_ui_tree). action: "
    "\"invoke\" (buttons), \"setvalue\" (edits; needs value), \"toggle\" (checkboxes), \"select\" (list/tab items). "
    "Without hwnd the main window is used. Returns {success,action,foundName} or an error.";

struct TInvokeArgs
{
    TArg<int64_t> Hwnd{"hwnd", "Target window handle (HWND). Optional - defaults to the main window."};
    TArg<std::string> AutomationId{"automationId", "Element selector by AutomationId (preferred)."};
    TArg<std::string> Name{"name", "Element selector by Name (used if automationId is empty)."};
    TArg<std::string> Action{"action", "invoke | setvalue | toggle | select.", RequiredWordedByTool};
    TArg<std::string> Value{"value", "Value for action \"setvalue\"."};
};

// Missing arguments are refused before the debugged program is looked at, so these errors appear
// even when none is running. The later steps each hand back an error text, where empty means
// success.
TMcpToolResult Invoke(const TInvokeArgs& AArgs)
{
    const auto requested = static_cast<TWindowId>(ArgInt64(AArgs.Hwnd, 0));
    const auto automationId = Trim(ArgString(AArgs.AutomationId));
    const auto name = Trim(ArgString(AArgs.Name));
    const auto action = LowerCase(Trim(ArgString(AArgs.Action)));
    if (action.empty())
        return JsonErrorResult(AppErrors::InvokeActionRequired.English);
    if (automationId.empty() && name.empty())
        return JsonErrorResult(AppErrors::SelectorRequired.English);
    // The window lookup alone runs inside SyncOnMainThread. The modal check and the operation
    // itself follow outside it, so the main thread is not held while the program handles the
    // action.
    TWindowId target = 0;
    if (auto refusal = SyncOnMainThread([&] { return ResolveAnsweringDebuggeeWindow(requested, target); });
        !refusal.empty())
        return JsonErrorResult(refusal);
    // Comes before the element is looked up, so a window below a modal dialog is not touched at
    // all.
    if (auto refusal = RefuseBelowModalWindow(target); !refusal.empty())
        return JsonErrorResult(refusal);
    std::string found;
    // The name is passed on just when automationId is empty: with both given, an id that matches
    // nothing does not fall back to the name. The value goes untrimmed, as spaces may belong to
    // the text, and an unknown action is refused inside this call.
    if (auto error = TAppUIA::InvokeElement(target, automationId, automationId.empty() ? name : std::string(), action,
                                            ArgString(AArgs.Value), found);
        !error.empty())
        return JsonErrorResult(error);
    return JsonResult(TJson::Object({{"success", true}, {"action", action}, {"hwnd", target}, {"foundName", found}}));
}

} // namespace

void RegisterAppInvokeTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, AppErrorText);
    ARegistry.Add({.Name = "app_invoke", .Description = Description, .ReturnType = mrtJson}, WithBareErrors(Invoke));
}

} // namespace Kelm::Mcp
