/*
 * Builds TForeignWindow snapshots from what the X server reports, over a fresh connection for each
 * public call that needs one, so calls share no state. Collect walks down from the root and picks
 * windows by process id, those put away included; DescribeTop takes one shown child of the root
 * and finds what it presents. Both end in Describe, which reads the properties one request at a
 * time. A window can close between two requests, so missing answers turn into zeros, empty text or
 * no result, not errors.
 */
#include "platform/x11/ForeignWindows.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"
#include "platform/x11/Connection.h"

#include <ranges>

namespace Kelm {

namespace {

using X11::TConnection;

// The first item of WM_STATE, numbered as in the ICCCM.
constexpr uint32_t NormalState = 1;
constexpr uint32_t IconicState = 3;

// Looks through the whole list, since a property such as _NET_WM_STATE holds several atoms at
// once. A missing property is an empty list and gives false.
bool HasAtom(TConnection& AX, xcb_window_t AWindow, const std::string& AProperty, const std::string& AAtom)
{
    return std::ranges::count(AX.Numbers(AWindow, AProperty), AX.Atom(AAtom)) > 0;
}

TFrameExtents FrameOf(TConnection& AX, xcb_window_t AWindow)
{
    const auto extents = AX.Numbers(AWindow, "_NET_FRAME_EXTENTS");
    if (extents.size() < 4)
        return {};
    // The property lists left, right, top, bottom, the same order as the fields of TFrameExtents.
    return {static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
            static_cast<int>(extents[3])};
}

// AIsManaged is the caller's finding on whether the window manager handles the window; without it
// the window has no caption and counts as a tool window whatever its type says.
TForeignWindow Describe(TConnection& AX, xcb_window_t AWindow, bool AIsManaged)
{
    const auto title = AX.Property(AWindow, "_NET_WM_NAME");
    // The instance's name, then the class's.
    const auto names = Split(AX.Property(AWindow, "WM_CLASS"), '\0');
    // Programs list types in order of preference, so only the first one counts.
    const auto type = AX.Number(AWindow, "_NET_WM_WINDOW_TYPE").value_or(0);
    // WM_CLASS "xterm\0XTerm\0" splits so that names[1] is "XTerm"; with fewer than two parts the
    // class stays empty. Either sign of being minimised is enough, as the two properties are set
    // independently.
    TForeignWindow window{.Handle = AWindow,
                          .ProcessId = AX.Number(AWindow, "_NET_WM_PID").value_or(0),
                          .Title = DecodeAnyText(title.empty() ? AX.Property(AWindow, "WM_NAME") : title),
                          .WindowClass = names.size() > 1 ? DecodeAnyText(names[1]) : "",
                          .Frame = FrameOf(AX, AWindow),
                          .Owner = AX.Number(AWindow, "WM_TRANSIENT_FOR").value_or(0),
                          .Modal = HasAtom(AX, AWindow, "_NET_WM_STATE", "_NET_WM_STATE_MODAL"),
                          .HasCaption = AIsManaged,
                          .ToolWindow = !AIsManaged || type == AX.Atom("_NET_WM_WINDOW_TYPE_UTILITY") ||
                                        type == AX.Atom("_NET_WM_WINDOW_TYPE_TOOLBAR"),
                          .Minimized = AX.Number(AWindow, "WM_STATE") == IconicState ||
                                       HasAtom(AX, AWindow, "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"),
                          .Cloaked = AX.OtherDesktopOf(AWindow).has_value()};
    if (const auto place = AX.Geometry(AWindow))
        window.Rect = *place;
    return window;
}

// A window that has gone gives false, so callers that negate the answer count it as managed.
bool IsOverrideRedirect(TConnection& AX, xcb_window_t AWindow)
{
    const auto state =
        X11::Owned(xcb_get_window_attributes_reply(AX.X(), xcb_get_window_attributes(AX.X(), AWindow), nullptr));
    return state && state->override_redirect;
}

bool IsOnScreen(TConnection& AX, xcb_window_t AWindow)
{
    const auto place = AX.Geometry(AWindow);
    const auto screen = AX.Geometry(AX.Root());
    return place && screen && place->Intersects(*screen);
}

/// What a shown child of the root shows: the program's window in a frame, or a menu or hint of its own. Window
/// managers keep windows of their own mapped off the screen.
std::optional<TForeignWindow> DescribeTop(TConnection& AX, xcb_window_t ATop)
{
    if (!AX.IsViewable(ATop) || !IsOnScreen(AX, ATop))
        return std::nullopt;
    if (const auto client = AX.ClientOf(ATop)) {
        // Measured from the real frame: a client at left 105, top 130 in a frame at 100, 100 gets
        // Left 5 and Top 30, which makes OuterRect equal the frame's rectangle. Where the client
        // is itself the child of the root, the extents read by FrameOf stay.
        auto window = Describe(AX, client, true);
        // The frame may be larger than its extents say while the window manager is still placing it.
        if (const auto frame = AX.Geometry(ATop); frame && ATop != client)
            window.Frame = {window.Rect.Left - frame->Left, frame->Right - window.Rect.Right,
                            window.Rect.Top - frame->Top, frame->Bottom - window.Rect.Bottom};
        return window;
    }
    if (IsOverrideRedirect(AX, ATop))
        return Describe(AX, ATop, false);
    // Neither a client nor override-redirect: nothing that a program shows.
    return std::nullopt;
}

/// The window manager unmaps a window that is minimised or on another desktop, but it stays one of the program's
/// windows, as a person sees in the task bar. A window that the program has hidden the window manager lets go.
bool IsShownOrPutAway(TConnection& AX, xcb_window_t AWindow)
{
    if (AX.IsViewable(AWindow))
        return true;
    const auto state = AX.Number(AWindow, "WM_STATE");
    // An unmapped window in the normal state counts only when another desktop explains it. A
    // missing WM_STATE equals neither constant, so such a window counts as hidden.
    return state == IconicState || (state == NormalState && AX.OtherDesktopOf(AWindow));
}

// Goes down only through windows that name no process, such as frames; one that names any process
// ends its branch, matching or not. AProcessId must not be 0, which here stands for "names none".
void Collect(TConnection& AX, xcb_window_t AParent, uint32_t AProcessId, int ADepth,
             std::vector<TForeignWindow>& AFound)
{
    constexpr int MaxFrameDepth = 3;
    // Children come bottom first, so the reverse puts the topmost first.
    for (const auto window : AX.Children(AParent) | std::views::reverse) {
        const auto owner = AX.Number(window, "_NET_WM_PID").value_or(0);
        // A frame is unmapped together with the window that it holds.
        if (owner == AProcessId && IsShownOrPutAway(AX, window))
            AFound.push_back(Describe(AX, window, !IsOverrideRedirect(AX, window)));
        else if (owner == 0 && ADepth < MaxFrameDepth)
            Collect(AX, window, AProcessId, ADepth + 1, AFound);
    }
}

// Tests the frame too, so a point on the title bar counts.
bool FrameHolds(const TForeignWindow& AWindow, int AX, int AY)
{
    return AWindow.OuterRect().Contains(TPoint{AX, AY});
}

} // namespace

bool HasDisplay()
{
    return static_cast<bool>(TConnection());
}

std::vector<TForeignWindow> ListProcessWindows(int AProcessId)
{
    std::vector<TForeignWindow> windows;
    TConnection x;
    if (AProcessId > 0 && x)
        Collect(x, x.Root(), AProcessId, 0, windows);
    return windows;
}

std::optional<TForeignWindow> DescribeForeignWindow(uint32_t AWindow)
{
    TConnection x;
    if (!x || !x.Exists(AWindow) || x.TopOf(AWindow) == 0)
        return std::nullopt;
    return Describe(x, AWindow, !IsOverrideRedirect(x, x.TopOf(AWindow)));
}

std::vector<TForeignWindow> WindowsAbove(uint32_t AWindow)
{
    std::vector<TForeignWindow> above;
    TConnection x;
    // Stacking order exists only among siblings, so the window is represented by the child of the
    // root that holds it.
    const auto top = x ? x.TopOf(AWindow) : 0;
    if (top == 0)
        return above;
    // The root's children come bottom first.
    const auto stack = x.Children(x.Root());
    // The increment skips the window itself. If it has left the stack since TopOf, find returns
    // the end and the first test stops the loop before that increment.
    for (auto window = std::ranges::find(stack, top); window != stack.end() && ++window != stack.end();)
        if (auto shown = DescribeTop(x, *window))
            above.insert(above.begin(), std::move(*shown));
    return above;
}

std::optional<TForeignWindow> ModalWindowOver(uint32_t AWindow)
{
    const auto window = DescribeForeignWindow(AWindow);
    // Without a process id there is no list of sibling windows to search.
    if (!window || window->ProcessId == 0)
        return std::nullopt;
    // A chain of owners longer than this is a loop.
    constexpr int MaxOwners = 16;
    // Climbs from a candidate's owner: if C belongs to B and B to AWindow, the first step looks up
    // B's owner and the second finds AWindow. An owner that has closed ends the climb with false.
    const auto belongsToTarget = [&](uint32_t AOwner) {
        for (int step = 0; AOwner != 0 && step < MaxOwners; ++step) {
            if (AOwner == AWindow)
                return true;
            const auto owner = DescribeForeignWindow(AOwner);
            AOwner = owner ? owner->Owner : 0;
        }
        return false;
    };
    for (auto& other : ListProcessWindows(static_cast<int>(window->ProcessId)))
        if (other.Modal && other.Handle != AWindow && !other.Minimized && belongsToTarget(other.Owner))
            return std::move(other);
    return std::nullopt;
}

std::optional<TForeignWindow> WindowAt(int AX, int AY)
{
    TConnection x;
    if (!x)
        return std::nullopt;
    // The first hit from the top wins; windows for which DescribeTop gives nothing do not cover
    // those below.
    for (const auto window : x.Children(x.Root()) | std::views::reverse)
        if (auto shown = DescribeTop(x, window); shown && !shown->Minimized && FrameHolds(*shown, AX, AY))
            return shown;
    return std::nullopt;
}

} // namespace Kelm
