/*
 * Asks its questions over a connection made for each call. The name is read from properties of the
 * window manager's check window. Responsiveness is tested by a ping: a stamped message goes to the
 * window, and the events of the root are polled until the same stamp comes back, the time is up or
 * the connection breaks.
 */
#include "platform/x11/WindowManager.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Polling.h"
#include "platform/x11/Connection.h"

#include <algorithm>
#include <atomic>

namespace Kelm {

namespace {

using X11::TConnection;
using namespace std::chrono_literals;

bool TakesPing(TConnection& AX, xcb_window_t AWindow)
{
    return std::ranges::count(AX.Numbers(AWindow, "WM_PROTOCOLS"), AX.Atom("_NET_WM_PING")) > 0;
}

bool IsPingAnswer(TConnection& AX, const xcb_generic_event_t& AEvent, uint32_t AStamp, xcb_window_t AWindow)
{
    // The top bit marks events that a client sent, as the answer is; without the mask the type
    // would not match.
    if ((AEvent.response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(AEvent);
    // The root also shows answers to other pings; the stamp and the window pick out the one to
    // this call.
    return message.type == AX.Atom("WM_PROTOCOLS") && message.data.data32[0] == AX.Atom("_NET_WM_PING") &&
           message.data.data32[1] == AStamp && message.data.data32[2] == AWindow;
}

} // namespace

std::optional<std::string> WindowManagerName()
{
    TConnection x;
    const auto check = x ? x.Number(x.Root(), "_NET_SUPPORTING_WM_CHECK").value_or(0) : 0;
    // The check window must name itself too, as the root's property can outlive the window manager
    // that set it.
    if (check == 0 || x.Number(check, "_NET_SUPPORTING_WM_CHECK") != check)
        return std::nullopt;
    return DecodeAnyText(x.Property(check, "_NET_WM_NAME"));
}

std::optional<bool> ForeignWindowResponds(uint32_t AWindow, std::chrono::milliseconds ATimeout)
{
    TConnection x;
    if (!x || !x.Exists(AWindow) || !TakesPing(x, AWindow))
        return std::nullopt;
    // The program sends its answer to the root, where we listen beside the window manager. Toolkits differ in the
    // mask they send it with: Qt names the structure of the root itself, others that of its children.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x.X(), x.Root(), XCB_CW_EVENT_MASK, &mask);
    // Shared by all threads, so that no two calls running at once wait for the same stamp; the
    // first one sent is 2.
    static std::atomic<uint32_t> lastStamp = 1;
    const uint32_t stamp = ++lastStamp;
    xcb_client_message_event_t ping{};
    ping.response_type = XCB_CLIENT_MESSAGE;
    ping.format = 32;
    ping.window = AWindow;
    ping.type = x.Atom("WM_PROTOCOLS");
    ping.data.data32[0] = x.Atom("_NET_WM_PING");
    ping.data.data32[1] = stamp;
    ping.data.data32[2] = AWindow;
    // With an empty mask the server delivers to the client that created the window, whatever
    // events it selected.
    xcb_send_event(x.X(), false, AWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
    x.Flush();

    bool broken = false;
    const bool answered = PollUntil(ATimeout, 5ms, [&] {
        while (const auto event = X11::Owned(xcb_poll_for_event(x.X())))
            if (IsPingAnswer(x, *event, stamp, AWindow))
                return true;
        // A broken connection ends the wait at once, and the result is then nothing rather than an
        // answer.
        broken = xcb_connection_has_error(x.X()) != 0;
        return broken;
    });
    return broken ? std::nullopt : std::optional(answered);
}

} // namespace Kelm
