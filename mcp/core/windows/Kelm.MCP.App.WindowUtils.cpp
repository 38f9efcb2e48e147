/*
 * Turns entries of the window registry into descriptions and answers questions about single
 * handles; each call reads afresh, so two answers may differ when a window opens, closes or
 * changes in between.
 */
#include "mcp/core/windows/Kelm.MCP.App.WindowUtils.h"

#include "platform/os/Process.h"
#include "platform/x11/ForeignWindows.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

TAppWindowInfo Describe(const TWindowInfo& AWindow)
{
    return {.Handle = AWindow.Handle,
            .Title = AWindow.Title,
            .WindowClass = AWindow.ClassName,
            .Rect = AWindow.Rect,
            .Visible = AWindow.Visible,
            .IsMain = AWindow.Handle == GetIdeMainWindow(),
            .ToolWindow = AWindow.ToolWindow};
}

// An unknown handle counts as not disabled, so a missing owner or main window makes no other
// window modal.
bool IsDisabled(TWindowHandle AWindow)
{
    const auto window = WindowRegistry::Find(AWindow);
    return window && !window->Enabled;
}

} // namespace

std::string TAppWindowInfo::Label() const
{
    return fmt::format(R"({} ("{}"))", WindowClass, Title);
}

std::vector<TAppWindowInfo> EnumIdeWindows()
{
    std::vector<TAppWindowInfo> windows;
    for (const auto& window : WindowRegistry::TopLevelWindows())
        windows.push_back(Describe(window));
    return windows;
}

std::optional<TAppWindowInfo> FindIdeWindow(TWindowHandle AWindow)
{
    const auto window = WindowRegistry::Find(AWindow);
    return window ? std::optional(Describe(*window)) : std::nullopt;
}

TWindowHandle GetIdeMainWindow()
{
    return WindowRegistry::MainWindow();
}

bool IsModalWindow(TWindowHandle AWindow)
{
    const auto window = WindowRegistry::Find(AWindow);
    // Where dialogs are stacked, one that is disabled by the dialog above it is not modal itself.
    return window && window->Enabled && (IsDisabled(window->Owner) || IsDisabled(GetIdeMainWindow()));
}

bool IsWindowOfOtherProcess(TWindowHandle AWindow)
{
    // Handles from here up are the IDE's own and need no look at the display. The process check
    // below rules out windows of this process that are found there.
    if (AWindow >= FirstOwnWindowHandle)
        return false;
    const auto window = DescribeForeignWindow(static_cast<uint32_t>(AWindow));
    return window && window->ProcessId != static_cast<uint32_t>(CurrentProcessId());
}

} // namespace Kelm::Mcp
