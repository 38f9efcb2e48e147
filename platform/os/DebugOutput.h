#pragma once

#include <string_view>

namespace Kelm {

/// A line for developers only: it goes to the error stream if KELM_DEBUG_OUTPUT is set, and else nowhere. Any thread.
void OutputDebugString(std::string_view AText);

} // namespace Kelm
