// User-visible texts: a dotted key and the English default in the code, the German text in the module's resource
// "DE.<key>". Each module has its own language flag and reads only its own resources. Any thread.
#pragma once

#include "platform/runtime/Format.h"

namespace Kelm::Loc {

void SetGerman(bool AValue);
bool IsGerman();
/// German texts write "0,5" and "1.234".
const TNumberFormat& Numbers();

/// In both languages the two characters "\n" become CR LF.
std::string Text(std::string_view AKey, std::string_view ADefault);

/// A German text must keep the placeholders of the default, in the same order.
template <typename... TArguments>
std::string Format(std::string_view AKey, std::string_view ADefault, const TArguments&... AArguments)
{
    return Kelm::FormatIn(Numbers(), Text(AKey, ADefault), AArguments...);
}

} // namespace Kelm::Loc
