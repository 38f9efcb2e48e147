#pragma once

#include "platform/ide/Theming.h"

namespace Kelm::Workbench {

/// A shade that reads well as text in the current theme.
TColor AccentColor(TIDEThemeColor AColor);

} // namespace Kelm::Workbench
