// Conversions between stored bytes and UTF-8 text. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

/// `encAnsi` is Windows-1252.
enum TEncoding { encUtf8, encUtf16LE, encUtf16BE, encAnsi };

inline constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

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

/// By its byte-order mark, which is dropped; without one as UTF-8 if well-formed, else as Windows-1252.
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
