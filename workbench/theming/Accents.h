// Accent colours of the theme, shaded so that they read well as text in the current one. Main thread only.
#pragma once

#include "platform/ide/Theming.h"

namespace Kelm::Workbench {

TColor AccentColor(TIDEThemeColor AColor);

} // namespace Kelm::Workbench
