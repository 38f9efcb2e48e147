// Where in a text a byte offset lies, as messages and editors show it: line and column, both from 1.
#pragma once

#include <cstddef>
#include <string_view>

namespace Kelm {

/// The line of the byte at that offset; a line feed ends a line. Past the end it is the last line.
std::size_t LineAtOffset(std::string_view AText, std::size_t AOffset);

/// The column of the byte at that offset, in UTF-16 units from the last line feed before it.
std::size_t Utf16ColumnAtOffset(std::string_view AText, std::size_t AOffset);

} // namespace Kelm
