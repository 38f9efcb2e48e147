// Where in a text a byte offset lies, as messages and editors show it: line and column, both from 1.
#pragma once

#include <cstddef>
#include <string_view>

namespace Kelm {

/// The line of the byte at that offset; a line feed ends a line. Past the end it is the last line.
std::size_t LineAtOffset(std::string_view AText, std::size_t AOffset);

/// The column of the byte at that offset, in UTF-16 units from the last line feed before it.
std::size_t Utf16ColumnAtOffset(std::string_view AText, std::size_t AOffset);

/// How many bytes of a line's text, behind any byte-order mark, come before a column that counts bytes from 1 as
/// compilers do: a mark at the start of the file belongs to the first line.
std::size_t BytesBeforeColumn(std::string_view AFile, int ALine, int AByteColumn);

} // namespace Kelm
