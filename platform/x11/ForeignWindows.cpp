#include "platform/x11/ForeignWindows.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"

#include <xcb/xcb.h>

#include <cstring>
#include <map>
#include <memory>

namespace Kelm {

namespace {

/// A window manager puts a program's window into at most this many frames of its own.
constexpr int MaxFrameDepth = 3;
constexpr uint32_t MaxPropertyWords = 512;

template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
TReply<T> Owned(T* AReply)
{
    return {AReply, std::free};
}

/// A window may close at any moment, so every reply may be missing.
class TDisplay
{
public:
    void Collect(xcb_window_t AParent, uint32_t AProcessId, int ADepth, std::vector<TForeignWindow>& AFound)
    {
        const auto tree = Owned(xcb_query_tree_reply(X(), xcb_query_tree(X(), AParent), nullptr));
        for (int index = tree ? xcb_query_tree_children_length(tree.get()) : 0; index-- > 0;) {
            const auto window = xcb_query_tree_children(tree.get())[index];
            const auto state =
                Owned(xcb_get_window_attributes_reply(X(), xcb_get_window_attributes(X(), window), nullptr));
            if (!state || state->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            const auto owner = Number(window, "_NET_WM_PID");
            if (owner == AProcessId)
                AFound.push_back(Describe(window, !state->override_redirect));
            else if (owner == 0 && ADepth < MaxFrameDepth)
                Collect(window, AProcessId, ADepth + 1, AFound);
        }
    }

    /// 0 without a display.
    xcb_window_t Root() const
    {
        if (xcb_connection_has_error(X()))
            return 0;
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(X()));
        for (int index = 0; index < FScreen; ++index)
            xcb_screen_next(&screens);
        return screens.data->root;
    }

private:
    xcb_connection_t* X() const { return FConnection.get(); }

    xcb_atom_t Atom(const std::string& AName)
    {
        const auto [entry, isNew] = FAtoms.try_emplace(AName);
        if (isNew)
            if (const auto reply =
                    Owned(xcb_intern_atom_reply(X(), xcb_intern_atom(X(), false, AName.size(), AName.data()), nullptr)))
                entry->second = reply->atom;
        return entry->second;
    }

    std::string Property(xcb_window_t AWindow, const std::string& AName)
    {
        const auto request = xcb_get_property(X(), false, AWindow, Atom(AName), XCB_ATOM_ANY, 0, MaxPropertyWords);
        const auto reply = Owned(xcb_get_property_reply(X(), request, nullptr));
        if (!reply)
            return {};
        return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    }

    /// The first of a property's numbers; 0 without one.
    uint32_t Number(xcb_window_t AWindow, const std::string& AName)
    {
        uint32_t number = 0;
        if (const auto bytes = Property(AWindow, AName); bytes.size() >= sizeof number)
            std::memcpy(&number, bytes.data(), sizeof number);
        return number;
    }

    TForeignWindow Describe(xcb_window_t AWindow, bool AIsManaged)
    {
        const auto title = Property(AWindow, "_NET_WM_NAME");
        // The instance's name, then the class's.
        const auto names = Split(Property(AWindow, "WM_CLASS"), '\0');
        const auto type = Number(AWindow, "_NET_WM_WINDOW_TYPE");
        TForeignWindow window{.Handle = AWindow,
                              .Title = DecodeAnyText(title.empty() ? Property(AWindow, "WM_NAME") : title),
                              .WindowClass = names.size() > 1 ? DecodeAnyText(names[1]) : "",
                              .HasOwner = Number(AWindow, "WM_TRANSIENT_FOR") != 0,
                              .HasCaption = AIsManaged,
                              .ToolWindow = !AIsManaged || type == Atom("_NET_WM_WINDOW_TYPE_UTILITY") ||
                                            type == Atom("_NET_WM_WINDOW_TYPE_TOOLBAR")};

        const auto size = Owned(xcb_get_geometry_reply(X(), xcb_get_geometry(X(), AWindow), nullptr));
        const auto place =
            Owned(xcb_translate_coordinates_reply(X(), xcb_translate_coordinates(X(), AWindow, Root(), 0, 0), nullptr));
        if (size && place) {
            window.Left = place->dst_x;
            window.Top = place->dst_y;
            window.Width = size->width;
            window.Height = size->height;
        }
        return window;
    }

    int FScreen = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> FConnection{xcb_connect(nullptr, &FScreen),
                                                                                   xcb_disconnect};
    std::map<std::string, xcb_atom_t> FAtoms;
};

} // namespace

std::vector<TForeignWindow> ListProcessWindows(int AProcessId)
{
    std::vector<TForeignWindow> windows;
    if (AProcessId <= 0)
        return windows;
    TDisplay display;
    if (const auto root = display.Root())
        display.Collect(root, AProcessId, 0, windows);
    return windows;
}

} // namespace Kelm
