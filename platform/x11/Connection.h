// A connection of our own to the X server, for one call on one thread. Only the server is asked, never another
// program, so nothing here waits on a program that hangs. Private to this folder.
#pragma once

#include "platform/runtime/Geometry.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kelm::X11 {

template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
TReply<T> Owned(T* AReply)
{
    return {AReply, std::free};
}

/// A window may close at any moment, so every reply may be missing.
class TConnection
{
public:
    TConnection();
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    /// False without a display.
    explicit operator bool() const { return Root() != 0; }
    xcb_connection_t* X() const { return FConnection.get(); }
    xcb_window_t Root() const { return FRoot; }

    xcb_atom_t Atom(const std::string& AName);
    std::string Property(xcb_window_t AWindow, const std::string& AName);
    /// The property's 32-bit items.
    std::vector<uint32_t> Numbers(xcb_window_t AWindow, const std::string& AName);
    /// The first of them.
    std::optional<uint32_t> Number(xcb_window_t AWindow, const std::string& AName);

    bool Exists(xcb_window_t AWindow);
    bool IsViewable(xcb_window_t AWindow);
    /// The desktop of the window while the window manager shows another; nothing for a window on every desktop or on
    /// the shown one, and where the window manager keeps no desktops.
    std::optional<uint32_t> OtherDesktopOf(xcb_window_t AWindow);
    /// Where the window lies on the screen, without a frame.
    std::optional<TRect> Geometry(xcb_window_t AWindow);
    std::vector<xcb_window_t> Children(xcb_window_t AWindow);
    xcb_window_t Parent(xcb_window_t AWindow);

    /// The child of the root that holds the window: the window manager's frame around it, or the window itself.
    xcb_window_t TopOf(xcb_window_t AWindow);
    /// The program's window inside a frame: the one marked with a window state. 0 if there is none.
    xcb_window_t ClientOf(xcb_window_t ATop);

    void Flush() { xcb_flush(X()); }

private:
    int FScreen = 0;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> FConnection;
    xcb_window_t FRoot = 0;
    std::map<std::string, xcb_atom_t> FAtoms;
};

} // namespace Kelm::X11
