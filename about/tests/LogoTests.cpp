/*
 * Checks the path parser through text and the logo through its pixels and its angle. A parsed path
 * is written back as one rounded string, so a table can pair each input with what it must give.
 * Rendered pictures are compared as PNG bytes, or by how many of their columns hold ink. The
 * control is left to run under the message pump until its angle moves.
 */
#include "about/Kelm.CompLib.Logo.SvgPath.h"
#include "about/Kelm.CompLib.Logo.h"
#include "platform/ui/testing/UiTest.h"

#include <fmt/format.h>

#include <cmath>

namespace Kelm::About {
namespace {

/// In absolute M, L, C and Z commands, rounded to whole units.
std::string Normalized(std::string_view AData)
{
    const auto point = [](TPointF p) { return fmt::format("{},{} ", std::lround(p.X), std::lround(p.Y)); };
    std::string text;
    // Naming the path here keeps it alive for the whole loop. The verb's value indexes the four
    // letters, so the enumeration has to keep the order move, line, curve, close from zero.
    for (const auto path = ParseSvgPath(AData); const auto& step : path.Steps()) {
        text += "MLCZ"[step.Verb];
        if (step.Verb == TGraphicsPath::pvCurve)
            text += point(step.Control1) + point(step.Control2);
        // A close has no end point and so adds no blank, which is why an expected text can hold
        // "ZL1,1".
        if (step.Verb != TGraphicsPath::pvClose)
            text += point(step.End);
    }
    return text;
}

TEST(SvgPath, ReadsEveryCommand)
{
    // In the second case the pair after m is an implied line, 1+2 giving 3,3, and "V.9.4" is two
    // numbers that round to 1 and 0. In the arc "a2 1 90 0 1 0 400" the radii are too short for
    // the distance, so both grow a hundredfold, and the turn by 90 degrees lays the 200 along Y.
    const std::pair<const char*, const char*> cases[]{
        {"M1 1 5,1 5 5z", "M1,1 L5,1 L5,5 Z"},
        {"m1 1 2 2h+1e1v-2-2H0V.9.4", "M1,1 L3,3 L13,3 L13,1 L13,-1 L0,-1 L0,1 L0,0 "},
        {"M0 0c1 2 3 4 5 5s3 3 5 5L20 0S1 1 2 2", "M0,0 C1,2 3,4 5,5 C7,6 8,8 10,10 L20,0 C20,0 1,1 2,2 "},
        {"M0 0q3 9 6 0t6 0", "M0,0 C2,6 4,6 6,0 C8,-6 10,-6 12,0 "},
        {"M100 0A100 100 0 0 1 0 100", "M100,0 C100,55 55,100 0,100 "},
        {"M100 0A100 100 0 0 0 0 100", "M100,0 C45,0 0,45 0,100 "},
        {"M100 0A100 100 0 1 0 0 100",
         "M100,0 C100,-55 55,-100 0,-100 C-55,-100 -100,-55 -100,0 C-100,55 -55,100 0,100 "},
        {"M0 0a2 1 90 0 1 0 400", "M0,0 C55,0 100,90 100,200 C100,310 55,400 0,400 "},
        {"M0 0A0 5 0 0 0 3 3A5 5 0 0 0 3 3", "M0,0 L3,3 "},
        {"M1 1z 7 8X 9 l- . ?L5 5", "M1,1 ZL1,1 "},
        {"1 2", ""}};
    for (const auto& [data, path] : cases)
        EXPECT_EQ(Normalized(data), path) << data;
}

using Logo = Testing::TUiTest;

/// The width of everything that is not white.
int InkWidth(const TBitmap& APicture)
{
    int columns = 0;
    // Each column is cut out one pixel wide and counts when it holds more than one colour, so the
    // drawing must leave some background above or below it.
    for (int x = 0; x < APicture.Width(); ++x)
        columns += !APicture.Cropped({x, 0, x + 1, APicture.Height()}).IsUniform();
    return columns;
}

TEST_F(Logo, TurnsWithoutShowingItsBackOrVanishing)
{
    const auto render = [](const TLogoLook& look, double angle) {
        return RenderLogo({180, 160}, clWhite, look, angle);
    };
    // The two angles are 180 degrees apart: past 90 the back would face the viewer, so the default
    // look draws 100 as -80.
    EXPECT_EQ(render({}, 100).ToPng(), render({}, -80).ToPng());
    EXPECT_NE(render({.NeverShowBack = false}, 100).ToPng(), render({}, 100).ToPng());

    // Shadow and depth would add columns of their own. Without them the width follows the cosine:
    // half at 60 degrees, while at 90 about a twentieth must remain instead of nothing.
    const TLogoLook flat{.Shadow = false, .Depth = 0};
    EXPECT_NEAR(InkWidth(render(flat, 60)), InkWidth(render(flat, 0)) / 2, 5);
    EXPECT_NEAR(InkWidth(render(flat, 90)), InkWidth(render(flat, 0)) / 20, 3);
    EXPECT_GT(InkWidth(render({.Depth = 0}, 90)), 2 * InkWidth(render(flat, 90))) << "the shadow falls to the side";
    EXPECT_TRUE(RenderLogo({0, 0}, clWhite, {}, 0).Empty());
}

TEST_F(Logo, AdvancesByItsPeriodAndClampsItsSettings)
{
    TKelmLogo logo;
    logo.SetLook({.CameraElevationDeg = 120, .Depth = -1, .LightElevationDeg = 0});
    EXPECT_EQ(std::tuple(logo.Look().CameraElevationDeg, logo.Look().Depth, logo.Look().LightElevationDeg),
              std::tuple(90, 0, 5));

    logo.SetFrameIntervalMs(5);
    logo.SetRotationPeriodMs(100);
    // 342 is nine times 36 plus 18. An upward step of 36, a tenth of the period, passes 360 and
    // must come back as 18, below the start.
    logo.SetAngle(342);
    ASSERT_TRUE(Testing::PumpUntil([&] { return logo.Angle() != 342; }));
    EXPECT_LT(logo.Angle(), 342);
    // Holds after one tick or several, as each adds 36. Steps of 18, which 5 ms of a 100 ms period
    // would make, leave 0 after the first tick, so the interval must have been raised.
    EXPECT_EQ(std::fmod(logo.Angle(), 36), 18);
}

} // namespace
} // namespace Kelm::About
