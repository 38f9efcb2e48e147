/*
 * Gives plain scalar text a typed value and converts times to and from ISO 8601 text.
 * DetectScalarType tries null, Boolean, integer, octal and float in turn and falls back to the
 * text itself. Each parser answers a mismatch with an empty optional, which passes the text on to
 * the next. No state is kept between calls.
 */
#include "common/yaml/uKvYaml.Scalars.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <limits>

namespace Kelm::Yaml {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// True for a minus.
bool TakeSign(std::string_view& AText)
{
    // At most one sign is removed; the second one in "--5" is left for the callers to refuse.
    const bool negative = AText.starts_with('-');
    if (negative || AText.starts_with('+'))
        AText.remove_prefix(1);
    return negative;
}

bool TakeHexPrefix(std::string_view& AText)
{
    for (const std::string_view prefix : {"$", "x", "X", "0x", "0X"}) {
        if (AText.starts_with(prefix)) {
            AText.remove_prefix(prefix.size());
            return true;
        }
    }
    return false;
}

std::optional<std::int64_t> TryParseOctal(std::string_view AText)
{
    if (AText.size() <= 2 || !StartsWithText(AText, "0o") || AText.find_first_not_of("01234567", 2) != AText.npos)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char digit : AText.substr(2))
        value = value * 8 + static_cast<unsigned>(digit - '0');
    return static_cast<std::int64_t>(value);
}

std::optional<double> TryParseFloat(std::string_view AText)
{
    if (SameText(AText, "nan") || IsOneOf(AText, {".nan", ".NaN", ".NAN"}))
        return NotANumber;
    const bool plus = AText.starts_with('+');
    const double sign = TakeSign(AText) ? -1 : 1;
    // "-.inf" is minus infinity, but "+.inf" falls through and is refused by the character check
    // below.
    if (SameText(AText, "inf") || (!plus && IsOneOf(AText, {".inf", ".Inf", ".INF"})))
        return sign * Infinity;
    // from_chars would itself accept a minus, so a second sign must be stopped here. The character
    // set also keeps out words such as "infinity".
    if (AText.starts_with('-') || AText.find_first_not_of("0123456789.eE+-") != AText.npos)
        return std::nullopt;
    // The wider type tells a value too small for a double, which reads as zero, from one too large.
    long double wide = 0;
    const auto [end, error] = std::from_chars(AText.begin(), AText.end(), wide);
    if (error != std::errc() || end != AText.end() || wide > std::numeric_limits<double>::max())
        return std::nullopt;
    double value = 0;
    // For "1e-400" from_chars reports a range error and leaves the value at 0, which is the wanted
    // result, so the error is not checked.
    std::from_chars(AText.begin(), AText.end(), value);
    return sign * value;
}

} // namespace

std::optional<std::int64_t> TryParseInteger(std::string_view AText)
{
    const bool negative = TakeSign(AText);
    const bool hex = TakeHexPrefix(AText);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(AText.begin(), AText.end(), value, hex ? 16 : 10);
    if (error != std::errc() || end != AText.end())
        return std::nullopt;
    constexpr std::uint64_t Largest = std::numeric_limits<std::int64_t>::max();
    // Decimal digits may reach 9223372036854775808 only after a minus. Hexadecimal digits are a
    // bit pattern limited by their count, leading zeros included: "$FFFFFFFFFFFFFFFF" gives -1.
    if (hex ? AText.size() > 16 : value > Largest + (negative ? 1 : 0))
        return std::nullopt;
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

void RaiseNotAnInteger(std::string_view AText)
{
    throw EConvertError(fmt::format("'{}' is not a valid integer value", AText));
}

TkvYamlVariant DetectScalarType(std::string_view AValue)
{
    if (IsOneOf(AValue, {"", "null", "~"}))
        return {};
    if (IsOneOf(AValue, {"true", "True", "TRUE", "yes", "Yes", "YES", "on", "On", "ON"}))
        return true;
    if (IsOneOf(AValue, {"false", "False", "FALSE", "no", "No", "NO", "off", "Off", "OFF"}))
        return false;
    // Integers come before floats so that "12" stays an integer; "9223372036854775808" is too
    // large for one and becomes a double.
    if (const auto integer = TryParseInteger(AValue))
        return *integer;
    if (const auto octal = TryParseOctal(AValue))
        return *octal;
    if (const auto real = TryParseFloat(AValue))
        return *real;
    return std::string(AValue);
}

std::string DateToISO8601(TTimePoint ATime, bool AUTC)
{
    const auto clock = AUTC ? ToUtc(ATime) : ToLocal(ATime);
    const auto text = FormatDateTime("yyyy-mm-dd'T'hh:nn:ss.zzz", clock);
    // The clock reading taken as UTC, less the true instant, is the zone's offset: 14:00 local for
    // 12:00 UTC gives 120, written "+02:00". A local zone at offset zero also gets "Z".
    const auto offset = std::chrono::round<std::chrono::minutes>(FromUtc(clock) - ATime).count();
    if (offset == 0)
        return text + "Z";
    return fmt::format("{}{}{:02}:{:02}", text, offset < 0 ? '-' : '+', std::abs(offset) / 60, std::abs(offset) % 60);
}

std::optional<TTimePoint> TryISO8601ToDate(std::string_view AText)
{
    const auto parsed = ParseIso8601(AText);
    if (!parsed)
        return std::nullopt;
    // "14:00+02:00" becomes 12:00 UTC.
    return FromUtc(parsed->Time) - parsed->Offset.value_or(std::chrono::minutes(0));
}

} // namespace Kelm::Yaml
