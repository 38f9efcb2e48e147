/*
 * Finds lines and columns from the line feeds before an offset, and takes a byte-order mark out of
 * byte columns.
 */
#include "platform/runtime/TextPlace.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Unicode.h"

#include <algorithm>

namespace Kelm {

std::size_t LineAtOffset(std::string_view AText, std::size_t AOffset)
{
    return std::ranges::count(AText.substr(0, AOffset), '\n') + 1;
}

std::size_t Utf16ColumnAtOffset(std::string_view AText, std::size_t AOffset)
{
    const auto before = AText.substr(0, AOffset);
    // With no line feed, npos + 1 is the start of the text.
    return Utf16Length(before.substr(before.rfind('\n') + 1)) + 1;
}

std::size_t BytesBeforeColumn(std::string_view AFile, int ALine, int AByteColumn)
{
    const auto counted = static_cast<std::size_t>(std::max(AByteColumn, 1) - 1);
    const auto mark = ALine == 1 ? Utf8BomLength(AFile) : 0;
    return counted - std::min(counted, mark);
}

} // namespace Kelm
