// The top-level windows of other processes on the X11 display. Only the server is asked, so a program that hangs
// delays nothing. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kelm {

struct TForeignWindow
{
    uint32_t Handle = 0;
    std::string Title;
    std::string WindowClass;
    /// On the screen, without the window manager's frame.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    /// It belongs to another window, as a dialog does.
    bool HasOwner = false;
    /// False for menus, hints and the like, which the window manager leaves alone.
    bool HasCaption = false;
    bool ToolWindow = false;
};

/// The visible ones, topmost first. Empty without a display.
std::vector<TForeignWindow> ListProcessWindows(int AProcessId);

} // namespace Kelm
