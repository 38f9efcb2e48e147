#include "platform/x11/Input.h"

#include "platform/runtime/Polling.h"
#include "platform/runtime/Unicode.h"
#include "platform/x11/Connection.h"

#include <xcb/xtest.h>

#include <map>
#include <thread>

namespace Kelm {

namespace {

using X11::TConnection;
using namespace std::chrono_literals;

constexpr uint16_t ShiftMask = XCB_MOD_MASK_SHIFT;
/// For toolkits to read a changed key map before the keys come, and the keys before it changes back.
constexpr auto MappingSettles = 60ms;
constexpr auto KeysSettle = 150ms;

void RequireDisplay(const TConnection& AX)
{
    if (!AX)
        throw EForeignInput("there is no display to send input to");
}

uint32_t KeySymbolOf(char32_t ACharacter)
{
    switch (ACharacter) {
    case '\n':
    case '\r':
        return KeySymbol::Return;
    case '\t':
        return KeySymbol::Tab;
    case '\b':
        return KeySymbol::BackSpace;
    default:
        // Latin-1 has symbols of its own numbers; the rest of Unicode lies above this mark.
        return ACharacter < 0x100 ? ACharacter : 0x01000000 | ACharacter;
    }
}

struct TKey
{
    xcb_keycode_t Code = 0;
    bool Shifted = false;
};

/// The server's key map, and keys lent to symbols that no key gives. A lent key is free again when this ends.
class TKeyboard
{
public:
    explicit TKeyboard(TConnection& AX) : FX(AX)
    {
        const auto* setup = xcb_get_setup(FX.X());
        FFirst = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        const auto reply = X11::Owned(xcb_get_keyboard_mapping_reply(
            FX.X(), xcb_get_keyboard_mapping(FX.X(), FFirst, static_cast<uint8_t>(count)), nullptr));
        if (!reply)
            throw EForeignInput("the display gives no key map");
        FPerKey = reply->keysyms_per_keycode;
        const auto* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
        FSymbols.assign(symbols, symbols + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
    }
    ~TKeyboard()
    {
        if (FLent.empty())
            return;
        std::this_thread::sleep_for(KeysSettle);
        const std::vector<xcb_keysym_t> none(FPerKey, 0);
        for (const auto& [symbol, code] : FLent)
            xcb_change_keyboard_mapping(FX.X(), 1, code, FPerKey, none.data());
        FX.Flush();
    }
    TKeyboard(const TKeyboard&) = delete;
    TKeyboard& operator=(const TKeyboard&) = delete;

    /// The key that gives the symbol, lending a free one when none does. Lent keys need `Settle` before use.
    TKey KeyFor(uint32_t ASymbol)
    {
        for (size_t index = 0; FPerKey > 0 && index + 1 < FSymbols.size(); index += FPerKey) {
            const auto code = static_cast<xcb_keycode_t>(FFirst + index / FPerKey);
            if (FSymbols[index] == ASymbol)
                return {code, false};
            if (FPerKey > 1 && FSymbols[index + 1] == ASymbol)
                return {code, true};
        }
        return {Lend(ASymbol), false};
    }

    void Settle()
    {
        if (FChanged) {
            FX.Flush();
            std::this_thread::sleep_for(MappingSettles);
            FChanged = false;
        }
    }

private:
    xcb_keycode_t Lend(uint32_t ASymbol)
    {
        for (size_t index = 0; FPerKey > 0 && index < FSymbols.size(); index += FPerKey) {
            if (std::any_of(FSymbols.begin() + index, FSymbols.begin() + index + FPerKey, [](auto s) { return s; }))
                continue;
            const auto code = static_cast<xcb_keycode_t>(FFirst + index / FPerKey);
            std::fill(FSymbols.begin() + index, FSymbols.begin() + index + FPerKey, ASymbol);
            xcb_change_keyboard_mapping(FX.X(), 1, code, FPerKey, &FSymbols[index]);
            FLent.emplace(ASymbol, code);
            FChanged = true;
            return code;
        }
        throw EForeignInput("no key is free to type the character");
    }

    TConnection& FX;
    xcb_keycode_t FFirst = 0;
    uint8_t FPerKey = 0;
    std::vector<xcb_keysym_t> FSymbols;
    std::map<uint32_t, xcb_keycode_t> FLent;
    bool FChanged = false;
};

/// The keys for each character, with free keys lent to those that need one.
std::vector<TKey> KeysOf(TKeyboard& AKeyboard, const std::string& AText)
{
    std::vector<TKey> keys;
    for (size_t offset = 0; offset < AText.size();)
        keys.push_back(AKeyboard.KeyFor(KeySymbolOf(NextCodePoint(AText, offset))));
    AKeyboard.Settle();
    return keys;
}

void RequireTestExtension(TConnection& AX)
{
    const auto* extension = xcb_get_extension_data(AX.X(), &xcb_test_id);
    if (!extension || !extension->present)
        throw EForeignInput("the display does not take faked input (no XTEST extension)");
}

void Fake(TConnection& AX, uint8_t AType, uint8_t ADetail, int AX0 = 0, int AY0 = 0)
{
    xcb_test_fake_input(AX.X(), AType, ADetail, XCB_CURRENT_TIME, AType == XCB_MOTION_NOTIFY ? AX.Root() : XCB_NONE,
                        static_cast<int16_t>(AX0), static_cast<int16_t>(AY0), 0);
}

void FakeKey(TConnection& AX, TKeyboard& AKeyboard, TKey AKey)
{
    const auto shift = AKeyboard.KeyFor(KeySymbol::ShiftL);
    if (AKey.Shifted)
        Fake(AX, XCB_KEY_PRESS, shift.Code);
    Fake(AX, XCB_KEY_PRESS, AKey.Code);
    Fake(AX, XCB_KEY_RELEASE, AKey.Code);
    if (AKey.Shifted)
        Fake(AX, XCB_KEY_RELEASE, shift.Code);
}

/// Waits for the server to have taken all requests.
void Sync(TConnection& AX)
{
    std::free(xcb_get_input_focus_reply(AX.X(), xcb_get_input_focus(AX.X()), nullptr));
}

uint16_t ModifierMask(uint32_t ASymbol)
{
    switch (ASymbol) {
    case KeySymbol::ShiftL:
        return XCB_MOD_MASK_SHIFT;
    case KeySymbol::ControlL:
        return XCB_MOD_MASK_CONTROL;
    case KeySymbol::AltL:
        return XCB_MOD_MASK_1;
    case KeySymbol::SuperL:
        return XCB_MOD_MASK_4;
    default:
        return 0;
    }
}

/// Where the window lies on the screen.
std::pair<int, int> RootOrigin(TConnection& AX, xcb_window_t AWindow)
{
    const auto place = X11::Owned(
        xcb_translate_coordinates_reply(AX.X(), xcb_translate_coordinates(AX.X(), AWindow, AX.Root(), 0, 0), nullptr));
    if (!place)
        throw EForeignInput("the window is gone");
    return {place->dst_x, place->dst_y};
}

void SendToWindow(TConnection& AX, xcb_window_t AWindow, const void* AEvent)
{
    // An empty mask delivers the event to the program that made the window, whatever it listens for.
    xcb_send_event(AX.X(), false, AWindow, XCB_EVENT_MASK_NO_EVENT, static_cast<const char*>(AEvent));
}

static_assert(sizeof(xcb_key_press_event_t) == sizeof(xcb_button_press_event_t) &&
              sizeof(xcb_motion_notify_event_t) == sizeof(xcb_button_press_event_t));

/// Key, button and motion events share one layout. AAt is in the window's coordinates, AOrigin is the window's place on
/// the screen.
void PostInput(TConnection& AX, xcb_window_t AWindow, uint8_t AType, uint8_t ADetail, uint16_t AState,
               std::pair<int, int> AOrigin, std::pair<int, int> AAt = {})
{
    xcb_button_press_event_t event{};
    event.response_type = AType;
    event.detail = ADetail;
    event.time = XCB_CURRENT_TIME;
    event.root = AX.Root();
    event.event = AWindow;
    event.root_x = static_cast<int16_t>(AOrigin.first + AAt.first);
    event.root_y = static_cast<int16_t>(AOrigin.second + AAt.second);
    event.event_x = static_cast<int16_t>(AAt.first);
    event.event_y = static_cast<int16_t>(AAt.second);
    event.state = AState;
    event.same_screen = 1;
    SendToWindow(AX, AWindow, &event);
}

void PostKey(TConnection& AX, xcb_window_t AWindow, uint8_t AType, xcb_keycode_t ACode, uint16_t AState)
{
    PostInput(AX, AWindow, AType, ACode, AState, RootOrigin(AX, AWindow));
}

void PostStroke(TConnection& AX, xcb_window_t AWindow, TKey AKey, uint16_t AHeld)
{
    const uint16_t state = AHeld | (AKey.Shifted ? ShiftMask : 0);
    PostKey(AX, AWindow, XCB_KEY_PRESS, AKey.Code, state);
    PostKey(AX, AWindow, XCB_KEY_RELEASE, AKey.Code, state);
}

void RequireWindow(TConnection& AX, uint32_t AWindow)
{
    if (!AX.Exists(AWindow))
        throw EForeignInput("the window is gone");
}

} // namespace

void FakeClick(int AScreenX, int AScreenY, TPointerButton AButton, bool ADouble)
{
    TConnection x;
    RequireDisplay(x);
    RequireTestExtension(x);
    Fake(x, XCB_MOTION_NOTIFY, 0, AScreenX, AScreenY);
    for (int click = 0; click < (ADouble ? 2 : 1); ++click) {
        Fake(x, XCB_BUTTON_PRESS, static_cast<uint8_t>(AButton));
        Fake(x, XCB_BUTTON_RELEASE, static_cast<uint8_t>(AButton));
    }
    Sync(x);
}

void FakeText(const std::string& AText)
{
    TConnection x;
    RequireDisplay(x);
    RequireTestExtension(x);
    TKeyboard keyboard(x);
    for (const auto key : KeysOf(keyboard, AText))
        FakeKey(x, keyboard, key);
    Sync(x);
}

void FakeKeys(const TKeyStroke& AStroke)
{
    TConnection x;
    RequireDisplay(x);
    RequireTestExtension(x);
    TKeyboard keyboard(x);
    std::vector<xcb_keycode_t> held;
    for (const auto modifier : AStroke.Modifiers)
        held.push_back(keyboard.KeyFor(modifier).Code);
    const auto key = keyboard.KeyFor(AStroke.Key);
    keyboard.Settle();
    for (const auto code : held)
        Fake(x, XCB_KEY_PRESS, code);
    Fake(x, XCB_KEY_PRESS, key.Code);
    Fake(x, XCB_KEY_RELEASE, key.Code);
    for (auto code = held.rbegin(); code != held.rend(); ++code)
        Fake(x, XCB_KEY_RELEASE, *code);
    Sync(x);
}

void PostClick(uint32_t AWindow, int AX, int AY, TPointerButton AButton, bool ADouble)
{
    TConnection x;
    RequireDisplay(x);
    RequireWindow(x, AWindow);
    const auto origin = RootOrigin(x, AWindow);
    const auto send = [&](uint8_t AType, uint8_t AButton, uint16_t AState) {
        PostInput(x, AWindow, AType, AButton, AState, origin, {AX, AY});
    };
    const auto button = static_cast<uint8_t>(AButton);
    const auto held = static_cast<uint16_t>(XCB_BUTTON_MASK_1 << (button - 1));
    send(XCB_MOTION_NOTIFY, 0, 0);
    for (int click = 0; click < (ADouble ? 2 : 1); ++click) {
        send(XCB_BUTTON_PRESS, button, 0);
        send(XCB_BUTTON_RELEASE, button, held);
    }
    Sync(x);
}

void PostText(uint32_t AWindow, const std::string& AText)
{
    TConnection x;
    RequireDisplay(x);
    RequireWindow(x, AWindow);
    TKeyboard keyboard(x);
    for (const auto key : KeysOf(keyboard, AText))
        PostStroke(x, AWindow, key, 0);
    Sync(x);
}

void PostKeys(uint32_t AWindow, const TKeyStroke& AStroke)
{
    TConnection x;
    RequireDisplay(x);
    RequireWindow(x, AWindow);
    TKeyboard keyboard(x);
    uint16_t held = 0;
    for (const auto modifier : AStroke.Modifiers) {
        const auto key = keyboard.KeyFor(modifier);
        keyboard.Settle();
        PostKey(x, AWindow, XCB_KEY_PRESS, key.Code, held);
        held |= ModifierMask(modifier);
    }
    const auto key = keyboard.KeyFor(AStroke.Key);
    keyboard.Settle();
    PostStroke(x, AWindow, key, held);
    for (auto modifier = AStroke.Modifiers.rbegin(); modifier != AStroke.Modifiers.rend(); ++modifier) {
        held &= static_cast<uint16_t>(~ModifierMask(*modifier));
        PostKey(x, AWindow, XCB_KEY_RELEASE, keyboard.KeyFor(*modifier).Code, held | ModifierMask(*modifier));
    }
    Sync(x);
}

std::optional<uint32_t> ActiveForeignWindow()
{
    TConnection x;
    if (!x)
        return std::nullopt;
    const auto active = x.Number(x.Root(), "_NET_ACTIVE_WINDOW").value_or(0);
    return active ? std::optional<uint32_t>(active) : std::nullopt;
}

namespace {

constexpr auto ActivationRequestInterval = 250ms;

/// The server's time now, which a request must carry to count as newer than the focus changes before it.
xcb_timestamp_t ServerTime(TConnection& AX)
{
    const auto window = xcb_generate_id(AX.X());
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(AX.X(), XCB_COPY_FROM_PARENT, window, AX.Root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const auto atom = AX.Atom("_KELM_SERVER_TIME");
    xcb_change_property(AX.X(), XCB_PROP_MODE_APPEND, window, atom, XCB_ATOM_STRING, 8, 0, nullptr);
    AX.Flush();
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    while (auto* event = xcb_wait_for_event(AX.X())) {
        const bool found = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                           reinterpret_cast<xcb_property_notify_event_t*>(event)->window == window;
        if (found)
            time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        std::free(event);
        if (found)
            break;
    }
    xcb_destroy_window(AX.X(), window);
    return time;
}

void SendToWindowManager(TConnection& AX, uint32_t AWindow, const std::string& AMessage,
                         std::initializer_list<uint32_t> AData)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = AWindow;
    message.type = AX.Atom(AMessage);
    std::ranges::copy(AData, message.data.data32);
    xcb_send_event(AX.X(), false, AX.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    AX.Flush();
}

/// Asks as a pager does, which window managers obey without weighing whether the window may take the focus. A pager
/// goes to the window's desktop first: a window manager activates only windows of the desktop that it shows.
void RequestActivation(TConnection& AX, uint32_t AWindow)
{
    constexpr uint32_t FromPager = 2;
    const auto time = ServerTime(AX);
    if (const auto desktop = AX.OtherDesktopOf(AWindow))
        SendToWindowManager(AX, AX.Root(), "_NET_CURRENT_DESKTOP", {*desktop, time});
    SendToWindowManager(AX, AWindow, "_NET_ACTIVE_WINDOW",
                        {FromPager, time, AX.Number(AX.Root(), "_NET_ACTIVE_WINDOW").value_or(0)});
}

} // namespace

bool ActivateForeignWindow(uint32_t AWindow, std::chrono::milliseconds ATimeout)
{
    TConnection x;
    RequireDisplay(x);
    if (!x.Exists(AWindow))
        return false;
    if (x.Number(AWindow, "WM_STATE") == 3) // iconic
        xcb_map_window(x.X(), AWindow);
    // A window manager drops the request for a window that it does not manage yet, and the program that had the focus
    // may take it back; so the request is repeated until it holds.
    auto next = std::chrono::steady_clock::now();
    const auto requestWhenDue = [&] {
        if (const auto now = std::chrono::steady_clock::now(); now >= next) {
            RequestActivation(x, AWindow);
            next = now + ActivationRequestInterval;
        }
        std::this_thread::sleep_for(10ms);
    };
    // A window that had the focus when it went to another desktop is still named active until the window manager
    // has moved the focus on, so that name alone does not mean that the window is shown.
    return PollUntil(ATimeout, requestWhenDue,
                     [&] { return x.Number(x.Root(), "_NET_ACTIVE_WINDOW") == AWindow && !x.OtherDesktopOf(AWindow); });
}

} // namespace Kelm
