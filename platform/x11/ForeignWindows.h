// The top-level windows of every process on the X11 display, as the server knows them. Only the server is asked, so
// a program that hangs delays nothing. Any thread; without a display every answer is empty.
#pragma once

#include "platform/runtime/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kelm {

/// What the window manager adds around a window: title bar and borders, in pixels.
struct TFrameExtents
{
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
};

struct TForeignWindow
{
    uint32_t Handle = 0;
    /// 0 when the program does not say.
    uint32_t ProcessId = 0;
    std::string Title;
    std::string WindowClass;
    /// On the screen, without the window manager's frame.
    TRect Rect;
    TFrameExtents Frame;
    /// The window it belongs to, as a dialog does; 0 for none.
    uint32_t Owner = 0;
    /// It keeps a person from its owner until it closes.
    bool Modal = false;
    /// False for menus, hints and the like, which the window manager leaves alone.
    bool HasCaption = false;
    bool ToolWindow = false;
    bool Minimized = false;
    /// On another desktop of the window manager.
    bool Cloaked = false;

    bool HasOwner() const { return Owner != 0; }
    /// On the screen, with the frame.
    TRect OuterRect() const
    {
        return {Rect.Left - Frame.Left, Rect.Top - Frame.Top, Rect.Right + Frame.Right, Rect.Bottom + Frame.Bottom};
    }
};

/// X11 resource ids have 29 bits; handles of our own windows lie above them (WindowRegistry).
inline constexpr uint64_t ForeignHandleLimit = uint64_t(1) << 29;

/// Whether an X server answers on DISPLAY.
bool HasDisplay();

/// The top-level ones that the program shows, also while minimised or on another desktop; topmost first.
std::vector<TForeignWindow> ListProcessWindows(int AProcessId);
/// A top-level window of any process, shown or not; nothing when there is no such window.
std::optional<TForeignWindow> DescribeForeignWindow(uint32_t AWindow);
/// The shown windows that the server stacks above this top-level window, the nearest first, whatever their
/// process; menus and hints too.
std::vector<TForeignWindow> WindowsAbove(uint32_t AWindow);
/// A modal window of the same program that is shown and belongs to this window, or to one that belongs to it: the
/// window takes no input from a person while it is open. Nothing when there is none.
std::optional<TForeignWindow> ModalWindowOver(uint32_t AWindow);
/// The visible window of any process whose frame holds the point, the topmost; nothing over the bare desktop.
std::optional<TForeignWindow> WindowAt(int AX, int AY);

} // namespace Kelm
