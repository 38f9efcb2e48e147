// Numbers for people to read, by a pattern such as "0.##". Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm {

/// In the pattern "0" is a digit that is always written, "#" one that is written when it counts, and "." the decimal
/// separator of the user's locale. Text before and after the digits is copied. Halves round away from zero.
std::string FormatFloat(std::string_view APattern, double AValue);
/// With a separator of the caller's choice, for a text in a language of its own.
std::string FormatFloat(std::string_view APattern, double AValue, char ADecimalSeparator);

} // namespace Kelm
