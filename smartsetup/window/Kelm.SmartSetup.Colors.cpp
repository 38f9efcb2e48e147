/*
 * Works out colours that fit the IDE's theme: blends, readable text, the accent and style colours.
 * Where the IDE offers no services or theme, a fixed or unchanged colour comes back.
 */
#include "smartsetup/window/Kelm.SmartSetup.Colors.h"

#include "common/ide/Kelm.Main.Theming.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Theming.h"

#include <cmath>

namespace Kelm::SmartSetup {
namespace {

int BlendChannel(int A, int B, double T)
{
    // With T = 0.5, 0 and 5 give 2.5 and so 2, while 0 and 7 give 3.5 and so 4.
    return static_cast<int>(std::nearbyint(A + (B - A) * T));
}

} // namespace

TColor BlendColors(TColor A, TColor B, double T)
{
    return Rgb(BlendChannel(RedOf(A), RedOf(B), T), BlendChannel(GreenOf(A), GreenOf(B), T),
               BlendChannel(BlueOf(A), BlueOf(B), T));
}

TColor ContrastTextColor(TColor AColor)
{
    // The weights add up to 1000, so luma stays within 0 to 255. Pure green gives 149 and black
    // text, pure red 76 and white.
    const int luma = (299 * RedOf(AColor) + 587 * GreenOf(AColor) + 114 * BlueOf(AColor)) / 1000;
    return luma >= 140 ? clBlack : clWhite;
}

TColor AccentColor(TColor AAvoid)
{
    const auto services = IdeService<INTAIDEUIServices>();
    if (!services)
        return FallbackAccent;
    const auto accent = ColorToRGB(services->GetThemeAwareColor(itcRed));
    // Both sides are resolved to RGB first, so a system colour matches its plain equivalent.
    return accent == ColorToRGB(AAvoid) ? FallbackAccent : accent;
}

TColor StyleColor(TColor AColor)
{
    const auto theming = ActiveIdeTheming();
    return theming && !theming->GetActiveTheme().empty() ? theming->GetSystemColor(AColor) : AColor;
}

} // namespace Kelm::SmartSetup
