/*
 * Asks the X server about windows through xcb, waiting for each reply before going on. A failed
 * request, such as one for a window already gone, yields an empty, zero or false result instead of
 * an error. Number builds on Numbers, Numbers on Property, and Property on the cached Atom. TopOf
 * climbs from a window to its outermost frame, and ClientOf searches downwards from such a frame.
 */
#include "platform/x11/Connection.h"

#include <cstring>

namespace Kelm::X11 {

namespace {

// The request counts in units of four bytes, so a property is read up to 256 KiB and cut beyond
// that.
constexpr uint32_t MaxPropertyWords = 1 << 16;
/// A window manager puts a program's window into at most this many frames of its own.
constexpr int MaxFrameDepth = 3;

} // namespace

// xcb_connect returns an object even when it fails, hence the error check. It also writes the
// preferred screen number to FScreen, which therefore must not be initialised after FConnection.
TConnection::TConnection() : FConnection(xcb_connect(nullptr, &FScreen), xcb_disconnect)
{
    if (xcb_connection_has_error(X()))
        return;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(X()));
    // Screens can only be reached by stepping; if the number is too high, rem runs out and FRoot
    // is left alone.
    for (int index = 0; index < FScreen && screens.rem > 0; ++index)
        xcb_screen_next(&screens);
    if (screens.rem > 0)
        FRoot = screens.data->root;
}

xcb_atom_t TConnection::Atom(const std::string& AName)
{
    // A new entry starts at 0 and is asked for once; later calls for the same name need no round
    // trip.
    const auto [entry, isNew] = FAtoms.try_emplace(AName);
    if (isNew)
        if (const auto reply =
                Owned(xcb_intern_atom_reply(X(), xcb_intern_atom(X(), false, AName.size(), AName.data()), nullptr)))
            entry->second = reply->atom;
    return entry->second;
}

std::string TConnection::Property(xcb_window_t AWindow, const std::string& AName)
{
    const auto request = xcb_get_property(X(), false, AWindow, Atom(AName), XCB_ATOM_ANY, 0, MaxPropertyWords);
    const auto reply = Owned(xcb_get_property_reply(X(), request, nullptr));
    if (!reply)
        return {};
    // The length is passed because a value may contain zero bytes, as WM_CLASS does between its
    // two strings.
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       xcb_get_property_value_length(reply.get()));
}

std::vector<uint32_t> TConnection::Numbers(xcb_window_t AWindow, const std::string& AName)
{
    const auto bytes = Property(AWindow, AName);
    // Bytes beyond the last whole word are dropped: 10 bytes give two numbers.
    std::vector<uint32_t> numbers(bytes.size() / sizeof(uint32_t));
    // An absent property has no words, and memcpy may not be handed an empty vector's null pointer.
    if (!numbers.empty())
        std::memcpy(numbers.data(), bytes.data(), numbers.size() * sizeof(uint32_t));
    return numbers;
}

std::optional<uint32_t> TConnection::Number(xcb_window_t AWindow, const std::string& AName)
{
    const auto numbers = Numbers(AWindow, AName);
    return numbers.empty() ? std::nullopt : std::optional(numbers.front());
}

bool TConnection::Exists(xcb_window_t AWindow)
{
    return AWindow != 0 &&
           Owned(xcb_get_window_attributes_reply(X(), xcb_get_window_attributes(X(), AWindow), nullptr)) != nullptr;
}

bool TConnection::IsViewable(xcb_window_t AWindow)
{
    const auto state = Owned(xcb_get_window_attributes_reply(X(), xcb_get_window_attributes(X(), AWindow), nullptr));
    // Viewable means that the window and all its ancestors are mapped.
    return state && state->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::optional<uint32_t> TConnection::OtherDesktopOf(xcb_window_t AWindow)
{
    constexpr uint32_t AllDesktops = 0xFFFFFFFF;
    const auto desktop = Number(AWindow, "_NET_WM_DESKTOP");
    const auto shown = Number(Root(), "_NET_CURRENT_DESKTOP");
    // A window on desktop 2 while 0 is shown gives 2. One on the shown desktop, on all of them or
    // without the property gives nothing.
    if (!desktop || !shown || *desktop == AllDesktops || *desktop == *shown)
        return std::nullopt;
    return desktop;
}

std::optional<TRect> TConnection::Geometry(xcb_window_t AWindow)
{
    const auto size = Owned(xcb_get_geometry_reply(X(), xcb_get_geometry(X(), AWindow), nullptr));
    // The position in the geometry reply is relative to the parent, often a frame, so the origin
    // is translated to the root instead.
    const auto place =
        Owned(xcb_translate_coordinates_reply(X(), xcb_translate_coordinates(X(), AWindow, Root(), 0, 0), nullptr));
    if (!size || !place)
        return std::nullopt;
    return TRect::At({place->dst_x, place->dst_y}, {size->width, size->height});
}

std::vector<xcb_window_t> TConnection::Children(xcb_window_t AWindow)
{
    const auto tree = Owned(xcb_query_tree_reply(X(), xcb_query_tree(X(), AWindow), nullptr));
    if (!tree)
        return {};
    const auto* children = xcb_query_tree_children(tree.get());
    // Copied, because the array lies inside the reply, which is released on return.
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

xcb_window_t TConnection::Parent(xcb_window_t AWindow)
{
    const auto tree = Owned(xcb_query_tree_reply(X(), xcb_query_tree(X(), AWindow), nullptr));
    return tree ? tree->parent : 0;
}

xcb_window_t TConnection::TopOf(xcb_window_t AWindow)
{
    // A client in one frame takes two rounds: its parent is the frame, whose parent is the root,
    // so the frame is returned. The root itself has parent 0 and gives 0.
    for (int depth = 0; AWindow != 0 && depth <= MaxFrameDepth; ++depth) {
        const auto parent = Parent(AWindow);
        if (parent == Root())
            return AWindow;
        AWindow = parent;
    }
    return 0;
}

xcb_window_t TConnection::ClientOf(xcb_window_t ATop)
{
    // Searches level by level for WM_STATE, which window managers set on the client and not on
    // their frames, so the match nearest the top wins.
    std::vector<xcb_window_t> level{ATop};
    for (int depth = 0; depth <= MaxFrameDepth && !level.empty(); ++depth) {
        std::vector<xcb_window_t> next;
        for (const auto window : level) {
            if (!Property(window, "WM_STATE").empty())
                return window;
            for (const auto child : Children(window))
                next.push_back(child);
        }
        level = std::move(next);
    }
    return 0;
}

} // namespace Kelm::X11
