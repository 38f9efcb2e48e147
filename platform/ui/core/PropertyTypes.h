// Published types that Pascal tells apart and C++ stores alike: the Boolean sizes and the dates and times, which are
// Doubles. A property of such a type keeps the Pascal type's name, so a form designer writes the right declaration
// and a tool can tell a date from a number. Any thread.
#pragma once

#include <compare>

namespace Kelm {

/// The storage of TStorage under the published type name AName.
template <class TStorage, const char* AName>
struct TPublishedAlias
{
    using TStorageType = TStorage;
    static constexpr const char* TypeName = AName;

    TStorage Value{};

    auto operator<=>(const TPublishedAlias&) const = default;
};

namespace Published {
inline constexpr char ByteBoolName[] = "ByteBool";
inline constexpr char WordBoolName[] = "WordBool";
inline constexpr char LongBoolName[] = "LongBool";
inline constexpr char DateName[] = "TDate";
inline constexpr char TimeName[] = "TTime";
inline constexpr char DateTimeName[] = "TDateTime";
} // namespace Published

using TByteBool = TPublishedAlias<bool, Published::ByteBoolName>;
using TWordBool = TPublishedAlias<bool, Published::WordBoolName>;
using TLongBool = TPublishedAlias<bool, Published::LongBoolName>;
/// Days since 30 December 1899; a date has no fraction, a time no whole days.
using TDateValue = TPublishedAlias<double, Published::DateName>;
using TTimeValue = TPublishedAlias<double, Published::TimeName>;
using TDateTimeValue = TPublishedAlias<double, Published::DateTimeName>;

} // namespace Kelm
