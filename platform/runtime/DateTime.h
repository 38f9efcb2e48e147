// The clocks, calendar dates and their text forms. Any thread.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

using TTimePoint = std::chrono::system_clock::time_point;

/// A calendar date and wall-clock time, without a zone.
struct TDateTime
{
    int Year = 1970;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;

    bool IsValid() const;
    auto operator<=>(const TDateTime&) const = default;
};

TTimePoint CurrentTime();
TDateTime Now();
TDateTime NowUtc();
/// Milliseconds of a clock that never jumps.
uint64_t TickCount();

TDateTime ToLocal(TTimePoint ATime);
TDateTime ToUtc(TTimePoint ATime);
TTimePoint FromLocal(const TDateTime& ALocal);
TTimePoint FromUtc(const TDateTime& AUtc);

/// Replaces yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s and zzz. Other characters and quoted text are copied.
std::string FormatDateTime(std::string_view APattern, const TDateTime& ATime);

struct TIsoDateTime
{
    TDateTime Time;
    /// The offset from UTC, if the text names a zone.
    std::optional<std::chrono::minutes> Offset;
};

/// Reads yyyy-mm-dd, optionally followed by "T" or a space, hh:nn[:ss[.fraction]] and "Z" or an offset.
std::optional<TIsoDateTime> ParseIso8601(std::string_view AText);

/// For tests: while it exists, `CurrentTime` stands still and both clocks move on by `Advance`.
class TFakeClock
{
public:
    explicit TFakeClock(TTimePoint AStart);
    ~TFakeClock();
    TFakeClock(const TFakeClock&) = delete;
    TFakeClock& operator=(const TFakeClock&) = delete;

    void Advance(std::chrono::milliseconds ASpan);
};

} // namespace Kelm
