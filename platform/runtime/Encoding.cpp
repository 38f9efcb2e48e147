/*
 * Converts stored bytes to UTF-8 text and back, and writes bytes as Base64, hexadecimal or percent
 * escapes. Decode and Encode pick a helper by encoding; the strict forms run the opposite
 * conversion on the result and give it out only if the input comes back. For bytes of unknown
 * encoding, DetectTextForm looks for a byte-order mark first and only then feeds a
 * TUnmarkedTextProbe, which gathers counts block by block and decides in Encoding. The UTF-8
 * checks and the probe share SkipAscii.
 */
#include "platform/runtime/Encoding.h"

#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <cstring>

namespace Kelm {

namespace {

/// Windows-1252 differs from Latin-1 in the bytes 80 to 9F. Its five gaps map to themselves, as on Windows.
constexpr std::u16string_view AnsiFrom80 = u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
// One unit for each byte from 80 to 9F: DecodeAnsi indexes the table without a bound check, and
// AnsiByteOf turns a position in it back into a byte.
static_assert(AnsiFrom80.size() == 32);

constexpr std::string_view Base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string DecodeUtf8(std::string_view ABytes)
{
    return IsValidUtf8(ABytes) ? std::string(ABytes) : ToUtf8(ToUtf16(ABytes));
}

std::string DecodeUtf16(std::string_view ABytes, bool ABigEndian)
{
    std::u16string units;
    units.reserve(ABytes.size() / 2);
    for (size_t i = 0; i + 1 < ABytes.size(); i += 2) {
        const auto high = static_cast<unsigned char>(ABytes[i + !ABigEndian]);
        const auto low = static_cast<unsigned char>(ABytes[i + ABigEndian]);
        units += static_cast<char16_t>(high << 8 | low);
    }
    // A last byte without a partner becomes a whole unit, which encodes to two bytes again, so
    // DecodeStrict finds a difference.
    if (ABytes.size() % 2 != 0)
        units += static_cast<char16_t>(ReplacementCharacter);
    return ToUtf8(units);
}

std::string EncodeUtf16(std::string_view AText, bool ABigEndian)
{
    std::string bytes;
    for (char16_t unit : ToUtf16(AText)) {
        bytes += static_cast<char>(ABigEndian ? unit >> 8 : unit);
        bytes += static_cast<char>(ABigEndian ? unit : unit >> 8);
    }
    return bytes;
}

std::string DecodeAnsi(std::string_view ABytes)
{
    std::string text;
    text.reserve(ABytes.size());
    for (unsigned char byte : ABytes)
        AppendUtf8(text, byte >= 0x80 && byte < 0xA0 ? AnsiFrom80[byte - 0x80] : byte);
    return text;
}

char AnsiByteOf(char32_t ACodePoint)
{
    if (ACodePoint < 0x80 || (ACodePoint >= 0xA0 && ACodePoint <= 0xFF))
        return static_cast<char>(ACodePoint);
    // Above FFFF the cast would drop the upper bits and match a wrong character: U+120AC would
    // become 20AC, the euro sign. U+20AC itself stands at index 0 and gives byte 80.
    const size_t index = ACodePoint > 0xFFFF ? AnsiFrom80.npos : AnsiFrom80.find(static_cast<char16_t>(ACodePoint));
    return index == AnsiFrom80.npos ? '?' : static_cast<char>(0x80 + index);
}

std::string EncodeAnsi(std::string_view AText)
{
    std::string bytes;
    bytes.reserve(AText.size());
    for (size_t offset = 0; offset < AText.size();)
        bytes += AnsiByteOf(NextCodePoint(AText, offset));
    return bytes;
}

/// Most text is ASCII, so this looks at eight bytes at a time.
size_t SkipAscii(std::string_view ABytes, size_t AOffset)
{
    for (uint64_t word; AOffset + sizeof word <= ABytes.size(); AOffset += sizeof word) {
        // memcpy reads eight bytes at any alignment. The mask tests the top bit of each, so byte
        // order does not matter, and the loop below finds the exact byte.
        std::memcpy(&word, ABytes.data() + AOffset, sizeof word);
        if (word & 0x8080808080808080)
            break;
    }
    while (AOffset < ABytes.size() && static_cast<unsigned char>(ABytes[AOffset]) < 0x80)
        ++AOffset;
    return AOffset;
}

std::optional<char> HexByte(std::string_view ADigits)
{
    if (ADigits.size() < 2 || !IsHexDigit(ADigits[0]) || !IsHexDigit(ADigits[1]))
        return std::nullopt;
    return static_cast<char>(HexDigitValue(ADigits[0]) * 16 + HexDigitValue(ADigits[1]));
}

/// A byte below 20 that text never holds: no tab, line break, form feed, end of file or escape. The high byte of
/// every UTF-16 unit of Cyrillic, Greek or Hebrew is one.
bool IsForeignControl(unsigned char AByte)
{
    constexpr std::string_view textControls = "\t\n\v\f\r\x1A\x1B";
    return AByte < 0x20 && textControls.find(static_cast<char>(AByte)) == std::string_view::npos;
}

/// A unit that a text may hold: no control but tab, line break and form feed, no byte-order mark read backwards.
bool IsTextUnit(unsigned AUnit)
{
    if (AUnit < 0x20)
        return AUnit == '\t' || AUnit == '\n' || AUnit == '\f' || AUnit == '\r';
    return !(AUnit >= 0x7F && AUnit < 0xA0) && AUnit != 0xFFFE && AUnit != 0xFFFF;
}

} // namespace

std::string_view EncodingName(TEncoding AEncoding)
{
    // Indexed by the enumerator's value, as in BomOf: a new encoding needs its row at the same
    // place in both tables.
    constexpr std::string_view names[] = {"UTF-8", "UTF-16LE", "UTF-16BE", "Windows-1252"};
    return names[AEncoding];
}

std::string_view BomOf(TEncoding AEncoding)
{
    constexpr std::string_view marks[] = {Utf8Bom, "\xFF\xFE", "\xFE\xFF", ""};
    return marks[AEncoding];
}

std::optional<TEncoding> DetectBom(std::string_view ABytes)
{
    for (TEncoding encoding : {encUtf8, encUtf16LE, encUtf16BE})
        if (ABytes.starts_with(BomOf(encoding)))
            return encoding;
    return std::nullopt;
}

std::string_view WithoutUtf8Bom(std::string_view ABytes)
{
    return ABytes.starts_with(Utf8Bom) ? ABytes.substr(BomOf(encUtf8).size()) : ABytes;
}

size_t Utf8BomLength(std::string_view ABytes)
{
    return ABytes.size() - WithoutUtf8Bom(ABytes).size();
}

std::optional<size_t> FindInvalidUtf8(std::string_view ABytes, size_t AStart)
{
    // AStart must be the start of a sequence, since a continuation byte on its own is ill-formed.
    // For 61 C3 A9 FF the offsets are 1, then 3, where the length is 0, so 3 is returned.
    for (size_t offset = SkipAscii(ABytes, AStart); offset < ABytes.size();) {
        const size_t length = Utf8SequenceLength(ABytes, offset);
        if (length == 0)
            return offset;
        offset = SkipAscii(ABytes, offset + length);
    }
    return std::nullopt;
}

bool IsValidUtf8(std::string_view ABytes)
{
    return !FindInvalidUtf8(ABytes);
}

bool IsAscii(std::string_view ABytes)
{
    return SkipAscii(ABytes, 0) == ABytes.size();
}

std::string Decode(std::string_view ABytes, TEncoding AEncoding)
{
    if (AEncoding == encUtf8)
        return DecodeUtf8(ABytes);
    return AEncoding == encAnsi ? DecodeAnsi(ABytes) : DecodeUtf16(ABytes, AEncoding == encUtf16BE);
}

std::optional<std::string> DecodeStrict(std::string_view ABytes, TEncoding AEncoding)
{
    auto text = Decode(ABytes, AEncoding);
    // Comparing the bytes, not searching for U+FFFD, lets a replacement character that was really
    // stored pass.
    return Encode(text, AEncoding) == ABytes ? std::optional(std::move(text)) : std::nullopt;
}

std::string Encode(std::string_view AText, TEncoding AEncoding)
{
    if (AEncoding == encUtf8)
        return std::string(AText);
    return AEncoding == encAnsi ? EncodeAnsi(AText) : EncodeUtf16(AText, AEncoding == encUtf16BE);
}

std::optional<std::string> EncodeStrict(std::string_view AText, TEncoding AEncoding)
{
    auto bytes = Encode(AText, AEncoding);
    // A "?" written for a lacking character decodes to "?" and so differs from the text; a real
    // "?" comes back the same.
    return Decode(bytes, AEncoding) == AText ? std::optional(std::move(bytes)) : std::nullopt;
}

// Takes one unit of the UTF-16LE reading. After a high surrogate only a low one may follow, and a
// low one may stand nowhere else. Once FLittleEndianText is false it stays so, and Feed stops
// calling this.
void TUnmarkedTextProbe::FeedLittleEndianUnit(unsigned AUnit)
{
    const bool isHigh = AUnit >= 0xD800 && AUnit < 0xDC00;
    const bool isLow = AUnit >= 0xDC00 && AUnit < 0xE000;
    if (FHighSurrogate ? !isLow : isLow || !IsTextUnit(AUnit))
        FLittleEndianText = false;
    FHighSurrogate = isHigh;
}

void TUnmarkedTextProbe::Feed(std::string_view ABytes)
{
    for (size_t i = 0; i < ABytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(ABytes[i]);
        // Counts from the start of the data, not of the block, so a block of odd length does not
        // swap the high and low bytes of the next.
        const auto parity = (FSize + i) % 2;
        if (byte == 0)
            ++FNulBytes[parity];
        if (parity == 0)
            FLowByte = byte;
        else if (FLittleEndianText) {
            FForeignHighBytes += IsForeignControl(byte);
            FeedLittleEndianUnit(FLowByte | unsigned{byte} << 8);
        }
    }
    FSize += ABytes.size();
    if (FHasSequence)
        return;
    const auto bytes = FCarry.append(ABytes);
    constexpr size_t LongestSequence = 4;
    size_t offset = SkipAscii(bytes, 0);
    for (; offset < bytes.size(); offset = SkipAscii(bytes, offset + 1)) {
        FHasHighByte = true;
        // Fewer than four bytes may be a sequence that the next block completes, so they are kept
        // in FCarry, three at most. E2 82 at the end of one block and AC at the start of the next
        // are then seen as one sequence.
        if (bytes.size() - offset < LongestSequence && Utf8SequenceLength(bytes, offset) == 0)
            break;
        if (Utf8SequenceLength(bytes, offset) > 1) {
            FHasSequence = true;
            break;
        }
    }
    FCarry = FHasSequence ? std::string() : bytes.substr(std::min(offset, bytes.size()));
}

TEncoding TUnmarkedTextProbe::Encoding() const
{
    const uint64_t units = FSize / 2;
    // Latin text in UTF-16LE has its zero bytes at odd offsets only: 48 00 69 00 has two there
    // among two units, which makes encUtf16LE. An odd size rules out UTF-16.
    for (int parity : {0, 1})
        if (FSize % 2 == 0 && FNulBytes[parity] == 0 && FNulBytes[1 - parity] > 0 && FNulBytes[1 - parity] * 2 >= units)
            return parity == 0 ? encUtf16LE : encUtf16BE;
    // Cyrillic 14 04 30 04 has no zero byte but a high byte of 04 in both units, so it passes
    // here. A high surrogate still waiting for its partner does not, nor does empty input, which
    // ends as encUtf8.
    if (FSize % 2 == 0 && FLittleEndianText && !FHighSurrogate && FForeignHighBytes * 2 >= units && units > 0)
        return encUtf16LE;
    return FHasHighByte && !FHasSequence ? encAnsi : encUtf8;
}

TTextForm DetectTextForm(std::string_view ABytes)
{
    if (const auto marked = DetectBom(ABytes))
        return {*marked, BomOf(*marked).size()};
    TUnmarkedTextProbe probe;
    probe.Feed(ABytes);
    return {probe.Encoding(), 0};
}

std::string DecodeAnyText(std::string_view ABytes)
{
    const auto form = DetectTextForm(ABytes);
    return Decode(ABytes.substr(form.MarkLength), form.Encoding);
}

std::string Base64Encode(std::string_view ABytes)
{
    std::string text;
    unsigned buffer = 0;
    int bits = 0;
    for (unsigned char byte : ABytes) {
        buffer = buffer << 8 | byte;
        // Fewer than six bits wait between bytes, so buffer may lose older bits off its top. For
        // "A", 41, the first digit is Q for 010000; the remaining 01 is filled up to 010000 below,
        // another Q, and padding makes "QQ==".
        for (bits += 8; bits >= 6; bits -= 6)
            text += Base64Digits[buffer >> (bits - 6) & 0x3F];
    }
    if (bits > 0)
        text += Base64Digits[buffer << (6 - bits) & 0x3F];
    return text.append((4 - text.size() % 4) % 4, '=');
}

std::optional<std::string> Base64Decode(std::string_view AText)
{
    std::string bytes;
    unsigned buffer = 0;
    int bits = 0;
    int padding = 0;
    for (char digit : AText) {
        // Two digits leave 4 spare bits and allow two "=", three leave 2 and allow one; a further
        // "=" falls through to the lookup and fails. Padding may also be absent.
        if (IsBlank(digit) || (digit == '=' && ++padding <= bits / 2))
            continue;
        const size_t value = Base64Digits.find(digit);
        if (value == Base64Digits.npos || padding > 0)
            return std::nullopt;
        buffer = buffer << 6 | static_cast<unsigned>(value);
        if ((bits += 6) >= 8)
            bytes += static_cast<char>(buffer >> (bits -= 8));
    }
    // Six bits left over mean a lone last digit, too little for a byte.
    return bits < 6 ? std::optional(std::move(bytes)) : std::nullopt;
}

std::string HexEncode(std::string_view ABytes)
{
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : ABytes)
        text += {digits[byte / 16], digits[byte % 16]};
    return text;
}

std::optional<std::string> HexDecode(std::string_view AText)
{
    std::string bytes;
    for (size_t i = 0; i < AText.size(); i += 2) {
        const auto byte = HexByte(AText.substr(i));
        if (!byte)
            return std::nullopt;
        bytes += *byte;
    }
    return bytes;
}

std::string PercentEncode(std::string_view AText, std::string_view AKeep)
{
    std::string result;
    for (const char& byte : AText) {
        const std::string_view one(&byte, 1);
        if (IsAsciiAlnum(byte) || Contains("-._~", one) || Contains(AKeep, one))
            result += byte;
        else
            result += '%' + UpperCase(HexEncode(one));
    }
    return result;
}

std::string PercentDecode(std::string_view AText)
{
    std::string result;
    for (size_t i = 0; i < AText.size();) {
        // After a "%" at the very end, substr gives an empty view, so the "%" stays. Decoded bytes
        // are not looked at again: "%2541" gives "%41".
        const auto byte = AText[i] == '%' ? HexByte(AText.substr(i + 1)) : std::nullopt;
        result += byte.value_or(AText[i]);
        i += byte ? 3 : 1;
    }
    return result;
}

} // namespace Kelm
