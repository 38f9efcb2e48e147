#include "platform/os/Environment.h"
#include "platform/x11/ForeignWindows.h"
#include "platform/x11/WindowManager.h"
#include "platform/x11/testing/TestDesktop.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace Kelm::Testing {
namespace {

using namespace std::chrono_literals;

/// A window as another program would make it, with the process id that it claims, on a connection of its own.
class TClientWindow
{
public:
    TClientWindow(uint32_t AProcessId, const std::string& ATitle, int AX, int AY, bool ATakesPing = false)
    {
        const auto* screen = xcb_setup_roots_iterator(xcb_get_setup(FX)).data;
        Handle = xcb_generate_id(FX);
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(FX, XCB_COPY_FROM_PARENT, Handle, screen->root, AX, AY, 200, 150, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        SetText("_NET_WM_NAME", "UTF8_STRING", ATitle);
        SetText("WM_CLASS", "STRING", std::string("client\0Client\0", 14));
        SetNumbers("_NET_WM_PID", XCB_ATOM_CARDINAL, {AProcessId});
        if (ATakesPing)
            SetNumbers("WM_PROTOCOLS", XCB_ATOM_ATOM, {Atom("_NET_WM_PING")});
        xcb_map_window(FX, Handle);
        xcb_flush(FX);
    }
    ~TClientWindow() { xcb_disconnect(FX); }

    /// Answers pings as a program's event loop does.
    void AnswerPings()
    {
        while (auto* event = xcb_poll_for_event(FX)) {
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                auto message = *reinterpret_cast<xcb_client_message_event_t*>(event);
                message.window = xcb_setup_roots_iterator(xcb_get_setup(FX)).data->root;
                xcb_send_event(FX, false, message.window,
                               XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                               reinterpret_cast<const char*>(&message));
                xcb_flush(FX);
            }
            std::free(event);
        }
    }

    xcb_window_t Handle = 0;

private:
    xcb_atom_t Atom(const std::string& AName)
    {
        auto* reply = xcb_intern_atom_reply(FX, xcb_intern_atom(FX, false, AName.size(), AName.data()), nullptr);
        const auto atom = reply->atom;
        std::free(reply);
        return atom;
    }
    void SetText(const std::string& AName, const std::string& AType, const std::string& AText)
    {
        xcb_change_property(FX, XCB_PROP_MODE_REPLACE, Handle, Atom(AName), Atom(AType), 8, AText.size(),
                            AText.data());
    }
    void SetNumbers(const std::string& AName, xcb_atom_t AType, std::vector<uint32_t> ANumbers)
    {
        xcb_change_property(FX, XCB_PROP_MODE_REPLACE, Handle, Atom(AName), AType, 32, ANumbers.size(),
                            ANumbers.data());
    }

    xcb_connection_t* FX = xcb_connect(nullptr, nullptr);
};

bool Framed(uint32_t AWindow)
{
    const auto window = DescribeForeignWindow(AWindow);
    return window && window->Frame.Top > 0;
}

class ForeignWindows : public ::testing::Test
{
protected:
    TTestDesktop Desktop{{.Accessibility = false}};
};

TEST_F(ForeignWindows, TellWhoseWindowLiesAboveAndWhereItsFrameIs)
{
    ASSERT_EQ(WindowManagerName(), "Openbox");
    TClientWindow lower(4242, "Lower", 100, 100);
    ASSERT_TRUE(SleepUntil([&] { return Framed(lower.Handle); }, 10s));
    TClientWindow upper(4343, "Über", 150, 150);
    ASSERT_TRUE(SleepUntil([&] { return Framed(upper.Handle) && WindowsAbove(lower.Handle).size() == 1; }, 10s));

    const auto above = WindowsAbove(lower.Handle).at(0);
    EXPECT_EQ(above.Handle, upper.Handle);
    EXPECT_EQ(above.ProcessId, 4343u);
    EXPECT_EQ(above.Title, "Über");
    EXPECT_EQ(above.WindowClass, "Client");
    EXPECT_EQ(above.Width, 200);
    EXPECT_GT(above.Frame.Top, above.Frame.Left) << "a title bar";
    EXPECT_TRUE(WindowsAbove(upper.Handle).empty());
    EXPECT_EQ(WindowAt(above.Left + 10, above.Top + 10)->Handle, upper.Handle);
    EXPECT_EQ(WindowAt(above.Left + 10, above.Top - 5)->Handle, upper.Handle) << "its title bar";
    EXPECT_FALSE(WindowAt(1200, 1000));
    EXPECT_EQ(ListProcessWindows(4343).size(), 1u);
}

TEST_F(ForeignWindows, APingIsAnsweredOnlyByAProgramThatServesItsEvents)
{
    TClientWindow deaf(1, "Deaf", 10, 10);
    TClientWindow listening(1, "Listening", 300, 10, true);
    ASSERT_TRUE(SleepUntil([&] { return Framed(listening.Handle); }, 10s));

    EXPECT_EQ(ForeignWindowResponds(deaf.Handle, 200ms), std::nullopt);
    EXPECT_EQ(ForeignWindowResponds(listening.Handle, 200ms), false);
    std::jthread loop([&](std::stop_token AStop) {
        while (!AStop.stop_requested()) {
            listening.AnswerPings();
            std::this_thread::sleep_for(5ms);
        }
    });
    EXPECT_EQ(ForeignWindowResponds(listening.Handle, 2s), true);
}

TEST(ForeignWindowsWithoutDisplay, AnswerNothing)
{
    const TScopedEnvironmentVariable none("DISPLAY", std::nullopt);
    EXPECT_TRUE(ListProcessWindows(1).empty());
    EXPECT_FALSE(DescribeForeignWindow(1));
    EXPECT_FALSE(WindowManagerName());
}

} // namespace
} // namespace Kelm::Testing
