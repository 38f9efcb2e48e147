// Byte-wise text helpers. Case rules here touch ASCII letters only; Unicode.h has the full ones. Any thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

using TStringArray = std::vector<std::string>;

inline constexpr char CrLf[] = "\r\n";

constexpr bool IsAsciiDigit(char AChar)
{
    return AChar >= '0' && AChar <= '9';
}
constexpr bool IsAsciiUpper(char AChar)
{
    return AChar >= 'A' && AChar <= 'Z';
}
constexpr bool IsAsciiLower(char AChar)
{
    return AChar >= 'a' && AChar <= 'z';
}
constexpr bool IsAsciiLetter(char AChar)
{
    return IsAsciiUpper(AChar) || IsAsciiLower(AChar);
}
constexpr bool IsAsciiAlnum(char AChar)
{
    return IsAsciiLetter(AChar) || IsAsciiDigit(AChar);
}
/// Can be part of an identifier of the language: an ASCII letter or digit, "_", or a byte of a character beyond ASCII.
constexpr bool IsIdentifierByte(char AChar)
{
    return IsAsciiAlnum(AChar) || AChar == '_' || static_cast<unsigned char>(AChar) >= 0x80;
}
/// A space or a control character: what `Trim` removes.
constexpr bool IsBlank(char AChar)
{
    return static_cast<unsigned char>(AChar) <= ' ';
}
/// A space or a tab: a blank that is no line break.
constexpr bool IsInlineBlank(char AChar)
{
    return AChar == ' ' || AChar == '\t';
}
constexpr char LowerCase(char AChar)
{
    return IsAsciiUpper(AChar) ? static_cast<char>(AChar + 32) : AChar;
}
constexpr char UpperCase(char AChar)
{
    return IsAsciiLower(AChar) ? static_cast<char>(AChar - 32) : AChar;
}
/// The value of a hexadecimal digit, or -1.
constexpr int HexDigitValue(char AChar)
{
    const char lower = LowerCase(AChar);
    return IsAsciiDigit(lower) ? lower - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}
constexpr bool IsHexDigit(char AChar)
{
    return HexDigitValue(AChar) >= 0;
}

std::string LowerCase(std::string_view AText);
std::string UpperCase(std::string_view AText);

// The routines named ...Text ignore case.
bool SameText(std::string_view ALeft, std::string_view ARight);
/// Orders by upper-cased text; negative, zero or positive.
int CompareText(std::string_view ALeft, std::string_view ARight);
bool StartsWithText(std::string_view AText, std::string_view APrefix);
bool EndsWithText(std::string_view AText, std::string_view ASuffix);
/// The byte offset of the part, or `npos`.
size_t FindText(std::string_view AText, std::string_view APart, size_t AFrom = 0);
bool ContainsText(std::string_view AText, std::string_view APart);
bool MatchText(std::string_view AText, std::initializer_list<std::string_view> ACandidates);
std::optional<size_t> IndexOfText(const TStringArray& AList, std::string_view AText);

bool Contains(std::string_view AText, std::string_view APart);
/// Compares exactly, with a list of words or an array of them.
bool IsOneOf(std::string_view AText, std::span<const std::string_view> AWords);
inline bool IsOneOf(std::string_view AText, std::initializer_list<std::string_view> AWords)
{
    return IsOneOf(AText, std::span(AWords.begin(), AWords.size()));
}

/// The order of case-blind maps and sets.
struct TTextLess
{
    using is_transparent = void;
    bool operator()(std::string_view ALeft, std::string_view ARight) const { return CompareText(ALeft, ARight) < 0; }
};

/// Hash and equality of case-blind unordered maps and sets.
struct TTextHash
{
    using is_transparent = void;
    size_t operator()(std::string_view AText) const;
};

struct TTextEqual
{
    using is_transparent = void;
    bool operator()(std::string_view ALeft, std::string_view ARight) const { return SameText(ALeft, ARight); }
};

std::string Trim(std::string_view AText);
std::string TrimLeft(std::string_view AText);
std::string TrimRight(std::string_view AText);
/// `Trim` without the copy; the result points into the argument.
std::string_view TrimView(std::string_view AText);

std::string ReplaceAll(std::string_view AText, std::string_view AOld, std::string_view ANew);
std::string ReplaceAllText(std::string_view AText, std::string_view AOld, std::string_view ANew);
/// Each zero byte written as "\0", so that a message shows the whole text where a C string would end it.
std::string WithVisibleZeroBytes(std::string_view AText);

/// Every piece between the separators, empty ones included; none for an empty text.
TStringArray Split(std::string_view AText, char ASeparator);
/// The trimmed, non-empty pieces between any of the separator characters.
TStringArray SplitTrimmed(std::string_view AText, std::string_view ASeparators);
/// Splits at CR LF, LF or CR. A final line break makes no extra line.
TStringArray SplitLines(std::string_view AText);
/// `SplitLines` without the copies; the results point into the argument.
std::vector<std::string_view> SplitLineViews(std::string_view AText);
std::string Join(const TStringArray& AParts, std::string_view ASeparator);
/// The words of a line in lines of at most AColumns characters; a word longer than that has a line of its own.
TStringArray WrapAtWords(std::string_view ALine, size_t AColumns);
/// Each line with a CR LF behind it, as new Pascal sources are written.
std::string CrLfLines(std::initializer_list<std::string_view> ALines);
/// Writes every CR LF, LF and CR as the given line break.
std::string AdjustLineBreaks(std::string_view AText, std::string_view ALineBreak);

/// Pascal's integer syntax: leading spaces, a sign, then decimal digits or hexadecimal ones after "$" or "0x".
std::optional<int64_t> TryStrToInt64(std::string_view AText);
std::optional<int> TryStrToInt(std::string_view AText);
int StrToIntDef(std::string_view AText, int ADefault);
/// Plain decimal digits and nothing else (no blank, no sign), at most nine of them, so that every such text fits.
std::optional<int> TryDigitsToInt(std::string_view AText);
/// A finite number with "." as its decimal separator, whatever the locale.
std::optional<double> TryStrToFloat(std::string_view AText);
/// At most 15 significant digits, with "." as the decimal separator.
std::string FloatToStr(double AValue);

/// Negative, zero or positive. Parts split at "." compare as numbers when both are, else as text; a missing part
/// is "0", so 1.2 equals 1.2.0 and 1.10 comes after 1.9.
int CompareVersions(std::string_view ALeft, std::string_view ARight);

} // namespace Kelm
