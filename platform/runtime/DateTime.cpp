/*
 * Converts between time points, calendar fields and text, and reads the clocks. Local time and UTC
 * share one routine for each direction, which takes the C library's conversion as a parameter. Now
 * and NowUtc go through CurrentTime, so a TFakeClock governs them too; its state is global to the
 * process. Parsing goes through TIsoReader, which works from left to right and gives up at the
 * first mismatch.
 */
#include "platform/runtime/DateTime.h"

#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <atomic>
#include <ctime>

namespace Kelm {

using namespace std::chrono;

namespace {

constinit std::atomic<bool> ClockIsFake = false;
constinit std::atomic<TTimePoint> FakeTime{TTimePoint()};
/// It outlasts the fake clock, because ticks never run backwards.
constinit std::atomic<uint64_t> SkippedTicks = 0;

TDateTime ToCalendar(TTimePoint ATime, std::tm* (*AConvert)(const std::time_t*, std::tm*))
{
    // Rounding down keeps the milliseconds positive before 1970: 1 ms before the epoch is second
    // -1 plus 999 ms.
    const auto whole = floor<seconds>(ATime);
    const std::time_t count = whole.time_since_epoch().count();
    std::tm parts{};
    AConvert(&count, &parts);
    const auto millisecond = static_cast<int>(floor<milliseconds>(ATime - whole).count());
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
            parts.tm_min,         parts.tm_sec,     millisecond};
}

TTimePoint FromCalendar(const TDateTime& ATime, std::time_t (*AConvert)(std::tm*))
{
    // Months count from 0 and years from 1900, so March 2024 goes in as 2 and 124.
    std::tm parts{ATime.Second, ATime.Minute, ATime.Hour, ATime.Day, ATime.Month - 1, ATime.Year - 1900};
    // Lets mktime find out whether summer time applies; 0 would read summer times as standard
    // time.
    parts.tm_isdst = -1;
    // A time point spans the years 1678 to 2262; stored files may name others.
    constexpr std::time_t Limit = floor<seconds>(TTimePoint::duration::max()).count() - 1;
    // Clamping comes before the conversion, whose finer unit would overflow. The second taken off
    // Limit leaves room for the milliseconds.
    return system_clock::from_time_t(std::clamp(AConvert(&parts), -Limit, Limit)) + milliseconds(ATime.Millisecond);
}

std::optional<int> FieldOf(char ALetter, size_t ACount, const TDateTime& ATime)
{
    const int values[] = {ACount > 2 ? ATime.Year : ATime.Year % 100,
                          ATime.Month,
                          ATime.Day,
                          ATime.Hour,
                          ATime.Minute,
                          ATime.Second,
                          ATime.Millisecond};
    // The position of the letter is the index into values, so both must keep the same order.
    // Minutes are n because m is the month.
    const size_t index = std::string_view("ymdhnsz").find(ALetter);
    return index == std::string_view::npos ? std::nullopt : std::optional(values[index]);
}

// Each step takes characters off the front of FRest and fills FResult. A reader serves for one
// Read, since the fraction is added to what Millisecond holds.
class TIsoReader
{
public:
    explicit TIsoReader(std::string_view AText) : FRest(AText) {}

    std::optional<TIsoDateTime> Read()
    {
        auto& time = FResult.Time;
        const bool date =
            Digits(4, time.Year) && Skip("-") && Digits(2, time.Month) && Skip("-") && Digits(2, time.Day);
        // A date may stand alone, but after a T or a blank the time must follow. Digits checks no
        // ranges, so IsValid has to turn away a 30 February or an hour of 24.
        if (!date || (Skip("T ") && !(ReadTime() && ReadZone())) || !FRest.empty() || !time.IsValid())
            return std::nullopt;
        return FResult;
    }

private:
    bool ReadTime()
    {
        auto& time = FResult.Time;
        if (!(Digits(2, time.Hour) && Skip(":") && Digits(2, time.Minute)))
            return false;
        return !Skip(":") || (Digits(2, time.Second) && (!Skip(".") || ReadFraction()));
    }

    bool ReadFraction()
    {
        // ".25" gives 2 * 100 + 5 * 10 = 250. From the fourth digit on the weight is 0, so further
        // digits are accepted but cut off, not rounded.
        int weight = 100;
        for (int digit = 0; Digits(1, digit); weight /= 10)
            FResult.Time.Millisecond += digit * weight;
        // The weight is still 100 if no digit followed the point.
        return weight < 100;
    }

    bool ReadZone()
    {
        const int sign = FRest.starts_with('-') ? -1 : 1;
        int hour = 0;
        int minute = 0;
        // Without a zone Offset stays unset, whereas "Z" sets it to 0.
        if (FRest.empty())
            return true;
        if (!Skip("Z")) {
            if (!Skip("+-") || !Digits(2, hour))
                return false;
            // Accepts "+05", "+0530" and "+05:30", but not "+05:", because a colon demands
            // minutes.
            if ((Skip(":") || !FRest.empty()) && !Digits(2, minute))
                return false;
        }
        // The sign covers the minutes too: "-03:30" is -(3 * 60 + 30) = -210.
        FResult.Offset = minutes(sign * (hour * 60 + minute));
        return hour < 24 && minute < 60;
    }

    bool Skip(std::string_view AAnyOf)
    {
        if (FRest.empty() || !Contains(AAnyOf, FRest.substr(0, 1)))
            return false;
        FRest.remove_prefix(1);
        return true;
    }

    // Takes exactly ACount digits or, on failure, nothing, and then leaves AValue as it was.
    bool Digits(size_t ACount, int& AValue)
    {
        const auto digits = FRest.substr(0, ACount);
        if (digits.size() < ACount || !std::ranges::all_of(digits, IsAsciiDigit))
            return false;
        AValue = StrToIntDef(digits, 0);
        FRest.remove_prefix(ACount);
        return true;
    }

    std::string_view FRest;
    TIsoDateTime FResult;
};

} // namespace

bool TDateTime::IsValid() const
{
    const auto within = [](int AValue, int ALowest, int AHighest) { return AValue >= ALowest && AValue <= AHighest; };
    // ok() knows the length of months: 29 February passes in 2024 but not in 2023. The plain
    // ranges come first because chrono's month and day cannot hold arbitrary integers.
    return within(Year, 1, 9999) && within(Month, 1, 12) && within(Day, 1, 31) && (year(Year) / Month / Day).ok() &&
           within(Hour, 0, 23) && within(Minute, 0, 59) && within(Second, 0, 59) && within(Millisecond, 0, 999);
}

TTimePoint CurrentTime()
{
    return ClockIsFake ? FakeTime.load() : system_clock::now();
}

TDateTime Now()
{
    return ToLocal(CurrentTime());
}

TDateTime NowUtc()
{
    return ToUtc(CurrentTime());
}

uint64_t TickCount()
{
    // Real time keeps flowing in here under a fake clock; Advance only adds to it.
    return floor<milliseconds>(steady_clock::now().time_since_epoch()).count() + SkippedTicks;
}

TDateTime ToLocal(TTimePoint ATime)
{
    return ToCalendar(ATime, localtime_r);
}

TDateTime ToUtc(TTimePoint ATime)
{
    return ToCalendar(ATime, gmtime_r);
}

TTimePoint FromLocal(const TDateTime& ALocal)
{
    return FromCalendar(ALocal, std::mktime);
}

TTimePoint FromUtc(const TDateTime& AUtc)
{
    return FromCalendar(AUtc, timegm);
}

std::string FormatDateTime(std::string_view APattern, const TDateTime& ATime)
{
    std::string result;
    for (size_t start = 0, end; start < APattern.size(); start = end) {
        const char letter = APattern[start];
        if (letter == '"' || letter == '\'') {
            // A quote left open runs to the end of the pattern. The increment of end steps over
            // the closing quote after the length is taken.
            end = std::min(APattern.find(letter, start + 1), APattern.size());
            result += APattern.substr(start + 1, end++ - start - 1);
            continue;
        }
        // A run of one letter is one field: "yyyy" has count 4 and "yy" count 2.
        end = std::min(APattern.find_first_not_of(letter, start), APattern.size());
        const size_t count = end - start;
        const auto field = FieldOf(letter, count, ATime);
        result += field ? PadLeft(std::to_string(*field), count, '0') : std::string(count, letter);
    }
    return result;
}

std::optional<TIsoDateTime> ParseIso8601(std::string_view AText)
{
    return TIsoReader(AText).Read();
}

TFakeClock::TFakeClock(TTimePoint AStart)
{
    // Set before the flag, so that whoever sees the fake clock also sees its time.
    FakeTime = AStart;
    ClockIsFake = true;
}

TFakeClock::~TFakeClock()
{
    // One fake clock at a time: the first to be destroyed brings the real time back for the whole
    // process.
    ClockIsFake = false;
}

void TFakeClock::Advance(milliseconds ASpan)
{
    // ASpan must not be negative, or the ticks would run backwards.
    FakeTime = FakeTime.load() + ASpan;
    SkippedTicks += ASpan.count();
}

} // namespace Kelm
