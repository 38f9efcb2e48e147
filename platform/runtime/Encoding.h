// Conversions between stored bytes and UTF-8 text. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

/// `encAnsi` is Windows-1252.
enum TEncoding { encUtf8, encUtf16LE, encUtf16BE, encAnsi };

inline constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

/// "UTF-8", "UTF-16LE", "UTF-16BE" or "Windows-1252".
std::string_view EncodingName(TEncoding AEncoding);
/// The byte-order mark of the encoding; empty for `encAnsi`.
std::string_view BomOf(TEncoding AEncoding);
/// The encoding whose byte-order mark the bytes begin with.
std::optional<TEncoding> DetectBom(std::string_view ABytes);
std::string_view WithoutUtf8Bom(std::string_view ABytes);
/// 3 when the bytes begin with a UTF-8 byte-order mark, else 0: where the text begins.
size_t Utf8BomLength(std::string_view ABytes);

/// The offset of the first byte that starts an ill-formed sequence.
std::optional<size_t> FindInvalidUtf8(std::string_view ABytes, size_t AStart = 0);
bool IsValidUtf8(std::string_view ABytes);
bool IsAscii(std::string_view ABytes);

// None of the next four looks for, or writes, a byte-order mark.

/// What is ill-formed becomes U+FFFD.
std::string Decode(std::string_view ABytes, TEncoding AEncoding);
/// Nothing if the bytes are ill-formed.
std::optional<std::string> DecodeStrict(std::string_view ABytes, TEncoding AEncoding);
/// What the encoding lacks becomes "?".
std::string Encode(std::string_view AText, TEncoding AEncoding);
/// Nothing if the encoding lacks a character.
std::optional<std::string> EncodeStrict(std::string_view AText, TEncoding AEncoding);

/// How stored text without a byte-order mark is read. UTF-16 when only every other byte is ever NUL and at least half
/// the units are, as in text of mostly Latin letters. UTF-16LE too when the bytes read so are well-formed text without
/// controls and at least half the units have a high byte below 20 that no text holds, NUL or other, as in Cyrillic or
/// Greek text, whose bytes would read as ASCII controls. Else UTF-8, unless the bytes hold some above 7F but not one
/// well-formed UTF-8 sequence of two bytes or more: then they are the ANSI code page. So a UTF-8 file with a stray byte
/// stays UTF-8, and nothing that it holds is read as a character that is not there. Takes the bytes in blocks, so that
/// a large file need not be held whole.
class TUnmarkedTextProbe
{
public:
    void Feed(std::string_view ABytes);
    TEncoding Encoding() const;

private:
    /// The start of a sequence that the last block cut off.
    std::string FCarry;
    bool FHasHighByte = false;
    bool FHasSequence = false;
    uint64_t FSize = 0;
    /// At even and at odd offsets.
    uint64_t FNulBytes[2] = {};
    void FeedLittleEndianUnit(unsigned AUnit);
    /// The bytes so far, read as UTF-16LE: each unit a character of text, no surrogate alone.
    bool FLittleEndianText = true;
    bool FHighSurrogate = false;
    unsigned char FLowByte = 0;
    /// Of the units read as UTF-16LE.
    uint64_t FForeignHighBytes = 0;
};

struct TTextForm
{
    TEncoding Encoding = encUtf8;
    /// Of the byte-order mark that the bytes begin with; 0 without one.
    size_t MarkLength = 0;
};

/// By its byte-order mark, else as TUnmarkedTextProbe reads it. Every reader of a text file asks this, so that the
/// editor, the tools and the searches see one file alike.
TTextForm DetectTextForm(std::string_view ABytes);
/// The text as DetectTextForm reads it, without its mark. What is ill-formed becomes U+FFFD.
std::string DecodeAnyText(std::string_view ABytes);

std::string Base64Encode(std::string_view ABytes);
/// Passes over blanks and line breaks; nothing if the rest is not Base64.
std::optional<std::string> Base64Decode(std::string_view AText);

/// Two lower-case digits a byte.
std::string HexEncode(std::string_view ABytes);
std::optional<std::string> HexDecode(std::string_view AText);

/// Writes every byte as %XX but letters, digits, "-._~" and those in AKeep.
std::string PercentEncode(std::string_view AText, std::string_view AKeep = {});
/// A "%" without two hexadecimal digits stays as it is.
std::string PercentDecode(std::string_view AText);

} // namespace Kelm
