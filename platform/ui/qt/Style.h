// The look of the widgets. Private to platform/ui.
#pragma once

namespace Kelm {

/// Sets the style, the fonts and the current theme's palette, whatever the desktop prefers.
void InstallStyle();

} // namespace Kelm
