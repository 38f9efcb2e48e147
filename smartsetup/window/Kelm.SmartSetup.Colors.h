// Colours of the products window and the welcome tile that follow the IDE's theme. Main thread only.
#pragma once

#include "platform/ui/Colors.h"

namespace Kelm::SmartSetup {

/// The red that stands in for the theme's accent.
inline constexpr TColor FallbackAccent = Rgb(200, 55, 59);

/// Per channel A + (B - A) * T, rounded half to even, after resolving system colours.
TColor BlendColors(TColor A, TColor B, double T);
/// Black on light colours, white on dark ones.
TColor ContrastTextColor(TColor AColor);
/// The theme's accent, or FallbackAccent when the IDE offers none or it would look like AAvoid.
TColor AccentColor(TColor AAvoid);
/// The active IDE style's value of the system colour; the colour itself without theming.
TColor StyleColor(TColor AColor);

} // namespace Kelm::SmartSetup
