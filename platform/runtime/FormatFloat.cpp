/*
 * Writes a number by scaling it so that its last wanted decimal becomes the units digit, rounding
 * once, and cutting the digit string into whole and fraction parts. A carry therefore crosses the
 * separator by itself: 9.996 by "0.00" becomes 1000, then "10" and "00".
 */
#include "platform/runtime/FormatFloat.h"

#include "platform/runtime/Text.h"

#include <algorithm>
#include <cmath>
#include <fmt/core.h>
#include <langinfo.h>

namespace Kelm {

std::string FormatFloat(std::string_view APattern, double AValue)
{
    return FormatFloat(APattern, AValue, *nl_langinfo(RADIXCHAR));
}

std::string FormatFloat(std::string_view APattern, double AValue, char ADecimalSeparator)
{
    const auto first = APattern.find_first_of("0#.");
    if (first == APattern.npos || !std::isfinite(AValue))
        return FloatToStr(AValue);
    const auto end = std::min(APattern.find_first_not_of("0#.", first), APattern.size());
    const auto digits = APattern.substr(first, end - first);
    const auto wholePattern = digits.substr(0, digits.find('.'));
    // Without a "." the start would lie one past the end, where substr throws; the minimum gives
    // an empty fraction instead.
    const auto fractionPattern = digits.substr(std::min(wholePattern.size() + 1, digits.size()));

    const double scaled = std::round(std::abs(AValue) * std::pow(10.0, static_cast<double>(fractionPattern.size())));
    const auto width = static_cast<size_t>(std::ranges::count(wholePattern, '0')) + fractionPattern.size();
    // The zero padding keeps places that the scaled number lacks: 0.05 by "0.00" is 5, written
    // "005" and cut into "0" and "05".
    auto whole = scaled == 0 ? std::string(width, '0') : fmt::format("{:0{}.0f}", scaled, std::max<size_t>(width, 1));
    auto fraction = whole.substr(whole.size() - fractionPattern.size());
    whole.resize(whole.size() - fraction.size());
    while (fraction.ends_with('0') && fractionPattern[fraction.size() - 1] == '#')
        fraction.pop_back();

    // A value that rounds to zero loses its minus: -0.001 by "0.00" gives "0.00".
    return fmt::format("{}{}{}{}{}{}", AValue < 0 && scaled != 0 ? "-" : "", APattern.substr(0, first), whole,
                       fraction.empty() ? std::string_view() : std::string_view(&ADecimalSeparator, 1), fraction,
                       APattern.substr(end));
}

} // namespace Kelm
