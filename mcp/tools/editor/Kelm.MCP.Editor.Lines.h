// The lines of an editor buffer. They begin behind a byte-order mark and end at CR LF, LF or CR; a final line break
// starts no further line. Offsets count bytes from 0, line numbers count from 1. Any thread.
#pragma once

#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

struct TBufferLine
{
    size_t TextStart = 0;
    size_t TextLen = 0;
    /// 0 for a last line without a break.
    size_t BreakLen = 0;

    size_t TextEnd() const { return TextStart + TextLen; }
    std::string_view TextIn(std::string_view ABuffer) const { return ABuffer.substr(TextStart, TextLen); }
};

/// The length without one final line break.
size_t LengthWithoutEol(std::string_view ABytes);

std::vector<TBufferLine> Utf8LineSpans(std::string_view ABuffer);
int Utf8LineCount(std::string_view ABuffer);
/// Without their breaks; what is ill-formed becomes U+FFFD.
TStringArray Utf8Lines(std::string_view ABuffer);
/// The numbers of the lines that are not well-formed UTF-8.
std::vector<int> InvalidUtf8Lines(std::string_view ABuffer);

} // namespace Kelm::Mcp
