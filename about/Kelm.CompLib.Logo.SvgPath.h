// Reads the path data of SVG ("M0 0 L10 0 a5 5 0 0 1 ..."), in which the logo's curved parts are written. Any thread.
#pragma once

#include "platform/ui/Path.h"

#include <string_view>

namespace Kelm::About {

/// Never fails: unknown commands and the numbers after them draw nothing. The two flags of an arc are read as
/// numbers, so they need separators.
TGraphicsPath ParseSvgPath(std::string_view AData);

} // namespace Kelm::About
