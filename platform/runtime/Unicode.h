// Code points, Unicode case, and UTF-16 positions within UTF-8 text. Users and stored files count in UTF-16
// units, so every visible length, column and cut goes through here. An ill-formed byte counts as one unit.
// Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

/// Reads the code point at the offset and moves past it; an ill-formed byte reads as U+FFFD.
char32_t NextCodePoint(std::string_view AText, size_t& AOffset);
void AppendUtf8(std::string& AText, char32_t ACodePoint);
/// The length of the well-formed sequence at the offset, or 0.
size_t Utf8SequenceLength(std::string_view AText, size_t AOffset);

bool IsUnicodeLetter(char32_t ACodePoint);
bool IsUnicodeLetterOrDigit(char32_t ACodePoint);
bool IsUnicodeSpace(char32_t ACodePoint);

/// Ill-formed bytes pass through unchanged.
std::string UnicodeLowerCase(std::string_view AText);
std::string UnicodeUpperCase(std::string_view AText);
bool UnicodeSameText(std::string_view ALeft, std::string_view ARight);
bool UnicodeContainsText(std::string_view AText, std::string_view APart);
int UnicodeCompareText(std::string_view ALeft, std::string_view ARight);

struct TTextMatch
{
    size_t Offset = 0;
    size_t Length = 0;
};
/// The first match at or behind the offset, ignoring case letter by letter. Its length in bytes may differ from the
/// part's, since the two cases of a letter need not be equally long in UTF-8.
std::optional<TTextMatch> UnicodeFindText(std::string_view AText, std::string_view APart, size_t AFrom = 0);

/// Orders by UTF-16 units; negative, zero or positive.
int CompareOrdinal(std::string_view ALeft, std::string_view ARight);

size_t Utf16Length(std::string_view AText);
/// The byte offset after that many units, at most the text's size. It never splits a surrogate pair.
size_t Utf16ToByteOffset(std::string_view AText, size_t AUnits);
std::string Utf16Left(std::string_view AText, size_t AUnits);
/// `Utf16Left`, followed by "..." when the text is longer.
std::string Utf16Shortened(std::string_view AText, size_t AUnits);
std::string PadLeft(std::string_view AText, size_t AUnits, char AFill = ' ');
std::string PadRight(std::string_view AText, size_t AUnits, char AFill = ' ');

std::u16string ToUtf16(std::string_view AText);
/// A lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view AText);
/// As above; a null pointer is the empty text.
std::string ToUtf8(const char16_t* AText);

} // namespace Kelm
