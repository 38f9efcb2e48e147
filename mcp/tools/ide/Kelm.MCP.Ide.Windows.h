// The windows of the IDE as tools describe them. Any thread: it reads the window registry, and asks the main thread
// for the details of forms only when that is sure to answer.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.ControlGuard.h"

namespace Kelm::Mcp {

/// In which pixels the tools give places: the screen's device pixels, which are those of a 96 DPI screen unless a
/// display scale makes a logical pixel of the widgets span several.
std::string CoordinateSpaceText();

using TWindowHandles = std::vector<TWindowHandle>;

/// A window of any process that lies above another and overlaps it.
struct TIdeWindowCover
{
    TWindowHandle Handle = 0;
    std::string WindowClass;
    std::string Title;
    uint32_t ProcessId = 0;
};

/// What only the main thread can tell of a form.
struct TVclFormInfo
{
    TWindowHandle Handle = 0;
    std::string Name;
    /// Its own flag, which is also set while it is docked behind another tab.
    bool FormVisible = false;
    bool Docked = false;
    std::string DockSite;
};

/// A window as the registry lists it, with what the tools read of its root, its kind and its form.
struct TIdeWindow : TAppWindowInfo
{
    /// Its visible bounds on the screen, empty when they cannot be read: the registry's rectangle.
    [[nodiscard]] const TRect& BoundsRect() const { return Rect; }

    bool TopLevel = false;
    /// Its root is minimised.
    bool Minimized = false;
    /// Its root is on another desktop of the window manager.
    bool Cloaked = false;
    bool Modal = false;
    TIdeControlClass ControlClass = iccOther;
    /// The nearest first; only for a window that shows.
    std::vector<TIdeWindowCover> CoveredBy;
    std::optional<TVclFormInfo> Form;
};

/// The main window first, then the other visible ones, topmost first.
TWindowHandles EnumIdeTopWindows();
/// The windows of every process above the top-level window that overlap the area, the nearest first.
std::vector<TIdeWindowCover> FindCoveringWindows(TWindowHandle ARoot, const TRect& AArea);
/// Without the details of its form; nothing if the window is gone.
std::optional<TIdeWindow> DescribeIdeWindow(TWindowHandle AWindow);

/// The main form itself, or a part of it that is no form of its own; a form docked in it is a window of its own.
bool IsPartOfMainForm(TWindowHandle AWindow);
/// A modal dialog runs above its root window, so a person could not reach it now, unless the dialog leaves it within
/// reach, as a run's window of its builds stays while each build's progress window is modal (`TModalExemption`).
bool IsBelowModalDialog(TWindowHandle AWindow);
/// The class under which a tool operates the window: every part of the main form acts on the whole session, whichever
/// of its handles names it.
TIdeControlClass OperatedWindowClass(const TIdeWindow& AWindow);

/// Nothing if a synchronous hand-over to the main thread will return; else why it might not.
std::optional<std::string> WhyMainThreadIsUnreachable();

struct TIdeWindowList
{
    std::vector<TIdeWindow> Windows;
    /// Why there are no details of forms, and so no docked windows.
    std::optional<std::string> DetailsMissing;
};

/// The top-level windows and the docked forms; hidden forms too with AIncludeAll.
TIdeWindowList ListIdeWindows(bool AIncludeAll);

/// The top-level windows that the baseline lacks, as soon as there are any, AStop says so or the time is up.
TWindowHandles WaitForNewWindows(const TWindowHandles& ABaseline, TMilliseconds ATimeout,
                                 const std::function<bool()>& AStop = {});
/// These two pass over windows that have closed again.
TJson NewWindowsToJson(const TWindowHandles& AWindows);
std::string NewWindowsHint(const TWindowHandles& AWindows);

TJson CoversToJson(const std::vector<TIdeWindowCover>& ACovers);
/// Also takes the "12.0" that some clients send for a number; 0 for anything else, a fraction too.
TWindowHandle ParseWindowHandle(std::string_view AText);

} // namespace Kelm::Mcp
