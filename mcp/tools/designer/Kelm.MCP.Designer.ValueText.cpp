/*
 * Converts property values between doubles and text: dates and times as ISO 8601, plain numbers
 * through the runtime's float routines. DateTimeKindOf derives a kind from the property's type,
 * and the kind decides which forms are written and accepted. A date value holds the days since the
 * epoch in its whole part and the time of day in its fraction, which takes the sign of the day but
 * still counts forward from midnight. Text that does not fit the date patterns gives nullopt.
 */
#include "mcp/tools/designer/Kelm.MCP.Designer.ValueText.h"

#include "platform/runtime/Regex.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassInfo.h"

#include <chrono>
#include <cmath>
#include <fmt/format.h>

namespace Kelm::Mcp {
namespace {

constexpr double MillisecondsPerDay = 86'400'000.0;

using namespace std::chrono;

/// Pascal's dates count the days from this one.
constexpr sys_days PascalEpoch = 1899y / December / 30;

// 1899-12-30 gives 0, 1900-01-01 gives 2 and 1899-12-29 gives -1.
std::int64_t DaysFromCivil(const year_month_day& ADate)
{
    return (sys_days(ADate) - PascalEpoch).count();
}

year_month_day CivilFromDays(std::int64_t ADays)
{
    return PascalEpoch + days(ADays);
}

/// A day of the calendar, in the years that Pascal's dates cover.
bool IsRealDay(const year_month_day& ADate)
{
    return ADate.ok() && ADate.year() >= year(1) && ADate.year() <= year(9999);
}

int GroupNumber(const TMatch& AMatch, std::size_t AIndex)
{
    // A group that took no part in the match counts as 0, so "14:30" has 0 seconds. The patterns
    // allow at most four digits here, which std::stoi can hold.
    const auto group = AIndex < AMatch.Groups.size() ? AMatch.Groups[AIndex] : std::string_view();
    return group.data() && !group.empty() ? std::stoi(std::string(group)) : 0;
}

/// "5" is 500 ms, "25" 250 ms.
int Milliseconds(const TMatch& AMatch, std::size_t AIndex)
{
    const auto group = AIndex < AMatch.Groups.size() ? AMatch.Groups[AIndex] : std::string_view();
    return group.data() && !group.empty() ? std::stoi((std::string(group) + "00").substr(0, 3)) : 0;
}

std::optional<double> TimeOfDay(int AHour, int AMinute, int ASecond, int AMillisecond)
{
    // Upper bounds are enough, as the patterns admit no sign; 24:00 is refused. 14:30 is
    // 52,200,000 of the day's 86,400,000 ms, about 0.6042.
    if (AHour > 23 || AMinute > 59 || ASecond > 59)
        return std::nullopt;
    return ((AHour * 60.0 + AMinute) * 60.0 + ASecond) * 1000.0 / MillisecondsPerDay +
           AMillisecond / MillisecondsPerDay;
}

} // namespace

TDateKind DateTimeKindOf(const TTypeInfo* AType)
{
    if (!AType || AType->Kind != tkFloat)
        return TDateKind::dkNone;
    // All three are floats to the type system, so only the name tells them from a plain number; a
    // float type of another name gets dkNone.
    if (SameText(AType->Name, "TDate"))
        return TDateKind::dkDate;
    if (SameText(AType->Name, "TTime"))
        return TDateKind::dkTime;
    if (SameText(AType->Name, "TDateTime"))
        return TDateKind::dkDateTime;
    return TDateKind::dkNone;
}

std::string DateTimeToIsoText(TDateKind AKind, double AValue)
{
    // Cutting toward zero and dropping the sign splits -1.25 into day -1 and 21,600,000 ms, which
    // is 1899-12-29T06:00:00.
    const double whole = std::trunc(AValue);
    auto milliseconds = static_cast<std::int64_t>(std::llround(std::fabs(AValue - whole) * MillisecondsPerDay));
    auto days = static_cast<std::int64_t>(whole);
    if (milliseconds >= static_cast<std::int64_t>(MillisecondsPerDay)) {
        milliseconds -= static_cast<std::int64_t>(MillisecondsPerDay);
        days += AValue < 0 ? -1 : 1;
    }
    const bool hasDate = days != 0;
    const bool hasTime = milliseconds != 0;
    // Before the epoch the fraction still counts forward from midnight.
    const auto civil = CivilFromDays(days);
    const auto date =
        fmt::format("{:04}-{:02}-{:02}", int(civil.year()), unsigned(civil.month()), unsigned(civil.day()));
    auto time = fmt::format("{:02}:{:02}:{:02}", milliseconds / 3'600'000, milliseconds / 60'000 % 60,
                            milliseconds / 1000 % 60);
    if (milliseconds % 1000 != 0)
        time += fmt::format(".{:03}", milliseconds % 1000);
    // The short forms serve only where they lose nothing: a TTime of 1.5 has a day as well and is
    // written as 1899-12-31T12:00:00.
    if (AKind == TDateKind::dkDate && !hasTime)
        return date;
    if (AKind == TDateKind::dkTime && !hasDate)
        return time;
    return date + "T" + time;
}

std::optional<double> TryIsoTextToDateTime(TDateKind AKind, std::string_view AText)
{
    static const TRegex full(R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?$)");
    static const TRegex timeOnly(R"(^(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?$)");
    const auto text = Trim(AText);
    // Tried for every kind, so that a TDate with a time, or a TTime with a day, reads back from
    // the long form.
    if (const auto match = full.Match(text)) {
        const year_month_day date{year(GroupNumber(*match, 1)), month(unsigned(GroupNumber(*match, 2))),
                                  day(unsigned(GroupNumber(*match, 3)))};
        const auto time =
            TimeOfDay(GroupNumber(*match, 4), GroupNumber(*match, 5), GroupNumber(*match, 6), Milliseconds(*match, 7));
        // 2026-02-30 and the year 0000 match the pattern but are refused here.
        if (!IsRealDay(date) || !time)
            return std::nullopt;
        const auto days = static_cast<double>(DaysFromCivil(date));
        // The fraction takes the sign of the day: 06:00 on day -1 is -1.25, not -0.75.
        return days >= 0 ? days + *time : days - *time;
    }
    if (AKind != TDateKind::dkTime)
        return std::nullopt;
    if (const auto match = timeOnly.Match(text))
        return TimeOfDay(GroupNumber(*match, 1), GroupNumber(*match, 2), GroupNumber(*match, 3),
                         Milliseconds(*match, 4));
    return std::nullopt;
}

std::string IsoFormatHint(TDateKind AKind)
{
    switch (AKind) {
    case TDateKind::dkDate:
        return "ISO 8601 date, e.g. 2026-12-07";
    case TDateKind::dkTime:
        return "ISO 8601 time, e.g. 14:30:00";
    default:
        return "ISO 8601 date and time, e.g. 2026-12-07T14:30:00";
    }
}

std::optional<double> TryTextToFloatInvariant(std::string_view AText)
{
    auto text = Trim(AText);
    // A lone comma is taken as the decimal separator, so "3,5" reads as 3.5. With a point in the
    // text, or with several commas, nothing is replaced and TryStrToFloat decides.
    if (text.find('.') == text.npos && std::ranges::count(text, ',') == 1)
        text[text.find(',')] = '.';
    return TryStrToFloat(text);
}

std::string FloatToTextInvariant(double AValue)
{
    return FloatToStr(AValue);
}

} // namespace Kelm::Mcp
