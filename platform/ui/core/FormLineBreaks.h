// The line breaks of form text that a person's editors left mixed, CR LF on some lines and LF alone on others, which
// a save keeps on the lines it keeps. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm {

/// Whether some lines of AText end with CR LF and others with LF alone.
bool HasMixedLineBreaks(std::string_view AText);

/// AText, whose lines end alike, with each line that it has in common with AOriginal ending as it did there and a
/// line written in place of one of AOriginal ending as that one did; lines are paired as the longest run of lines
/// the two have in common, in their order.
std::string WithLineBreaksOf(std::string_view AText, std::string_view AOriginal);

} // namespace Kelm
