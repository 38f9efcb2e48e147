// The text in which designer tools exchange dates, times and floats with an agent: ISO 8601 without a zone, and
// numbers with a decimal point whatever the IDE's language. What the property reader writes, the writer takes back.
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kelm {
struct TTypeInfo;
}

namespace Kelm::Mcp {

enum class TDateKind : std::uint8_t { dkNone, dkDate, dkTime, dkDateTime };

/// By the float type's name: TDate, TTime, TDateTime; dkNone for any other type, or none.
TDateKind DateTimeKindOf(const TTypeInfo* AType);
/// The date alone for a TDate without time, the time alone for a TTime without days, else both with "T";
/// milliseconds only when there are any.
std::string DateTimeToIsoText(TDateKind AKind, double AValue);
/// A date, optionally with "T" or a blank and a time; for a TTime also a time alone. Nothing when the text does not
/// match or names no real day or time.
std::optional<double> TryIsoTextToDateTime(TDateKind AKind, std::string_view AText);
/// The expected form, for messages.
std::string IsoFormatHint(TDateKind AKind);
/// A decimal point; one comma without any point counts as one.
std::optional<double> TryTextToFloatInvariant(std::string_view AText);
/// 15 significant digits with a point: 1.5, 0.1.
std::string FloatToTextInvariant(double AValue);

} // namespace Kelm::Mcp
