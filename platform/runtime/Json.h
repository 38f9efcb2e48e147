// The one JSON tree of the suite. Stored files and tool answers depend on member order, repeated names and
// numbers as they were written, so it keeps all three. A value type: copies are deep, and threads may share a
// tree that nobody changes.
//
//     auto answer = TJson::Object({{"name", name}, {"count", 3}});
//     answer.Add("files", TJson::ArrayOf(files));
//     for (const auto& item : document["components"].Items()) Use(item["name"].AsString());
#pragma once

#include "platform/runtime/Exceptions.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

struct EJSONException : Exception
{
    using Exception::Exception;
};

/// The message ends with the line and column.
struct EJSONParseException : EJSONException
{
    EJSONParseException(std::string_view AReason, size_t AOffset, size_t ALine, size_t AColumn);

    size_t Offset;
    size_t Line;
    size_t Column;
};

enum TJsonKind : uint8_t { jkNull, jkBool, jkNumber, jkString, jkArray, jkObject };

struct TJsonMember;

/// Receives a formatted document in consecutive blocks.
using TJsonBlockSink = std::function<void(std::string_view)>;

class TJson
{
public:
    /// Deeper documents are refused, so recursive walks over a parsed tree are safe.
    static constexpr int MaxDepth = 512;

    TJson() noexcept;
    TJson(std::nullptr_t) noexcept;
    template <std::same_as<bool> TBool>
    TJson(TBool AValue) : TJson(jkBool, AValue ? "true" : "false")
    {}
    template <std::integral TInteger>
    requires(!std::same_as<TInteger, bool>) TJson(TInteger AValue) : TJson(jkNumber, std::to_string(AValue)) {}
    /// Infinity and NaN become null.
    TJson(double AValue);
    TJson(std::string AValue) noexcept;
    TJson(std::string_view AValue);
    TJson(const char* AValue);

    TJson(const TJson& AOther);
    TJson(TJson&& AOther) noexcept;
    TJson& operator=(TJson AOther) noexcept;
    ~TJson();

    static TJson Object(std::initializer_list<TJsonMember> AMembers);
    static TJson Object();
    static TJson Array(std::initializer_list<TJson> AItems = {});
    /// An array of the range's elements, each passed through AConvert.
    template <typename TRange, typename TConvert = std::identity>
    static TJson ArrayOf(const TRange& ARange, TConvert AConvert = {})
    {
        TJson array = Array();
        for (const auto& element : ARange)
            array.Append(std::invoke(AConvert, element));
        return array;
    }
    /// A number that is written as given. Throws `EJSONException` if the text is not a JSON number.
    static TJson Number(std::string_view AText);

    /// Strict, but for raw control characters in strings, which stored files hold. The text is UTF-8 without a
    /// byte-order mark. Throws `EJSONParseException`.
    static TJson Parse(std::string_view AText);
    /// `Parse`, refusing a text of more than AMostValues values (members and items count, each nesting level too):
    /// each takes about a hundred bytes once read, so a text of a few bytes a value grows twentyfold.
    static TJson Parse(std::string_view AText, size_t AMostValues);
    static std::optional<TJson> TryParse(std::string_view AText);
    /// Where the text's strings hold an escaped surrogate without its partner, which `Parse` turns into U+FFFD: one
    /// path for each such string or member name, such as `params.arguments.content` or `[2].items[0]` (a name that is
    /// no plain word in brackets, as a JSON string). Empty for most texts at the cost of a search. Throws
    /// `EJSONParseException` as `Parse` does.
    static std::vector<std::string> LoneSurrogatePaths(std::string_view AText);

    /// The compact form. Both forms write non-ASCII characters as they are and ill-formed bytes as U+FFFD.
    std::string ToString() const;
    /// The form of stored files: CR LF, one member or item a line, two lines for an empty object or array.
    std::string Format(int AIndent = 2) const;
    /// The bytes of Format, handed over in blocks of a few hundred kilobytes, so that a large document need not be
    /// held as text too.
    void FormatTo(const TJsonBlockSink& ASink, int AIndent = 2) const;

    TJsonKind Kind() const { return FKind; }
    bool IsNull() const { return FKind == jkNull; }
    bool IsBool() const { return FKind == jkBool; }
    bool IsNumber() const { return FKind == jkNumber; }
    bool IsString() const { return FKind == jkString; }
    bool IsArray() const { return FKind == jkArray; }
    bool IsObject() const { return FKind == jkObject; }

    // Reading never throws: a value of another kind reads as empty, or as the default.

    const std::string& AsString() const;
    bool AsBool(bool ADefault = false) const;
    int AsInt(int ADefault = 0) const;
    int64_t AsInt64(int64_t ADefault = 0) const;
    /// The value of a whole number that fits, however it is written ("3", "3.0", "3e0").
    std::optional<int64_t> ToInt64() const;
    /// A string's value, a number as written, "true" or "false"; empty for null, arrays and objects.
    const std::string& Text() const { return FText; }

    /// The number of items or members.
    size_t Count() const;
    const std::vector<TJson>& Items() const;
    const std::vector<TJsonMember>& Members() const;

    /// The first member of that name, or none. Constant time in large objects.
    const TJson* Find(std::string_view AName) const;
    TJson* Find(std::string_view AName);
    /// As `Find`, ignoring the case of ASCII letters.
    const TJson* FindText(std::string_view AName) const;
    bool Has(std::string_view AName) const { return Find(AName) != nullptr; }
    /// The member or item; null if there is none, so that look-ups chain.
    const TJson& operator[](std::string_view AName) const;
    const TJson& operator[](size_t AIndex) const;

    // Changing a value of the wrong kind throws `EJSONException`. Adding or removing invalidates pointers to
    // this value's members or items, as in a vector.

    /// Appends a member, even if the name is taken.
    TJson& Add(std::string AName, TJson AValue);
    /// Changes the first member of that name where it stands, or appends one.
    TJson& Set(std::string_view AName, TJson AValue);
    /// Removes the members of that name and appends one: the member moves to the end.
    TJson& Replace(std::string_view AName, TJson AValue);
    /// Removes every member of that name; false if there was none.
    bool Remove(std::string_view AName);
    /// Lets AEdit reorder, rename or change the members.
    void EditMembers(const std::function<void(std::vector<TJsonMember>&)>& AEdit);

    TJson& Append(TJson AValue);
    std::vector<TJson>& EditItems();

    /// Same kind, same text, same members in the same order.
    bool operator==(const TJson& AOther) const;

private:
    friend class TJsonParser;
    struct TChildren;

    TJson(TJsonKind AKind, std::string AText) noexcept;
    TChildren& Children(TJsonKind ARequired);

    std::string FText;
    std::unique_ptr<TChildren> FChildren;
    TJsonKind FKind = jkNull;
};

struct TJsonMember
{
    std::string Name;
    TJson Value;

    bool operator==(const TJsonMember&) const = default;
};

/// The text as a JSON string, quotes included.
std::string QuoteJson(std::string_view AText);

/// Lets test failures show the JSON.
void PrintTo(const TJson& AValue, std::ostream* AStream);

} // namespace Kelm
