/*
 * Narrows the window list of another process by owner, caption and tool window style, and marks at
 * most one entry as main, which the main window lookup then searches for.
 */
#include "mcp/core/windows/Kelm.MCP.App.ProcessWindows.h"

#include "platform/x11/ForeignWindows.h"

namespace Kelm::Mcp {

namespace {

// Rates by area in 64 bits, so that the product of two large sides cannot overflow: 800 by 600
// gives 480000. A rank of -1 rules the window out as main.
int64_t MainWindowRank(const TAppWindowInfo& AWindow)
{
    return AWindow.ToolWindow || AWindow.Title.empty() ? -1 : int64_t(AWindow.Rect.Width()) * AWindow.Rect.Height();
}

} // namespace

std::vector<TAppWindowInfo> EnumProcessWindows(uint32_t APid, bool AIncludeToolWindows)
{
    std::vector<TAppWindowInfo> windows;
    for (const auto& window : ListProcessWindows(static_cast<int>(APid)))
        if ((!window.HasOwner() || window.HasCaption) &&
            (!window.ToolWindow || (AIncludeToolWindows && window.HasCaption)))
            windows.push_back({.Handle = window.Handle,
                               .Title = window.Title,
                               .WindowClass = window.WindowClass,
                               .Rect = window.Rect,
                               .Visible = true,
                               .ToolWindow = window.ToolWindow});
    // Among equal ranks the first and so topmost window wins. When even the best rank is -1, no
    // window is marked.
    if (const auto main = std::ranges::max_element(windows, {}, MainWindowRank); main != windows.end())
        main->IsMain = MainWindowRank(*main) >= 0;
    return windows;
}

std::optional<TAppWindowInfo> FindMainWindow(uint32_t APid)
{
    for (auto& window : EnumProcessWindows(APid, false))
        if (window.IsMain)
            return std::move(window);
    return std::nullopt;
}

} // namespace Kelm::Mcp
