/*
 * A bare window driven by raw xcb requests, for tests that need a foreign program's window. The
 * constructor creates it, sets its properties and maps it. Later calls either change it through
 * the server or, by AskWindowManager, send a message to the root for the window manager to act on.
 * AnswerPings and TakeInput empty the same event queue, and each discards what it has no use for,
 * so a test that needs both must mind their order.
 */
#include "platform/x11/testing/TestWindow.h"

#include "platform/x11/ForeignWindows.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace Kelm::Testing {

TTestWindow::TTestWindow(uint32_t AProcessId, const std::string& ATitle, int AX, int AY, bool ATakesPing, int AWidth,
                         int AHeight)
    : FX(xcb_connect(nullptr, nullptr))
{
    const auto* screen = xcb_setup_roots_iterator(xcb_get_setup(FX)).data;
    Handle = xcb_generate_id(FX);
    // Key and pointer events are not selected, so input arrives only when a client sends it
    // straight to the window's creator.
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(FX, XCB_COPY_FROM_PARENT, Handle, screen->root, AX, AY, AWidth, AHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    SetText("_NET_WM_NAME", "UTF8_STRING", ATitle);
    // The length is given because the text holds zero bytes: two names of 6 letters, each with its
    // terminator, make 14. Without it the string would end after the first name.
    SetText("WM_CLASS", "STRING", std::string("client\0Client\0", 14));
    SetNumbers("_NET_WM_PID", XCB_ATOM_CARDINAL, {AProcessId != 0 ? AProcessId : static_cast<uint32_t>(getpid())});
    if (ATakesPing)
        SetNumbers("WM_PROTOCOLS", XCB_ATOM_ATOM, {Atom("_NET_WM_PING")});
    // Mapped only after the properties are set, so that the window manager finds them when it
    // takes up the window.
    xcb_map_window(FX, Handle);
    xcb_flush(FX);
}

void TTestWindow::Fill(uint32_t AColor)
{
    xcb_change_window_attributes(FX, Handle, XCB_CW_BACK_PIXEL, &AColor);
    // A new background colour alone repaints nothing. Zero width and height stretch the cleared
    // area to the window's far edges.
    xcb_clear_area(FX, 0, Handle, 0, 0, 0, 0);
    // A round trip, so that the server has painted when this returns.
    std::free(xcb_get_input_focus_reply(FX, xcb_get_input_focus(FX), nullptr));
}

void TTestWindow::Move(int AX, int AY)
{
    // The cast keeps negative places: -5 travels as 0xFFFFFFFB, and the server takes the low 16
    // bits as -5 again.
    const uint32_t place[] = {static_cast<uint32_t>(AX), static_cast<uint32_t>(AY)};
    xcb_configure_window(FX, Handle, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(FX);
}

TTestWindow::~TTestWindow()
{
    // The server destroys the window together with the connection that made it.
    xcb_disconnect(FX);
}

void TTestWindow::AnswerPings()
{
    const auto root = xcb_setup_roots_iterator(xcb_get_setup(FX)).data->root;
    while (auto* event = xcb_poll_for_event(FX)) {
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            // Only the window field changes; the stamp and the pinged window go back as they came,
            // which is what ForeignWindowResponds compares.
            auto message = *reinterpret_cast<xcb_client_message_event_t*>(event);
            message.window = root;
            xcb_send_event(FX, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char*>(&message));
            xcb_flush(FX);
        }
        std::free(event);
    }
}

std::vector<TReceivedInput> TTestWindow::TakeInput()
{
    // The reply comes after all events that the server had queued for this connection before it,
    // so input sent earlier is found by the polling below.
    std::free(xcb_get_input_focus_reply(FX, xcb_get_input_focus(FX), nullptr));
    std::vector<TReceivedInput> received;
    while (auto* event = xcb_poll_for_event(FX)) {
        const uint8_t type = event->response_type & 0x7F;
        // The core protocol numbers these types consecutively, from 2 for a key press to 6 for
        // motion.
        if (type >= XCB_KEY_PRESS && type <= XCB_MOTION_NOTIFY) {
            // Key, button and motion events share one layout.
            const auto& input = *reinterpret_cast<const xcb_button_press_event_t*>(event);
            received.push_back(
                {type, input.detail, input.event_x, input.event_y, input.root_x, input.root_y, input.state});
        }
        std::free(event);
    }
    return received;
}

void TTestWindow::KeepAbove()
{
    AskWindowManager("_NET_WM_STATE", {1 /* add */, Atom("_NET_WM_STATE_ABOVE"), 0, 1 /* from a program */});
}

void TTestWindow::Minimize()
{
    AskWindowManager("WM_CHANGE_STATE", {3 /* iconic */});
}

void TTestWindow::MoveToDesktop(uint32_t ADesktop)
{
    AskWindowManager("_NET_WM_DESKTOP", {ADesktop, 1 /* from a program */});
}

void TTestWindow::NameActive()
{
    const auto root = xcb_setup_roots_iterator(xcb_get_setup(FX)).data->root;
    // Written straight to the root's property, so the focus and the stacking stay as they are.
    xcb_change_property(FX, XCB_PROP_MODE_REPLACE, root, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1, &Handle);
    // A round trip, so that every connection sees the name when this returns.
    std::free(xcb_get_input_focus_reply(FX, xcb_get_input_focus(FX), nullptr));
}

void TTestWindow::AskWindowManager(const std::string& AMessage, std::initializer_list<uint32_t> AData)
{
    const auto root = xcb_setup_roots_iterator(xcb_get_setup(FX)).data->root;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = Handle;
    message.type = Atom(AMessage);
    // The message has room for five numbers, so AData may hold no more; those not given stay 0.
    std::ranges::copy(AData, message.data.data32);
    // A window manager holds the redirect of the root's children, so this mask is how the message
    // reaches it.
    xcb_send_event(FX, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(FX);
}

uint32_t TTestWindow::Atom(const std::string& AName)
{
    // The false has the server create a name that it doesn't know yet. Each call waits for a
    // reply, and a failed one gives XCB_ATOM_NONE.
    auto* reply = xcb_intern_atom_reply(FX, xcb_intern_atom(FX, false, AName.size(), AName.data()), nullptr);
    const uint32_t atom = reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void TTestWindow::SetText(const std::string& AName, const std::string& AType, const std::string& AText)
{
    xcb_change_property(FX, XCB_PROP_MODE_REPLACE, Handle, Atom(AName), Atom(AType), 8, AText.size(), AText.data());
}

void TTestWindow::SetNumbers(const std::string& AName, uint32_t AType, std::vector<uint32_t> ANumbers)
{
    // At format 32 the length counts numbers, whereas SetText at format 8 counts bytes.
    xcb_change_property(FX, XCB_PROP_MODE_REPLACE, Handle, Atom(AName), AType, 32, ANumbers.size(), ANumbers.data());
}

bool TTestWindow::IsFramed() const
{
    // A title bar makes the top border thicker than 0; a window that cannot be described counts as
    // not framed.
    const auto window = DescribeForeignWindow(Handle);
    return window && window->Frame.Top > 0;
}

} // namespace Kelm::Testing
