// Where a piece of a source stands among its lines, for edits that take out whole lines and keep the layout of the
// rest. Offsets are bytes; a line ends at CR LF, LF or CR. Any thread.
#pragma once

#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Text.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace Kelm::Pascal {

/// Where the line that holds the offset begins.
std::size_t LineStart(std::string_view AText, std::size_t AOffset);
/// The span grown to the whole lines it stands on, through the break of the last; nothing when anything but blanks
/// shares those lines.
std::optional<TSpan> WholeLinesOf(std::string_view AText, TSpan ASpan);

} // namespace Kelm::Pascal
