// Colours in the IDE's light or dark theme. Every call asks the IDE anew. Main thread only.
#pragma once

#include "platform/ide/Theming.h"

namespace Kelm {

/// Empty unless the IDE has theming services and theming is switched on.
TRef<IOTAIDEThemingServices> ActiveIdeTheming();

/// The theme's value of a system colour; without a theme ADefault, or else the colour itself.
TColor KelmThemeColor(TColor AColor, TColor ADefault);
TColor KelmThemeColor(TColor AColor);

} // namespace Kelm
