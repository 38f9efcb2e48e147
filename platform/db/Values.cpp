/*
 * Turns the text that an engine sends into typed values and back, and keeps the parameters of a
 * connection. ParseValue tries the reading that fits the field type and falls back to the text
 * itself, so an odd value is shown as it came instead of failing. ValueText goes the other way
 * through TValueWriter. Dates and times pass through ParseMoment, which keeps the fraction as
 * digits and converts offsets with seconds to UTC.
 */
#include "platform/db/Values.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace Kelm {

namespace {

template <typename TNumber>
std::optional<TDbValue> ParseNumber(std::string_view AText)
{
    TNumber number;
    const char* end = AText.data() + AText.size();
    const auto [stop, error] = std::from_chars(AText.data(), end, number);
    // The whole text must be consumed, so "12 " or "+5" is no number. from_chars also reads "inf"
    // and "nan" for a double; these are refused and stay text.
    if (error != std::errc() || stop != end || !std::isfinite(static_cast<double>(number)))
        return std::nullopt;
    return number;
}

/// The digits behind the second's point, finer than the milliseconds that ParseIso8601 reads.
std::string FractionOf(std::string_view AText)
{
    // "12:00:00.123456+02" gives "123456": the digits stop where the offset begins.
    const auto point = AText.find('.');
    if (point == AText.npos)
        return {};
    const auto digits = AText.substr(point + 1);
    return std::string(digits.substr(0, digits.find_first_not_of("0123456789")));
}

bool IsDigitPair(std::string_view AText)
{
    return AText.size() == 2 && std::ranges::all_of(AText, [](char AChar) { return AChar >= '0' && AChar <= '9'; });
}

/// An offset of hours, minutes and seconds at the end of the text, as PostgreSQL writes the local mean time of a zone
/// before it took a standard time (+05:21:10 in Asia/Kolkata in 1900), which ISO 8601 cannot write.
std::optional<std::chrono::seconds> OffsetWithSeconds(std::string_view AText)
{
    constexpr size_t length = std::string_view("+hh:nn:ss").size();
    if (AText.size() <= length)
        return std::nullopt;
    const auto offset = AText.substr(AText.size() - length);
    // The sign tells an offset from a plain time: the last nine characters of "1900-01-01
    // 05:21:10" begin with a blank and are refused.
    if ((offset[0] != '+' && offset[0] != '-') || offset[3] != ':' || offset[6] != ':' ||
        !IsDigitPair(offset.substr(1, 2)) || !IsDigitPair(offset.substr(4, 2)) || !IsDigitPair(offset.substr(7, 2)))
        return std::nullopt;
    const auto number = [&](size_t AAt) { return (offset[AAt] - '0') * 10 + (offset[AAt + 1] - '0'); };
    // +05:21:10 is 18000 + 1260 + 10 = 19270 seconds.
    const std::chrono::seconds span(number(1) * 3600 + number(4) * 60 + number(7));
    return offset[0] == '-' ? -span : span;
}

/// The calendar's own arithmetic: a clock's time point counts nanoseconds and reaches back only to 1677, while the
/// moments of local mean time go back to the year 1.
TDateTime ShiftedBy(const TDateTime& ATime, std::chrono::seconds ASpan)
{
    using namespace std::chrono;
    const sys_days date = year(ATime.Year) / ATime.Month / ATime.Day;
    const sys_seconds moment = date + hours(ATime.Hour) + minutes(ATime.Minute) + seconds(ATime.Second) + ASpan;
    // Rounds down, not towards zero. Moments before 1970 are negative, and truncating them would
    // give the following day and a negative clock time.
    const auto midnight = floor<days>(moment);
    const year_month_day shiftedDate(midnight);
    const hh_mm_ss clock(moment - midnight);
    return {static_cast<int>(shiftedDate.year()),
            static_cast<int>(static_cast<unsigned>(shiftedDate.month())),
            static_cast<int>(static_cast<unsigned>(shiftedDate.day())),
            static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count()),
            ATime.Millisecond};
}

/// Such a moment in UTC, to the second as it was meant.
std::optional<TIsoDateTime> ParseInUtc(std::string_view AText, std::chrono::seconds AOffset)
{
    auto local = ParseIso8601(AText.substr(0, AText.size() - std::string_view("+hh:nn:ss").size()));
    // A text that still has an offset after the cut had two, which makes no sense as a moment.
    if (!local || local->Offset)
        return std::nullopt;
    // Local time is UTC plus the offset, so the offset is taken away: 1900-01-01 00:00:00+05:21:10
    // becomes 1899-12-31 18:38:50. The offset is then zero, since whole minutes could not hold the
    // 10 seconds.
    local->Time = ShiftedBy(local->Time, -AOffset);
    local->Offset = std::chrono::minutes::zero();
    return local;
}

std::optional<TDbValue> ParseMoment(TFieldType AType, std::string_view AText)
{
    // A time alone gets a date in front, so that the same parser can read it. The writer leaves
    // that date out again.
    const auto text = (AType == ftTime ? "1970-01-01 " : "") + std::string(AText);
    const auto seconds = OffsetWithSeconds(text);
    const auto moment = seconds ? ParseInUtc(text, *seconds) : ParseIso8601(text);
    // A date field with more than ten characters carries something a date cannot show, so it is
    // kept as text.
    const bool losesTime = AType == ftDate && AText.size() > std::string_view("yyyy-mm-dd").size();
    if (!moment || losesTime)
        return std::nullopt;
    return TDbMoment{AType, moment->Time, FractionOf(AText), moment->Offset};
}

std::optional<TDbValue> TryParseValue(TFieldType AType, std::string_view AText)
{
    switch (AType) {
    case ftSmallint:
    case ftInteger:
    case ftLongWord:
    case ftLargeint:
        // Signed comes first, so the unsigned type is used only for numbers above the signed
        // range, such as 18446744073709551615.
        if (auto number = ParseNumber<int64_t>(AText))
            return number;
        return ParseNumber<uint64_t>(AText);
    case ftBoolean:
        if (MatchText(AText, {"1", "t", "true"}))
            return true;
        return MatchText(AText, {"0", "f", "false"}) ? std::optional<TDbValue>(false) : std::nullopt;
    case ftFloat:
        return ParseNumber<double>(AText);
    case ftFMTBcd:
        // A decimal keeps the digits that the engine sent, which a double would round beyond its 15th.
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return ParseMoment(AType, AText);
    case ftBlob:
        return TDbBytes{std::string(AText)};
    case ftWideString:
        break;
    }
    return std::nullopt;
}

// Visits a value and writes its text. Null, bytes and moments have overloads of their own; the
// generic one takes the remaining types and leaves them to fmt.
struct TValueWriter
{
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(const TDbBytes& AValue) const { return AValue.Bytes; }
    std::string operator()(const auto& AValue) const { return fmt::format("{}", AValue); }

    std::string operator()(const TDbMoment& AValue) const
    {
        const auto date = FormatDateTime("yyyy-mm-dd", AValue.Time);
        const auto time = TimeText(AValue) + OffsetText(AValue.Offset);
        // A date drops its time and offset. A date and time are joined with "T", as in
        // 2024-05-01T10:20:30Z.
        return AValue.Type == ftDate ? date : AValue.Type == ftTime ? time : date + "T" + time;
    }

private:
    static std::string TimeText(const TDbMoment& AValue)
    {
        // Trailing zeros go first: "123400" becomes "1234", and a fraction of zeros becomes empty,
        // since npos + 1 is 0.
        const auto fraction = AValue.Fraction.substr(0, AValue.Fraction.find_last_not_of('0') + 1);
        // Beyond three digits the milliseconds would cut the value short, so the kept digits are
        // written instead.
        if (fraction.size() > 3)
            return FormatDateTime("hh:nn:ss.", AValue.Time) + fraction;
        return FormatDateTime(AValue.Time.Millisecond ? "hh:nn:ss.zzz" : "hh:nn:ss", AValue.Time);
    }

    static std::string OffsetText(const std::optional<std::chrono::minutes>& AOffset)
    {
        if (!AOffset)
            return "";
        if (*AOffset == std::chrono::minutes::zero())
            return "Z";
        // The sign is written separately, so the division needs a positive number: -90 minutes
        // gives "-01:30".
        const auto minutes = std::abs(AOffset->count());
        return fmt::format("{}{:02}:{:02}", AOffset->count() < 0 ? '-' : '+', minutes / 60, minutes % 60);
    }
};

} // namespace

std::string_view FieldTypeName(TFieldType AType)
{
    // Indexed by the enumerator, so the order here must follow that of TFieldType.
    constexpr std::string_view names[] = {"ftWideString", "ftSmallint", "ftInteger",  "ftLongWord",
                                          "ftLargeint",   "ftBoolean",  "ftFloat",    "ftFMTBcd",
                                          "ftDate",       "ftTime",     "ftDateTime", "ftBlob"};
    return names[AType];
}

// Writes a decimal without its exponent by moving the point among the digits, never by way of a
// double, so no digit is lost. A text without an exponent, or one it cannot read, comes back
// unchanged.
std::string TDbDecimal::Plain() const
{
    // Bounds the zeros that an exponent can add: "1e2000" is returned as it is.
    constexpr int longestExponent = 1000;
    const std::string_view text = Text;
    const size_t signs = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
    const size_t mark = text.find_first_of("eE");
    if (mark == std::string_view::npos)
        return Text;
    int exponent = 0;
    // from_chars accepts a "-" but no "+", so a plus is skipped first.
    const auto exponentText = text.substr(mark + 1 + (text.substr(mark + 1).starts_with('+') ? 1 : 0));
    if (const auto [end, error] = std::from_chars(exponentText.begin(), exponentText.end(), exponent);
        error != std::errc() || end != exponentText.end() || std::abs(exponent) > longestExponent)
        return Text;
    const auto mantissa = text.substr(signs, mark - signs);
    const size_t point = mantissa.find('.');
    std::string digits(mantissa.substr(0, point));
    if (point != std::string_view::npos)
        digits += mantissa.substr(point + 1);
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return Text;
    // Where the point stands among the digits, counted from their start.
    auto places = static_cast<long>(point == std::string_view::npos ? mantissa.size() : point) + exponent;
    if (places <= 0) {
        // For "2.5e-3" the point stands at 1 - 3 = -2, so three zeros go in front: "00025", and
        // the point after the first digit gives "0.0025".
        digits.insert(0, static_cast<size_t>(1 - places), '0');
        places = 1;
    } else if (places > std::ssize(digits)) {
        // For "-1.25e3" the point stands at 4 of 3 digits, so one zero is added and the result is
        // "-1250".
        digits.append(static_cast<size_t>(places) - digits.size(), '0');
    }
    if (places < std::ssize(digits))
        digits.insert(static_cast<size_t>(places), 1, '.');
    // The zeros that led the mantissa ("0.5e1") lead no digit of the number.
    const auto leading = std::min(digits.find_first_not_of('0'), digits.find_first_of('.', 1) - 1);
    // One digit is kept before the point and at least one in all: "00.5" becomes "0.5", and
    // "000000" from "0e5" becomes "0".
    digits.erase(0, std::min(leading, digits.size() - 1));
    return (text.starts_with('-') ? "-" : "") + digits;
}

std::string ValueText(const TDbValue& AValue)
{
    return std::visit(TValueWriter(), AValue);
}

TDbValue ParseValue(TFieldType AType, std::string_view AText)
{
    auto value = TryParseValue(AType, AText);
    return value ? std::move(*value) : std::string(AText);
}

void TConnectionParams::Set(const std::string& AName, const std::string& AValue)
{
    // Erasing first means that an empty value removes the parameter, and Get then gives its
    // default.
    FItems.erase(AName);
    if (!AValue.empty())
        FItems[AName] = AValue;
}

std::string TConnectionParams::Get(std::string_view AName, std::string_view ADefault) const
{
    const auto found = FItems.find(AName);
    return found == FItems.end() ? std::string(ADefault) : found->second;
}

std::string TConnectionParams::Take(std::string_view AName, std::string_view ADefault)
{
    // The value is copied before the entry goes. A second Take of the same name gives the default,
    // so what remains is what nobody has taken.
    auto value = Get(AName, ADefault);
    FItems.erase(std::string(AName));
    return value;
}

} // namespace Kelm
