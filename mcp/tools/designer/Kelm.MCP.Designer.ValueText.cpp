#include "mcp/tools/designer/Kelm.MCP.Designer.ValueText.h"

#include "platform/runtime/Regex.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassInfo.h"

#include <cmath>
#include <fmt/format.h>

namespace Kelm::Mcp {
namespace {

constexpr double MillisecondsPerDay = 86'400'000.0;

/// Days since 30 December 1899, the epoch of Pascal's dates.
std::int64_t DaysFromCivil(std::int64_t AYear, unsigned AMonth, unsigned ADay)
{
    AYear -= AMonth <= 2;
    const std::int64_t era = (AYear >= 0 ? AYear : AYear - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(AYear - era * 400);
    const unsigned dayOfYear = (153 * (AMonth > 2 ? AMonth - 3 : AMonth + 9) + 2) / 5 + ADay - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468 + 25569;
}

struct TCivil
{
    std::int64_t Year;
    unsigned Month;
    unsigned Day;
};

TCivil CivilFromDays(std::int64_t ADays)
{
    const std::int64_t z = ADays - 25569 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(z - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

bool IsRealDay(int AYear, int AMonth, int ADay)
{
    if (AYear < 1 || AYear > 9999 || AMonth < 1 || AMonth > 12 || ADay < 1)
        return false;
    const auto back = CivilFromDays(DaysFromCivil(AYear, static_cast<unsigned>(AMonth), static_cast<unsigned>(ADay)));
    return back.Day == static_cast<unsigned>(ADay) && back.Month == static_cast<unsigned>(AMonth);
}

int GroupNumber(const TMatch& AMatch, std::size_t AIndex)
{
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
    if (AHour > 23 || AMinute > 59 || ASecond > 59)
        return std::nullopt;
    return ((AHour * 60.0 + AMinute) * 60.0 + ASecond) * 1000.0 / MillisecondsPerDay +
           AMillisecond / MillisecondsPerDay;
}

std::string TrimControls(std::string_view AText)
{
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!AText.empty() && blank(AText.front()))
        AText.remove_prefix(1);
    while (!AText.empty() && blank(AText.back()))
        AText.remove_suffix(1);
    return std::string(AText);
}

} // namespace

TDateKind DateTimeKindOf(const TTypeInfo* AType)
{
    if (!AType || AType->Kind != tkFloat)
        return TDateKind::dkNone;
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
    const auto date = fmt::format("{:04}-{:02}-{:02}", civil.Year, civil.Month, civil.Day);
    auto time = fmt::format("{:02}:{:02}:{:02}", milliseconds / 3'600'000, milliseconds / 60'000 % 60,
                            milliseconds / 1000 % 60);
    if (milliseconds % 1000 != 0)
        time += fmt::format(".{:03}", milliseconds % 1000);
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
    const auto text = TrimControls(AText);
    if (const auto match = full.Match(text)) {
        const int year = GroupNumber(*match, 1), month = GroupNumber(*match, 2), day = GroupNumber(*match, 3);
        const auto time =
            TimeOfDay(GroupNumber(*match, 4), GroupNumber(*match, 5), GroupNumber(*match, 6), Milliseconds(*match, 7));
        if (!IsRealDay(year, month, day) || !time)
            return std::nullopt;
        const auto days =
            static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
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
    if (text.find('.') == text.npos && std::ranges::count(text, ',') == 1)
        text[text.find(',')] = '.';
    return TryStrToFloat(text);
}

std::string FloatToTextInvariant(double AValue)
{
    return FloatToStr(AValue);
}

} // namespace Kelm::Mcp
