// Formatting with patterns known only at run time, as translated texts are. Any thread.
//
// A specifier is %[index:][-][width][.precision]type. The types are s, d, u, x (upper-case digits), f, g and
// n (with thousands separators); the precision of an integer pads it with zeros; "%%" is a percent sign. Numbers are
// written as in English unless a number format says otherwise, which only texts for people should ask for.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
std::string Format(std::string_view APattern, const TArguments&... AArguments)
{
    return FormatList(APattern, {TFormatArg(AArguments)...});
}

template <typename... TArguments>
std::string FormatIn(const TNumberFormat& ANumbers, std::string_view APattern, const TArguments&... AArguments)
{
    return FormatList(APattern, {TFormatArg(AArguments)...}, ANumbers);
}

/// The values that a text made from APattern was given, in the order of the placeholders' indexes; nothing when the
/// text does not follow the pattern, also when a numeric placeholder's value holds no number. Each value runs up to the
/// first place where the text after its placeholder follows, so two placeholders need text between them; the last
/// value runs up to the text that ends the pattern, and may hold that text itself. Widths and precisions are not
/// read back.
std::optional<std::vector<std::string>> ReadFormatted(std::string_view APattern, std::string_view AText);

} // namespace Kelm
