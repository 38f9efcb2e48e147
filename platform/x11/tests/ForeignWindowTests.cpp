/*
 * Runs the functions for foreign windows against a real X server and Openbox. The fixture brings
 * up a desktop for each test, and TTestWindow objects stand in for other programs, with process
 * ids that they merely claim. The window manager works on its own time, so tests wait with
 * SleepUntil for a frame or a state before they compare. One test goes without the fixture to see
 * what comes back when there is no display.
 */
#include "platform/os/Environment.h"
#include "platform/x11/ForeignWindows.h"
#include "platform/x11/Input.h"
#include "platform/x11/WindowImage.h"
#include "platform/x11/WindowManager.h"
#include "platform/x11/testing/TestDesktop.h"
#include "platform/x11/testing/TestWindow.h"

#include <gtest/gtest.h>
#include <thread>

namespace Kelm::Testing {
namespace {

using namespace std::chrono_literals;

class ForeignWindows : public ::testing::Test
{
protected:
    // Outlives the windows, which are locals of the test bodies, so their connections close while
    // the server still runs. The window manager stays on by default.
    TTestDesktop Desktop{{.Accessibility = false}};
};

TEST_F(ForeignWindows, TellWhoseWindowLiesAboveAndWhereItsFrameIs)
{
    ASSERT_EQ(WindowManagerName(), "Openbox");
    TTestWindow lower(4242, "Lower", 100, 100);
    // The first window must be framed before the second is made, or the order in which they are
    // stacked would be left to chance.
    ASSERT_TRUE(SleepUntil([&] { return lower.IsFramed(); }, 10s));
    TTestWindow upper(4343, "Über", 150, 150);
    ASSERT_TRUE(SleepUntil([&] { return upper.IsFramed() && WindowsAbove(lower.Handle).size() == 1; }, 10s));

    const auto above = WindowsAbove(lower.Handle).at(0);
    EXPECT_EQ(above.Handle, upper.Handle);
    // Both windows belong to this process in truth, so the number can only come from the property
    // that the window claims.
    EXPECT_EQ(above.ProcessId, 4343u);
    EXPECT_EQ(above.Title, "Über");
    EXPECT_EQ(above.WindowClass, "Client");
    // Rect is the client area without the frame: 200 is the default width of the test window.
    EXPECT_EQ(above.Rect.Width(), 200);
    EXPECT_GT(above.Frame.Top, above.Frame.Left) << "a title bar";
    EXPECT_TRUE(WindowsAbove(upper.Handle).empty());
    EXPECT_EQ(WindowAt(above.Rect.Left + 10, above.Rect.Top + 10)->Handle, upper.Handle);
    // Five pixels above the client area lies the frame, and the answer must still be the program's
    // own window, not the frame's.
    EXPECT_EQ(WindowAt(above.Rect.Left + 10, above.Rect.Top - 5)->Handle, upper.Handle) << "its title bar";
    // A point on the screen of 1280 by 1024, but far from both windows.
    EXPECT_FALSE(WindowAt(1200, 1000));
    EXPECT_EQ(ListProcessWindows(4343).size(), 1u);
}

TEST_F(ForeignWindows, APingIsAnsweredOnlyByAProgramThatServesItsEvents)
{
    TTestWindow deaf(1, "Deaf", 10, 10);
    TTestWindow listening(1, "Listening", 300, 10, true);
    ASSERT_TRUE(SleepUntil([&] { return listening.IsFramed(); }, 10s));

    // No ping is sent here, since the window doesn't announce that it takes them; nothing is a
    // different answer from false.
    EXPECT_EQ(ForeignWindowResponds(deaf.Handle, 200ms), std::nullopt);
    // This ping stays unread in the window's queue. The loop below answers it first, but its older
    // stamp doesn't count for the second call.
    EXPECT_EQ(ForeignWindowResponds(listening.Handle, 200ms), false);
    // Declared after the window, so it is stopped and joined before the window's connection
    // closes.
    std::jthread loop([&](std::stop_token AStop) {
        while (!AStop.stop_requested()) {
            listening.AnswerPings();
            std::this_thread::sleep_for(5ms);
        }
    });
    // The minute is only an upper limit; the call returns as soon as the answer is seen.
    EXPECT_EQ(ForeignWindowResponds(listening.Handle, 60s), true);
}

TEST(ForeignWindowsWithoutDisplay, AnswerNothing)
{
    // A plain TEST, so no desktop is started that would set the variable.
    const TScopedEnvironmentVariable none("DISPLAY", std::nullopt);
    EXPECT_TRUE(ListProcessWindows(1).empty());
    EXPECT_FALSE(DescribeForeignWindow(1));
    EXPECT_FALSE(WindowManagerName());
}

TEST_F(ForeignWindows, ACoveredWindowIsActivatedAndReadWholeWithItsFrame)
{
    TTestWindow lower(4242, "Lower", 100, 100);
    ASSERT_TRUE(SleepUntil([&] { return lower.IsFramed(); }, 10s));
    TTestWindow upper(4343, "Upper", 120, 120);
    ASSERT_TRUE(SleepUntil([&] { return upper.IsFramed() && WindowsAbove(lower.Handle).size() == 1; }, 10s));

    const auto window = DescribeForeignWindow(lower.Handle).value();
    // Read while the upper window still covers part of it; the activation comes only later.
    const auto image = ReadWindowImage(lower.Handle);
    // The image starts at the frame's outer corner: a client area at 101 with a border of 1 gives
    // 100.
    EXPECT_EQ(image.Rect.Left, window.Rect.Left - window.Frame.Left);
    EXPECT_EQ(image.Rect.Top, window.Rect.Top - window.Frame.Top);
    EXPECT_EQ(image.Rect.Width(), window.Rect.Width() + window.Frame.Left + window.Frame.Right);
    EXPECT_EQ(image.Rect.Height(), window.Rect.Height() + window.Frame.Top + window.Frame.Bottom);
    EXPECT_EQ(image.Pixels.size(), size_t(image.Rect.Width()) * size_t(image.Rect.Height()));

    EXPECT_TRUE(ActivateForeignWindow(lower.Handle, 5s));
    EXPECT_EQ(ActiveForeignWindow(), lower.Handle);
    EXPECT_TRUE(WindowsAbove(lower.Handle).empty());
    // An id that none of the windows here has, to show that both calls throw rather than return.
    EXPECT_THROW(ReadWindowImage(0x1fffffff), EWindowImage);
    EXPECT_THROW(PostClick(0x1fffffff, 1, 1, TPointerButton::Left, false), EForeignInput);
}

TEST_F(ForeignWindows, PostedInputReachesTheWindowAtItsPlaceWithTheHeldKeysAndButtons)
{
    TTestWindow target(0, "Target", 100, 100);
    ASSERT_TRUE(SleepUntil([&] { return target.IsFramed(); }, 10s));
    const auto window = DescribeForeignWindow(target.Handle).value();
    // Empties the queue of what came with the mapping, so that the next call returns just the
    // posted input.
    target.TakeInput();
    constexpr uint8_t KeyPress = 2, KeyRelease = 3, ButtonPress = 4, ButtonRelease = 5, Motion = 6;
    constexpr uint16_t ShiftMask = 1, ControlMask = 4, Button3Mask = 1024;

    PostClick(target.Handle, 10, 20, TPointerButton::Right, false);
    const int x = window.Rect.Left + 10, y = window.Rect.Top + 20;
    // X reports the state from just before an event. The press of button 3 therefore carries 0,
    // and only its release carries Button3Mask.
    EXPECT_EQ(target.TakeInput(), (std::vector<TReceivedInput>{{Motion, 0, 10, 20, x, y, 0},
                                                               {ButtonPress, 3, 10, 20, x, y, 0},
                                                               {ButtonRelease, 3, 10, 20, x, y, Button3Mask}}));

    // Keys go to the window's corner; their codes depend on the server's keyboard map.
    const auto key = [&](uint8_t AType, uint8_t ACode, uint16_t AState) {
        return TReceivedInput{AType, ACode, 0, 0, window.Rect.Left, window.Rect.Top, AState};
    };
    // Control goes down first and comes up last. Its own press has state 0, while the three events
    // after it carry ControlMask.
    PostKeys(target.Handle, {{KeySymbol::ControlL}, 'a'});
    const auto stroke = target.TakeInput();
    ASSERT_EQ(stroke.size(), 4u);
    // The codes are taken from what arrived rather than written down, and the one for the letter
    // serves again below.
    const auto control = stroke[0].Detail, a = stroke[1].Detail;
    EXPECT_NE(control, a);
    EXPECT_EQ(stroke, (std::vector{key(KeyPress, control, 0), key(KeyPress, a, ControlMask),
                                   key(KeyRelease, a, ControlMask), key(KeyRelease, control, ControlMask)}));

    PostText(target.Handle, "aA");
    // The capital is the same key with ShiftMask in its state; no events of a Shift key itself are
    // expected.
    EXPECT_EQ(target.TakeInput(), (std::vector{key(KeyPress, a, 0), key(KeyRelease, a, 0), key(KeyPress, a, ShiftMask),
                                               key(KeyRelease, a, ShiftMask)}));
}

TEST_F(ForeignWindows, AWindowIsActivatedAlsoRightAfterItWasMappedAndWhileAnotherTookTheFocus)
{
    TTestWindow first(4343, "First", 40, 40);
    for (int round = 0; round < 12; ++round) {
        // Lives for one round and is not waited for, so activation may be asked before the window
        // manager has framed it. The rounds repeat this to meet different timings.
        TTestWindow fresh(4343, "Fresh", 60 + 10 * round, 60);
        EXPECT_TRUE(ActivateForeignWindow(fresh.Handle, 3s)) << "round " << round;
        EXPECT_TRUE(ActivateForeignWindow(first.Handle, 3s)) << "round " << round;
    }
}

TEST_F(ForeignWindows, AWindowOnAnotherDesktopIsCloakedUntilItIsActivated)
{
    TTestWindow window(4343, "Elsewhere", 60, 60);
    ASSERT_TRUE(SleepUntil([&] { return window.IsFramed(); }, 10s));
    EXPECT_FALSE(DescribeForeignWindow(window.Handle)->Cloaked);
    window.MoveToDesktop(1);
    // Waits for both, because the window manager could otherwise write its own active window over
    // the name that is set next.
    ASSERT_TRUE(SleepUntil(
        [&] { return DescribeForeignWindow(window.Handle)->Cloaked && ActiveForeignWindow() != window.Handle; }, 10s));
    // Until the window manager has moved the focus on, it still names the window active.
    window.NameActive();
    // The root already names this window, so a call that trusted the name alone would return true
    // with the desktop unchanged; the next check would show that.
    EXPECT_TRUE(ActivateForeignWindow(window.Handle, 5s));
    EXPECT_FALSE(DescribeForeignWindow(window.Handle)->Cloaked) << "the window manager went to its desktop";
}

TEST_F(ForeignWindows, AMinimisedWindowAndOneOnAnotherDesktopStayTheProgramsWindows)
{
    TTestWindow minimised(4343, "Minimised", 60, 60);
    TTestWindow elsewhere(4343, "Elsewhere", 300, 60);
    ASSERT_TRUE(SleepUntil([&] { return minimised.IsFramed() && elsewhere.IsFramed(); }, 10s));
    minimised.Minimize();
    elsewhere.MoveToDesktop(1);
    ASSERT_TRUE(SleepUntil(
        [&] {
            // Both states must hold before the list is read, as the two requests are carried out
            // independently.
            return DescribeForeignWindow(minimised.Handle)->Minimized &&
                   DescribeForeignWindow(elsewhere.Handle)->Cloaked;
        },
        10s));

    const auto windows = ListProcessWindows(4343);
    ASSERT_EQ(windows.size(), 2u);
    // Looked up by handle, so the test doesn't depend on the order of the list. The handle must be
    // in it, as the result of the search is dereferenced unchecked.
    const auto listed = [&](uint32_t AHandle) { return *std::ranges::find(windows, AHandle, &TForeignWindow::Handle); };
    EXPECT_TRUE(listed(minimised.Handle).Minimized);
    EXPECT_TRUE(listed(elsewhere.Handle).Cloaked);
    EXPECT_EQ(listed(elsewhere.Handle).Title, "Elsewhere");
    EXPECT_THROW(ReadWindowImage(minimised.Handle), EWindowImage) << "a minimised window shows nothing";

    EXPECT_TRUE(ActivateForeignWindow(minimised.Handle, 5s));
    EXPECT_FALSE(DescribeForeignWindow(minimised.Handle)->Minimized);
    // The same call that threw above succeeds now that activation has brought the window back.
    EXPECT_NO_THROW(ReadWindowImage(minimised.Handle));
}

} // namespace
} // namespace Kelm::Testing
