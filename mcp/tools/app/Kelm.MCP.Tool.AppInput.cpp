// app_input: clicks, text, key combinations and activation for a window of the program under the debugger.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.BareErrors.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/app/Kelm.MCP.App.Input.h"
#include "mcp/tools/app/Kelm.MCP.App.Wordings.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/x11/ForeignWindows.h"

#include <fmt/format.h>

#include <charconv>

namespace Kelm::Mcp {

namespace {

// Agents choose their arguments by this text. The action and origin names in it are the ones
// CheckArguments compares against, so a name added in one place has to be added in the other.
constexpr char Description[] =
    "Sends input to the application running under the IDE debugger - one tool for all GUI interaction. action: "
    "\"click\"/\"double_click\" (needs x, y and origin), \"type\" (needs text), \"keys\" (needs keys, e.g. \"Enter\", "
    "\"Ctrl+C\", \"Alt+F4\"), \"foreground\" (just bring to front). Without hwnd the main window is used. "
    "COORDINATES: x/y alone are ambiguous, so \"origin\" is REQUIRED for clicks and names the system they are in. "
    "Take \"window\" straight from the screenshot (app_capture reports screenshot.origin = \"window\"; the image "
    "starts at the window corner, so it includes border, title bar and menu). Take \"screen\" straight from "
    "app_get_ui_tree, whose rects are absolute screen pixels. Use \"client\" only for coordinates you already "
    "computed yourself. The server converts - it knows border width, title height, menu bar and DPI at runtime. A "
    "point outside the target window is rejected instead of clicked. With method \"sendinput\" (default) the window "
    "is brought to the foreground automatically and real OS input is sent (VCL+FMX) - so a single call does "
    "focus+action in one go. method \"postmessage\" posts messages without foreground (background, VCL only, "
    "modifier combos best effort). Returns {success,action,hwnd,origin,x,y,clientX,clientY} or an error.";

struct TAppInputArgs
{
    TArg<std::string> Action{"action", "click | double_click | type | keys | foreground.", RequiredWordedByTool};
    TArg<int64_t> Hwnd{"hwnd", "Target window handle (HWND). Optional - defaults to the main window."};
    TArg<int64_t> X{"x", "X coordinate in the system named by \"origin\" (required for click/double_click)."};
    TArg<int64_t> Y{"y", "Y coordinate in the system named by \"origin\" (required for click/double_click)."};
    TArg<std::string> Origin{
        "origin",
        "Coordinate system of x/y - REQUIRED for click/double_click, there is no default. \"window\" = as measured in "
        "the app_capture screenshot (image origin = window corner). \"screen\" = absolute desktop pixels, e.g. a "
        "rect from app_get_ui_tree. \"client\" = relative to the client area, excluding border, title bar and menu."};
    TArg<std::string> Button{"button",
                             "Mouse button for click/double_click: left (default), right, middle.",
                             Optional,
                             {"left", "right", "middle"}};
    TArg<std::string> Text{"text", "Text to type (required for action \"type\")."};
    TArg<std::string> Keys{"keys", "Key expression (required for action \"keys\"), e.g. \"Enter\", \"Ctrl+C\"."};
    TArg<std::string> Method{"method", "sendinput (default) or postmessage.", Optional, {"sendinput", "postmessage"}};
};

// The arguments as plain values. AppInput fills them, CheckArguments completes IsClick, X and Y,
// and SendInput reads them on the main thread without changing them.
struct TInputCall
{
    std::string Action;
    TWindowId Hwnd = 0;
    bool IsClick = false;
    int X = 0;
    int Y = 0;
    std::string Origin;
    TAppMouseButton Button = ambLeft;
    TAppInputMethod Method = imSendInput;
    std::string Text;
    std::string Keys;
};

// The comparison with the end refuses a number with something after it: "12px" stops after two
// characters, "1.5" after one. "-5" passes. An empty text or a number beyond the range of int is
// an error, and so gives nothing.
std::optional<int> WholeNumber(const std::string& AText)
{
    int value = 0;
    const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
    return error == std::errc() && end == AText.data() + AText.size() ? std::optional<int>(value) : std::nullopt;
}

/// The refusal of the arguments, or empty.
std::string CheckArguments(TInputCall& ACall, const std::string& AX, const std::string& AY)
{
    if (ACall.Action.empty())
        return std::string(AppErrors::ActionRequired.English);
    ACall.IsClick = ACall.Action == "click" || ACall.Action == "double_click";
    if (ACall.IsClick) {
        // The coordinates come as text so that a missing one differs from 0: an absent x is empty
        // and refused here, while "0" is a valid number.
        if (AX.empty() || AY.empty())
            return std::string(AppErrors::PointRequired.English);
        const auto x = WholeNumber(AX);
        if (!x)
            return Format(AppErrors::XNotANumber.English, AX);
        const auto y = WholeNumber(AY);
        if (!y)
            return Format(AppErrors::YNotANumber.English, AY);
        ACall.X = *x;
        ACall.Y = *y;
        if (ACall.Origin.empty())
            return std::string(AppErrors::OriginRequired.English);
        if (ACall.Origin != "client" && ACall.Origin != "window" && ACall.Origin != "screen")
            return Format(AppErrors::UnknownOrigin.English, ACall.Origin);
        return {};
    }
    // Keys was trimmed by AppInput, so "  " counts as missing. Text was not, so a single space is
    // text that can be typed.
    if (ACall.Action == "keys" && ACall.Keys.empty())
        return std::string(AppErrors::KeysRequired.English);
    if (ACall.Action == "type" && ACall.Text.empty())
        return std::string(AppErrors::TextRequired.English);
    if (ACall.Action != "type" && ACall.Action != "keys" && ACall.Action != "foreground")
        return Format(AppErrors::UnknownAction.English, ACall.Action);
    return {};
}

/// The click's point in the client area, or the refusal of a point outside the window.
std::string ClientPointOf(const TInputCall& ACall, TWindowId ATarget, TPoint& APoint)
{
    const auto window = DescribeForeignWindow(static_cast<uint32_t>(ATarget));
    if (!window)
        return std::string(AppErrors::NoWindowRect.English);
    const auto outer = window->OuterRect();
    const TPoint given{ACall.X, ACall.Y};
    // Each origin is first turned into a screen point. With the outer corner at 100,100 and the
    // client corner at 104,130, the window point 10,40 becomes screen 110,140.
    const auto screen = ACall.Origin == "client"   ? given + window->Rect.TopLeft()
                        : ACall.Origin == "window" ? given + outer.TopLeft()
                                                   : given;
    // Measured against the outer frame, so that a point on the title bar or the border is still
    // accepted.
    if (!outer.Contains(screen))
        return Format(AppErrors::OutsideWindow.English, ACall.X, ACall.Y, ACall.Origin, screen.X, screen.Y, outer.Left,
                      outer.Top, outer.Right, outer.Bottom);
    // In the same example 110,140 becomes client 6,10. A point on the title bar, say window 10,5,
    // becomes 6,-25: negative values are valid here.
    APoint = screen - window->Rect.TopLeft();
    // The client area starts at 0,0 in its own coordinates, so the -25 above falls outside it.
    // Posted input is refused there, while the sendinput method goes on with such a point.
    if (ACall.Method == imPostMessage && !TRect::At({}, window->Rect.Size()).Contains(APoint))
        return Format(AppErrors::NonClientArea.English, ACall.X, ACall.Y, ACall.Origin);
    return {};
}

/// On the main thread: the refusal, or empty once the input is sent.
std::string SendInput(const TInputCall& ACall, TWindowId& ATarget, TPoint& APoint)
{
    // Fills ATarget, which the later steps and the answer use, and refuses a program that cannot
    // answer, such as one paused in the debugger.
    if (auto refusal = ResolveAnsweringDebuggeeWindow(ACall.Hwnd, ATarget); !refusal.empty())
        return refusal;
    // Handled before the modal check, so a window below a modal dialog can still be raised, though
    // it takes no input.
    if (ACall.Action == "foreground") {
        (void)TAppInput::BringToForeground(ATarget);
        return {};
    }
    if (auto refusal = RefuseBelowModalWindow(ATarget); !refusal.empty())
        return refusal;
    // The click's conversion sits in the condition of its branch: a refusal returns from there,
    // and an empty one falls to the last else with APoint filled.
    if (ACall.Action == "type")
        TAppInput::TypeText(ATarget, ACall.Text, ACall.Method);
    else if (ACall.Action == "keys")
        TAppInput::SendKeys(ATarget, ACall.Keys, ACall.Method);
    else if (auto refusal = ClientPointOf(ACall, ATarget, APoint); !refusal.empty())
        return refusal;
    else
        TAppInput::ClickWindow(ATarget, APoint.X, APoint.Y, ACall.Button, ACall.Action == "double_click", ACall.Method);
    return {};
}

TMcpToolResult AppInput(const TAppInputArgs& AArgs)
{
    // Action and origin are trimmed and lowered, so " Click " matches. The initialisers have to
    // follow the order in which TInputCall declares its fields.
    TInputCall call{.Action = LowerCase(Trim(ArgString(AArgs.Action))),
                    .Hwnd = static_cast<TWindowId>(ArgInt64(AArgs.Hwnd, 0)),
                    .Origin = LowerCase(Trim(ArgString(AArgs.Origin))),
                    .Button = TAppInput::ParseMouseButton(ArgString(AArgs.Button)),
                    .Method = TAppInput::ParseInputMethod(ArgString(AArgs.Method)),
                    .Text = ArgString(AArgs.Text),
                    .Keys = Trim(ArgString(AArgs.Keys))};
    // Runs before the main thread or the program is involved, so a malformed call gets its own
    // error even when nothing is running.
    if (auto refusal = CheckArguments(call, Trim(ArgString(AArgs.X)), Trim(ArgString(AArgs.Y))); !refusal.empty())
        return JsonErrorResult(refusal);
    // The lambda fills both by reference, and they are read after SyncOnMainThread has returned
    // its result. The target is then the window really used, also when no hwnd was given.
    TWindowId target = 0;
    TPoint point;
    if (auto refusal = SyncOnMainThread([&] { return SendInput(call, target, point); }); !refusal.empty())
        return JsonErrorResult(refusal);

    auto answer = TJson::Object({{"success", true}, {"action", call.Action}, {"hwnd", target}});
    // x and y are echoed as given, clientX and clientY after conversion. The length of typed text
    // counts UTF-16 units: "Grüße" is 7 bytes of UTF-8 but has length 5.
    if (call.IsClick)
        answer.Add("origin", call.Origin)
            .Add("x", call.X)
            .Add("y", call.Y)
            .Add("clientX", point.X)
            .Add("clientY", point.Y);
    else if (call.Action == "type")
        answer.Add("length", Utf16Length(call.Text));
    else if (call.Action == "keys")
        answer.Add("keys", call.Keys);
    return JsonResult(answer);
}

} // namespace

void RegisterAppInputTool(TToolRegistry& ARegistry)
{
    // Named so that it lives until the function ends and is still there during Add; an unnamed
    // temporary would be gone after its own line.
    const TToolFamily family(ARegistry, AppErrorText);
    ARegistry.Add({.Name = "app_input",
                   .Description = Description,
                   .Annotations = {.ReadOnly = false, .Destructive = false},
                   .ReturnType = mrtJson},
                  WithBareErrors(AppInput));
}

} // namespace Kelm::Mcp
