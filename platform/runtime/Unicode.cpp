/*
 * Decodes, encodes, classifies, case-maps and measures UTF-8 text by code points.
 * Utf8SequenceLength decides what is well-formed and NextCodePoint steps by it; the case, search,
 * length and conversion functions build on the two, so they agree on where a character ends. An
 * ill-formed byte is a step of one byte, which keeps their loops moving on bad input. Offsets
 * count bytes, while unit counts are UTF-16. The one shared state is the locale that UnicodeLocale
 * creates on first use.
 */
#include "platform/runtime/Unicode.h"

#include "platform/runtime/Text.h"

#include <algorithm>
#include <clocale>
#include <cwctype>

namespace Kelm {

namespace {

/// Character classes must not depend on the user's locale.
locale_t UnicodeLocale()
{
    // Created once, also when threads race for the first call, and kept for the life of the
    // process.
    static const locale_t locale = [] {
        const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        // newlocale returns null where the system has no C.UTF-8; with the plain C locale instead,
        // non-ASCII letters may lose their class and case.
        return unicode ? unicode : newlocale(LC_CTYPE_MASK, "C", nullptr);
    }();
    return locale;
}

// Maps one code point to one code point, so a letter whose other case takes two characters, such
// as ß, is not expanded. Length 0 goes the ASCII way along with length 1: an ill-formed byte is
// handed over as a single char, not turned into U+FFFD.
std::string MapCase(std::string_view AText, char (*AAscii)(char), wint_t (*AOther)(wint_t, locale_t))
{
    std::string result;
    result.reserve(AText.size());
    for (size_t offset = 0; offset < AText.size();) {
        if (Utf8SequenceLength(AText, offset) <= 1)
            result += AAscii(AText[offset++]);
        else
            AppendUtf8(result, AOther(NextCodePoint(AText, offset), UnicodeLocale()));
    }
    return result;
}

size_t UnitsOf(char32_t ACodePoint)
{
    return ACodePoint > 0xFFFF ? 2 : 1;
}

bool IsHighSurrogate(char32_t AUnit)
{
    return AUnit >= 0xD800 && AUnit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t AUnit)
{
    return AUnit >= 0xDC00 && AUnit <= 0xDFFF;
}

size_t MissingUnits(std::string_view AText, size_t AUnits)
{
    return AUnits - std::min(AUnits, Utf16Length(AText));
}

} // namespace

size_t Utf8SequenceLength(std::string_view AText, size_t AOffset)
{
    const auto byteAt = [&](size_t AIndex) { return static_cast<unsigned char>(AText[AOffset + AIndex]); };
    const unsigned lead = byteAt(0);
    if (lead < 0x80)
        return 1;
    const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Leads 80 to BF are continuation bytes, C0 and C1 could only start overlong forms, and those
    // above F4 would exceed Unicode. Testing the remaining size here is what lets byteAt read the
    // following bytes below.
    if (lead < 0xC2 || lead > 0xF4 || AText.size() - AOffset < length)
        return 0;

    // The second byte's range rules out overlong forms, surrogates and values above U+10FFFF.
    const unsigned lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (byteAt(1) < lowest || byteAt(1) > highest)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if ((byteAt(i) & 0xC0) != 0x80)
            return 0;
    return length;
}

char32_t NextCodePoint(std::string_view AText, size_t& AOffset)
{
    const size_t length = Utf8SequenceLength(AText, AOffset);
    const char32_t lead = static_cast<unsigned char>(AText[AOffset++]);
    if (length <= 1)
        return length == 1 ? lead : ReplacementCharacter;
    // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2 82 AC goes
    // from 0x2 to 0x82 to 0x20AC.
    char32_t codePoint = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
        codePoint = codePoint << 6 | (AText[AOffset++] & 0x3F);
    return codePoint;
}

void AppendUtf8(std::string& AText, char32_t ACodePoint)
{
    if (ACodePoint < 0x80) {
        AText += static_cast<char>(ACodePoint);
        return;
    }
    if (ACodePoint > 0x10FFFF || IsHighSurrogate(ACodePoint) || IsLowSurrogate(ACodePoint))
        ACodePoint = ReplacementCharacter;
    const int following = ACodePoint < 0x800 ? 1 : ACodePoint < 0x10000 ? 2 : 3;
    // The low byte of the shifted 0xFF80 is the lead's marker: C0, E0 or F0 for 1, 2 or 3
    // following bytes. U+20AC has two, so it gives E0 | 2 = E2, then 82 and AC.
    AText += static_cast<char>(0xFF80 >> following | ACodePoint >> 6 * following);
    for (int i = following - 1; i >= 0; --i)
        AText += static_cast<char>(0x80 | (ACodePoint >> 6 * i & 0x3F));
}

bool IsUnicodeLetter(char32_t ACodePoint)
{
    return iswalpha_l(ACodePoint, UnicodeLocale());
}

bool IsUnicodeLetterOrDigit(char32_t ACodePoint)
{
    return iswalnum_l(ACodePoint, UnicodeLocale());
}

bool IsUnicodeSpace(char32_t ACodePoint)
{
    // The C library leaves out the no-break spaces.
    return iswspace_l(ACodePoint, UnicodeLocale()) || ACodePoint == 0xA0 || ACodePoint == 0x2007 ||
           ACodePoint == 0x202F;
}

std::string UnicodeLowerCase(std::string_view AText)
{
    return MapCase(AText, LowerCase, towlower_l);
}

std::string UnicodeUpperCase(std::string_view AText)
{
    return MapCase(AText, UpperCase, towupper_l);
}

bool UnicodeSameText(std::string_view ALeft, std::string_view ARight)
{
    return UnicodeUpperCase(ALeft) == UnicodeUpperCase(ARight);
}

bool UnicodeContainsText(std::string_view AText, std::string_view APart)
{
    return Contains(UnicodeUpperCase(AText), UnicodeUpperCase(APart));
}

namespace {

// An ill-formed byte compares as itself, and as unlike every character.
char32_t NextUpperCharacter(std::string_view AText, size_t& AOffset)
{
    // Values from 0x110000 lie above the last code point, so byte FF becomes 0x1100FF and matches
    // only another stray FF, not a real U+FFFD.
    if (Utf8SequenceLength(AText, AOffset) == 0)
        return 0x110000 + static_cast<unsigned char>(AText[AOffset++]);
    return towupper_l(NextCodePoint(AText, AOffset), UnicodeLocale());
}

std::optional<size_t> MatchEndAt(std::string_view AText, size_t AStart, std::string_view APart)
{
    size_t offset = AStart;
    for (size_t part = 0; part < APart.size();)
        if (offset == AText.size() || NextUpperCharacter(AText, offset) != NextUpperCharacter(APart, part))
            return std::nullopt;
    return offset;
}

} // namespace

std::optional<TTextMatch> UnicodeFindText(std::string_view AText, std::string_view APart, size_t AFrom)
{
    // The end of the text is a valid start too, so that an empty part is found there; an AFrom
    // beyond it finds nothing.
    for (size_t start = AFrom; start <= AText.size();) {
        if (const auto end = MatchEndAt(AText, start, APart))
            return TTextMatch{start, *end - start};
        if (start == AText.size())
            break;
        // Steps by whole characters, so a match does not begin inside one as long as AFrom does
        // not.
        NextCodePoint(AText, start);
    }
    return std::nullopt;
}

int UnicodeCompareText(std::string_view ALeft, std::string_view ARight)
{
    return CompareOrdinal(UnicodeUpperCase(ALeft), UnicodeUpperCase(ARight));
}

int CompareOrdinal(std::string_view ALeft, std::string_view ARight)
{
    // Byte order is UTF-16 order, except that surrogate pairs (leads F0 to F4) precede U+E000 to U+FFFF (EE, EF).
    const auto rank = [](std::string_view AText, std::string_view::iterator APosition) {
        // The end ranks below every byte, so a prefix comes first: ab against abc gives -1 - 0x63.
        // EF becomes 0x1EF, above F0, so U+FFFD follows U+1F600.
        const int byte = APosition == AText.end() ? -1 : static_cast<unsigned char>(*APosition);
        return byte == 0xEE || byte == 0xEF ? byte + 0x100 : byte;
    };
    const auto [left, right] = std::mismatch(ALeft.begin(), ALeft.end(), ARight.begin(), ARight.end());
    return rank(ALeft, left) - rank(ARight, right);
}

size_t Utf16Length(std::string_view AText)
{
    size_t units = 0;
    for (size_t offset = 0; offset < AText.size();)
        units += UnitsOf(NextCodePoint(AText, offset));
    return units;
}

size_t Utf16ToByteOffset(std::string_view AText, size_t AUnits)
{
    size_t offset = 0;
    // offset follows next only after a character has fitted. With U+1F600 between a and b and 2
    // units allowed, the second character brings units to 3, and the result stays at 1, before it.
    for (size_t next = 0, units = 0; next < AText.size(); offset = next) {
        units += UnitsOf(NextCodePoint(AText, next));
        if (units > AUnits)
            break;
    }
    return offset;
}

std::string Utf16Left(std::string_view AText, size_t AUnits)
{
    return std::string(AText.substr(0, Utf16ToByteOffset(AText, AUnits)));
}

std::string Utf16Shortened(std::string_view AText, size_t AUnits)
{
    auto start = Utf16Left(AText, AUnits);
    // The dots come on top of AUnits, so the result can be AUnits + 3 long.
    return start.size() < AText.size() ? start + "..." : start;
}

std::string PadLeft(std::string_view AText, size_t AUnits, char AFill)
{
    return std::string(MissingUnits(AText, AUnits), AFill).append(AText);
}

std::string PadRight(std::string_view AText, size_t AUnits, char AFill)
{
    return std::string(AText).append(MissingUnits(AText, AUnits), AFill);
}

std::u16string ToUtf16(std::string_view AText)
{
    std::u16string result;
    result.reserve(AText.size());
    for (size_t offset = 0; offset < AText.size();) {
        // Runs of ASCII, most of any JSON we hand over, are widened without decoding.
        const auto asciiEnd =
            std::find_if(AText.begin() + offset, AText.end(), [](char AByte) { return AByte & 0x80; });
        result.append(AText.begin() + offset, asciiEnd);
        offset = asciiEnd - AText.begin();
        if (offset == AText.size())
            break;
        const char32_t codePoint = NextCodePoint(AText, offset);
        if (UnitsOf(codePoint) == 1) {
            result += static_cast<char16_t>(codePoint);
        } else {
            // U+1F600 minus 0x10000 is 0xF600, whose upper bits 0x3D give D83D. The low ten bits,
            // 0x200, are the same without the subtraction and give DE00.
            result += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            result += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        }
    }
    return result;
}

std::string ToUtf8(std::u16string_view AText)
{
    std::string result;
    result.reserve(AText.size());
    for (size_t i = 0; i < AText.size(); ++i) {
        const auto asciiEnd =
            std::find_if(AText.begin() + i, AText.end(), [](char16_t AUnit) { return AUnit >= 0x80; });
        result.append(AText.begin() + i, asciiEnd);
        i = asciiEnd - AText.begin();
        if (i == AText.size())
            break;
        char32_t codePoint = AText[i];
        // The inner ++i consumes the low half, and the loop's own moves past it. A surrogate
        // without its partner stays as it is here and becomes U+FFFD in AppendUtf8.
        if (IsHighSurrogate(codePoint) && i + 1 < AText.size() && IsLowSurrogate(AText[i + 1]))
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (AText[++i] - 0xDC00);
        AppendUtf8(result, codePoint);
    }
    return result;
}

std::string ToUtf8(const char16_t* AText)
{
    return AText ? ToUtf8(std::u16string_view(AText)) : std::string();
}

} // namespace Kelm
