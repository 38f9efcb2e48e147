// Formatting with patterns known only at run time, as translated texts are. Any thread.
//
// A specifier is %[index:][-][width][.precision]type. The types are s, d, u, x (upper-case digits), f, g and
// n (with thousands separators); the precision of an integer pads it with zeros; "%%" is a percent sign. Numbers are
// written as in English unless a number format says otherwise, which only texts for people should ask for.
//
// A pattern written in the code is checked against the kinds of its arguments when it is compiled: text takes only s,
// a whole number any type, a decimal number s, f, g and n, and every placeholder needs its argument. A pattern that
// exists only at run time, such as a translated text, is passed as `RuntimePattern` and checked as it is filled.
#pragma once

#include "platform/runtime/Text.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Kelm {

struct TFormatArg
{
    TFormatArg(std::string_view AText) : Value(AText) {}
    TFormatArg(const std::string& AText) : Value(std::string_view(AText)) {}
    TFormatArg(const char* AText) : Value(std::string_view(AText)) {}
    TFormatArg(const char& AChar) : Value(std::string_view(&AChar, 1)) {}
    TFormatArg(double ANumber) : Value(ANumber) {}
    TFormatArg(std::signed_integral auto ANumber) : Value(static_cast<int64_t>(ANumber)) {}
    TFormatArg(std::unsigned_integral auto ANumber) : Value(static_cast<uint64_t>(ANumber)) {}

    std::variant<std::string_view, int64_t, uint64_t, double> Value;
};

/// The separators of f, g and n.
struct TNumberFormat
{
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
};

inline constexpr TNumberFormat EnglishNumbers{};
inline constexpr TNumberFormat GermanNumbers{',', '.'};

namespace FormatDetail {

struct TSpecifier
{
    std::optional<size_t> Index;
    bool AlignLeft = false;
    size_t Width = 0;
    std::optional<size_t> Precision;
    /// Lower-case; 0 at the end of the pattern.
    char Type = 0;
};

constexpr bool Skip(std::string_view& ARest, char AChar)
{
    if (!ARest.starts_with(AChar))
        return false;
    ARest.remove_prefix(1);
    return true;
}

constexpr std::optional<size_t> ReadNumber(std::string_view& ARest)
{
    constexpr int MostDigits = 4;
    std::optional<size_t> number;
    for (int i = 0; i < MostDigits && !ARest.empty() && IsAsciiDigit(ARest.front()); ++i, ARest.remove_prefix(1))
        number = number.value_or(0) * 10 + size_t(ARest.front() - '0');
    return number;
}

/// Reads what follows a "%" that does not begin "%%".
constexpr TSpecifier ReadSpecifier(std::string_view& ARest)
{
    TSpecifier specifier;
    auto afterIndex = ARest;
    if (const auto index = ReadNumber(afterIndex); Skip(afterIndex, ':')) {
        specifier.Index = index.value_or(0);
        ARest = afterIndex;
    }
    specifier.AlignLeft = Skip(ARest, '-');
    specifier.Width = ReadNumber(ARest).value_or(0);
    if (Skip(ARest, '.'))
        specifier.Precision = ReadNumber(ARest).value_or(0);
    if (!ARest.empty()) {
        specifier.Type = LowerCase(ARest.front());
        ARest.remove_prefix(1);
    }
    return specifier;
}

/// The placeholders of a pattern in their order, with the index of the argument that each one takes.
struct TPlaceholder
{
    size_t Index;
    char Type;

    constexpr auto operator<=>(const TPlaceholder&) const = default;
};

constexpr std::vector<TPlaceholder> PlaceholdersOf(std::string_view APattern)
{
    std::vector<TPlaceholder> placeholders;
    size_t next = 0;
    for (size_t percent; (percent = APattern.find('%')) != APattern.npos;) {
        APattern.remove_prefix(percent + 1);
        if (Skip(APattern, '%'))
            continue;
        const auto specifier = ReadSpecifier(APattern);
        next = specifier.Index.value_or(next);
        placeholders.push_back({next++, specifier.Type});
    }
    return placeholders;
}

enum class TArgKind { akText, akWhole, akDecimal };

template <typename T>
constexpr TArgKind KindOf()
{
    using TValue = std::remove_cvref_t<T>;
    if constexpr (std::is_floating_point_v<TValue>)
        return TArgKind::akDecimal;
    else if constexpr (std::is_integral_v<TValue> && !std::is_same_v<TValue, char>)
        return TArgKind::akWhole;
    else
        return TArgKind::akText;
}

/// As FormatList renders them.
constexpr bool Takes(char AType, TArgKind AKind)
{
    switch (AKind) {
    case TArgKind::akText:
        return AType == 's';
    case TArgKind::akWhole:
        return AType != 0 && std::string_view("sduxfgn").find(AType) != std::string_view::npos;
    case TArgKind::akDecimal:
        return AType != 0 && std::string_view("sfgn").find(AType) != std::string_view::npos;
    }
    return false;
}

/// Not constexpr, so that a call in a constant evaluation stops the compilation, with this name in the message.
void PatternDoesNotFitItsArguments();

constexpr bool PatternFits(std::string_view APattern, std::initializer_list<TArgKind> AKinds)
{
    return std::ranges::all_of(PlaceholdersOf(APattern), [&](const TPlaceholder& APlaceholder) {
        return APlaceholder.Index < AKinds.size() && Takes(APlaceholder.Type, AKinds.begin()[APlaceholder.Index]);
    });
}

constexpr void CheckPattern(std::string_view APattern, std::initializer_list<TArgKind> AKinds)
{
    if (!PatternFits(APattern, AKinds))
        PatternDoesNotFitItsArguments();
}

} // namespace FormatDetail

/// A pattern that exists only at run time, such as a translated text; it is checked as it is filled.
struct TRuntimePattern
{
    std::string_view Text;
};

constexpr TRuntimePattern RuntimePattern(std::string_view APattern)
{
    return {APattern};
}

/// A pattern for arguments of these types: see the top of this file.
template <typename... TArguments>
class TFormatPattern
{
public:
    template <typename TText>
    requires std::convertible_to<const TText&, std::string_view>
    consteval TFormatPattern(const TText& APattern) : FText(APattern)
    {
        FormatDetail::CheckPattern(FText, {FormatDetail::KindOf<TArguments>()...});
    }
    /// A wording of a table, whose English is the pattern.
    template <typename TWording>
    requires std::convertible_to<decltype(TWording::English), std::string_view>
    consteval TFormatPattern(const TWording& AWording) : TFormatPattern(std::string_view(AWording.English)) {}
    constexpr TFormatPattern(TRuntimePattern APattern) : FText(APattern.Text) {}

    constexpr std::string_view Text() const { return FText; }

private:
    std::string_view FText;
};

/// The pattern of a call, whose types follow from its arguments.
template <typename... TArguments>
using TPatternFor = TFormatPattern<std::type_identity_t<TArguments>...>;

/// Throws `EConvertError` for a malformed pattern, a missing argument, or text given to a numeric specifier that holds
/// no number as English writes it: a value read back from a sentence (see ReadFormatted) is text.
std::string FormatList(std::string_view APattern, std::span<const TFormatArg> AArguments,
                       const TNumberFormat& ANumbers = EnglishNumbers);
inline std::string FormatList(std::string_view APattern, std::initializer_list<TFormatArg> AArguments,
                              const TNumberFormat& ANumbers = EnglishNumbers)
{
    return FormatList(APattern, std::span(AArguments.begin(), AArguments.size()), ANumbers);
}

template <typename... TArguments>
std::string Format(TPatternFor<TArguments...> APattern, const TArguments&... AArguments)
{
    return FormatList(APattern.Text(), {TFormatArg(AArguments)...});
}

template <typename... TArguments>
std::string FormatIn(const TNumberFormat& ANumbers, TPatternFor<TArguments...> APattern,
                     const TArguments&... AArguments)
{
    return FormatList(APattern.Text(), {TFormatArg(AArguments)...}, ANumbers);
}

/// Whether two patterns take the same arguments in the same way, as a translation must.
bool SamePlaceholders(std::string_view AOne, std::string_view AOther);

/// The values that a text made from APattern was given, in the order of the placeholders' indexes; nothing when the
/// text does not follow the pattern, also when a numeric placeholder's value holds no number. Each value runs up to the
/// first place where the text after its placeholder follows, so two placeholders need text between them; the last
/// value runs up to the text that ends the pattern, and may hold that text itself. Widths and precisions are not
/// read back.
std::optional<std::vector<std::string>> ReadFormatted(std::string_view APattern, std::string_view AText);

} // namespace Kelm
