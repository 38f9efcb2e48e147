// Writes values as a Pascal developer would: 'text', True, [clRed], (X: 1; Y: 2). For the session's worker thread.
#pragma once

#include "workbench/debugger/eval/Scope.h"

namespace Kelm::Debug {

/// Long values are cut short with "...". A part that cannot be read shows as "???"; if the whole cannot, it throws.
std::string DisplayValue(const TScope& AScope, const TValue& AValue);

/// The routine's arguments in parentheses, each in brief; empty without any.
std::string DisplayArguments(const TScope& AScope, const TRoutine& ARoutine);

} // namespace Kelm::Debug
