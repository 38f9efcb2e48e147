// Keyboard and mouse input for a window of the program under the debugger, and the check that a window handle given
// to an app tool names one of its windows. Input is faked as a person's (`imSendInput`, which needs the window in
// front) or posted to the window itself (`imPostMessage`). Faked input goes to whatever window has the focus or lies
// under the pointer, so it is sent only while those belong to the target's process. The input operations throw
// `Exception` with the reason; they run on any thread, `ResolveDebuggeeWindow` on the main thread.
#pragma once

#include "platform/x11/Input.h"

#include <cstdint>
#include <string>

namespace Kelm::Mcp {

enum TAppInputMethod { imSendInput, imPostMessage };
enum TAppMouseButton { ambLeft, ambRight, ambMiddle };

using TWindowId = uint64_t;

struct TAppInput
{
    /// Restores and activates the window; false when it is gone, does not answer or stays behind.
    static bool BringToForeground(TWindowId AHandle);
    /// AX and AY lie in the window's client area.
    static void ClickWindow(TWindowId AHandle, int AX, int AY, TAppMouseButton AButton, bool ADouble,
                            TAppInputMethod AMethod);
    static void TypeText(TWindowId AHandle, const std::string& AText, TAppInputMethod AMethod);
    /// A key expression such as "Ctrl+C"; throws before anything is sent when it names no key.
    static void SendKeys(TWindowId AHandle, const std::string& AKeys, TAppInputMethod AMethod);

    static TAppMouseButton ParseMouseButton(const std::string& AText);
    static TAppInputMethod ParseInputMethod(const std::string& AText);
};

/// The virtual-key codes of the expression: modifiers in the written order, then the key.
struct TKeyExpression
{
    std::vector<int> Modifiers;
    int Key = 0;
};
/// Throws "Empty key expression", "Unknown modifier: ..." or "Unknown key: ...".
TKeyExpression ParseKeyExpression(const std::string& AKeys);
/// The key's symbol on the display.
uint32_t KeySymbolOfVirtualKey(int AVirtualKey);

/// Empty, or why the window takes no input now: a modal window of the program lies above it, which keeps a person
/// from it as well. Any thread.
std::string RefuseBelowModalWindow(TWindowId AHandle);

/// The window to use, or the reason why there is none: no debugged program, no main window, a handle that names no
/// window, or a window of another process. AHandle 0 asks for the main window. Main thread.
std::string ResolveDebuggeeWindow(TWindowId ARequested, TWindowId& AHandle);
/// `ResolveDebuggeeWindow` for the tools that need the program to answer: input, its controls on the accessibility
/// bus. A program paused in the debugger does neither until it runs on, so that is said at once. Main thread.
std::string ResolveAnsweringDebuggeeWindow(TWindowId ARequested, TWindowId& AHandle);

} // namespace Kelm::Mcp
