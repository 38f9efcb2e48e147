// Whether the screens are scaled: a logical pixel of the widgets spans more or less than one of the screen's device
// pixels, as under a display scale for a screen of high density (QT_SCALE_FACTOR). The places that the window
// registry gives are device pixels either way. Any thread.
#pragma once

namespace Kelm {

bool DisplayIsScaled();

} // namespace Kelm
