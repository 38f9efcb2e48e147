// Keyboard and mouse input for windows of other processes. Faked input goes through the server's test extension and
// reaches whatever window has the focus or lies under the pointer, as a person's would; posted input is sent to one
// window as events of its own, which toolkits mostly take as well. Any thread; each call speaks to the server on a
// connection of its own. Throws EForeignInput without a display or the extension.
#pragma once

#include "platform/runtime/Exceptions.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kelm {

struct EForeignInput : Exception
{
    using Exception::Exception;
};

enum class TPointerButton : uint8_t { Left = 1, Middle = 2, Right = 3 };

/// X11 key symbols of the keys that key expressions name.
namespace KeySymbol {
inline constexpr uint32_t BackSpace = 0xff08, Tab = 0xff09, Return = 0xff0d, Escape = 0xff1b, Delete = 0xffff,
                          Home = 0xff50, Left = 0xff51, Up = 0xff52, Right = 0xff53, Down = 0xff54, PageUp = 0xff55,
                          PageDown = 0xff56, End = 0xff57, Insert = 0xff63, F1 = 0xffbe, ShiftL = 0xffe1,
                          ControlL = 0xffe3, AltL = 0xffe9, SuperL = 0xffeb, Space = 0x20;
}

/// The key of a combination: held modifiers and the key pressed while they are.
struct TKeyStroke
{
    std::vector<uint32_t> Modifiers;
    uint32_t Key = 0;
};

/// Faked input, as from the keyboard and the mouse, at screen points.
void FakeClick(int AScreenX, int AScreenY, TPointerButton AButton, bool ADouble);
/// Each character of the UTF-8 text as a key press; characters that no key gives lend a free key for a moment.
void FakeText(const std::string& AText);
void FakeKeys(const TKeyStroke& AStroke);

/// Events sent to the window itself; AX and AY lie in the window.
void PostClick(uint32_t AWindow, int AX, int AY, TPointerButton AButton, bool ADouble);
void PostText(uint32_t AWindow, const std::string& AText);
void PostKeys(uint32_t AWindow, const TKeyStroke& AStroke);

/// The window that the window manager names active; nothing without one.
std::optional<uint32_t> ActiveForeignWindow();
/// Asks the window manager to restore and activate the top-level window; whether it became the active one, on the
/// desktop shown, within ATimeout.
bool ActivateForeignWindow(uint32_t AWindow, std::chrono::milliseconds ATimeout);

} // namespace Kelm
