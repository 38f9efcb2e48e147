// What goes into a statement and what comes out of it. Value types.
#pragma once

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"

#include <functional>
#include <map>
#include <variant>

namespace Kelm {

/// Carries the engine's own message.
struct EDatabaseError : Exception
{
    using Exception::Exception;
};

enum TFieldType {
    ftWideString,
    ftSmallint,
    ftInteger,
    ftLongWord,
    ftLargeint,
    ftBoolean,
    ftFloat,
    ftFMTBcd,
    ftDate,
    ftTime,
    ftDateTime,
    ftBlob
};

/// The enumerator's own name.
std::string_view FieldTypeName(TFieldType AType);

struct TField
{
    /// Unique within its result, ignoring case: a repeated name gets "_1", "_2" and so on.
    std::string Name;
    TFieldType Type = ftWideString;
};

using TFields = std::vector<TField>;

struct TDbBytes
{
    std::string Bytes;
};

struct TDbMoment
{
    /// ftDate, ftTime or ftDateTime.
    TFieldType Type;
    TDateTime Time;
    /// The digits of the second's fraction as the engine sent them, which may be finer than a millisecond.
    std::string Fraction{};
    /// From UTC, for a value that names its zone.
    std::optional<std::chrono::minutes> Offset{};
};

/// A value has its field's type where it can. It is text where that would lose it: an endless date, a duration of
/// 100 hours, "NaN", or a word in one of SQLite's number columns. A decimal (ftFMTBcd) is the text of its digits as
/// the engine sent them, "12.50" as well; a double would round a wider one. `uint64_t` holds only what `int64_t`
/// cannot.
using TDbValue = std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, TDbBytes, TDbMoment>;
using TDbRow = std::vector<TDbValue>;

/// Empty for NULL. A moment is written as in ISO 8601: with its milliseconds unless they are 0, finer digits as sent,
/// and its offset, "Z" for UTC.
std::string ValueText(const TDbValue& AValue);
/// Reads the text in which an engine has sent a value of that type.
TDbValue ParseValue(TFieldType AType, std::string_view AText);

/// A number as the caller wrote it, for an engine that reads it as a decimal: a double would alter 0.1, and any
/// number of more than 15 digits.
struct TDbDecimal
{
    std::string Text;

    /// The same number without an exponent: "1.5e3" as "1500", "-2E-2" as "-0.02". The text as it is where it is no
    /// number or its exponent is too large to write out.
    std::string Plain() const;
};

using TDbParam = std::variant<std::monostate, bool, int64_t, double, std::string, TDbDecimal>;
/// The values of a statement's `:name` markers. A value without a marker is ignored.
using TDbParams = std::map<std::string, TDbParam, TTextLess>;

/// How to reach a database; docs/databases.md lists the names.
class TConnectionParams
{
public:
    /// An empty value removes the name.
    void Set(const std::string& AName, const std::string& AValue);
    std::string Get(std::string_view AName, std::string_view ADefault = {}) const;
    /// Removes the name and returns its value.
    std::string Take(std::string_view AName, std::string_view ADefault = {});
    const auto& Items() const { return FItems; }

private:
    std::map<std::string, std::string, TTextLess> FItems;
};

} // namespace Kelm
