/*
 * Lays two filled windows across each other on a test desktop and reads the screen back, to check
 * that the pixels come from whichever window lies on top. It then reads an area that reaches past
 * the corner of the screen, and tries two reads that must throw. The window manager acts in its
 * own time, so framing, stacking and moving are each polled for up to ten seconds before anything
 * is built on them.
 */
#include "platform/os/Environment.h"
#include "platform/x11/ForeignWindows.h"
#include "platform/x11/ScreenImage.h"
#include "platform/x11/testing/TestDesktop.h"
#include "platform/x11/testing/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Kelm::Testing {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t Blue = 0x3366CC;
constexpr uint32_t Orange = 0xFF8800;

TEST(ScreenImage, ShowsWhatLiesOnTopAndBlackOffTheScreen)
{
    const TTestDesktop desktop({.Accessibility = false});
    TTestWindow lower(1, "Lower", 100, 100, false, 200, 150);
    ASSERT_TRUE(SleepUntil([&] { return lower.IsFramed(); }, 10s));
    TTestWindow upper(1, "Upper", 250, 100, false, 200, 150);
    ASSERT_TRUE(SleepUntil([&] { return upper.IsFramed() && WindowsAbove(lower.Handle).size() == 1; }, 10s));
    // Where the window manager put the lower one, the upper one goes half across it.
    const auto placed = *DescribeForeignWindow(lower.Handle);
    upper.Move(placed.Rect.Left + 100, placed.Rect.Top);
    ASSERT_TRUE(
        SleepUntil([&] { return DescribeForeignWindow(upper.Handle)->Rect.Left >= placed.Rect.Left + 100; }, 10s));
    lower.Fill(Blue);
    upper.Fill(Orange);
    const auto place = DescribeForeignWindow(lower.Handle)->Rect;
    const auto covering = DescribeForeignWindow(upper.Handle)->Rect;
    // A point inside both, wherever the window manager has put them.
    const int x = std::max(place.Left, covering.Left) + 2;
    const int y = std::max(place.Top, covering.Top) + 2;
    ASSERT_LT(x, std::min(place.Right, covering.Right)) << "the windows overlap";
    ASSERT_LT(y, std::min(place.Bottom, covering.Bottom));

    const auto image = ReadScreenArea(place);
    ASSERT_EQ(image.Width, place.Width());
    ASSERT_EQ(image.Height, place.Height());
    EXPECT_EQ(image.Pixels.front(), Blue);
    // Pixels are stored row by row from the top left of the area. If the lower window were 200
    // wide at 100,100 and the upper one began at 200,100, the point would be 202,102 and its index
    // 2 * 200 + 102 = 502.
    EXPECT_EQ(image.Pixels[size_t(y - place.Top) * size_t(place.Width()) + size_t(x - place.Left)], Orange)
        << "the screen shows the window on top ";

    const auto corner = ReadScreenArea({-5, -5, 5, 5});
    EXPECT_EQ(corner.Pixels.size(), 100u);
    // The first row is y = -5, wholly above the screen, so its pixels are black whatever the
    // desktop shows.
    EXPECT_TRUE(
        std::all_of(corner.Pixels.begin(), corner.Pixels.begin() + 5, [](uint32_t APixel) { return APixel == 0; }));

    EXPECT_THROW(ReadScreenArea({0, 0, 0, 10}), EScreenImage);
    // The area is a valid one this time, so only the lack of a display can make the read fail.
    const TScopedEnvironmentVariable none("DISPLAY", std::nullopt);
    EXPECT_THROW(ReadScreenArea({0, 0, 10, 10}), EScreenImage);
}

} // namespace
} // namespace Kelm::Testing
