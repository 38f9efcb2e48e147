// The top-level windows of the IDE. They come from the window registry, so any thread may ask, also while the main
// thread hangs.
#pragma once

#include "platform/ui/core/WindowRegistry.h"

namespace Kelm::Mcp {

struct TAppWindowInfo
{
    TWindowHandle Handle = 0;
    std::string Title;
    std::string WindowClass;
    /// On the screen, without the window manager's frame.
    TRect Rect;
    bool Visible = false;
    bool IsMain = false;
    bool ToolWindow = false;

    /// How messages name a window: the class, then the title in quotes and parentheses.
    std::string Label() const;
};

/// The visible ones, tool windows included, topmost first.
std::vector<TAppWindowInfo> EnumIdeWindows();
std::optional<TAppWindowInfo> FindIdeWindow(TWindowHandle AWindow);
/// 0 without one.
TWindowHandle GetIdeMainWindow();

/// Whether the window takes input while its owner or the main window does not.
bool IsModalWindow(TWindowHandle AWindow);

/// Whether a top-level window of another program on the display has this handle.
bool IsWindowOfOtherProcess(TWindowHandle AWindow);

} // namespace Kelm::Mcp
