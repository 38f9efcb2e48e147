// Reads back which lines of a program's output a window shows, for tests of floods of output. Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelm::Testing {

/// The first and last number of the lines of the output named AOutput that a line of a window stands for: a line that
/// ends in "line N", as the tests' programs print them, or a note, in English or German, that names lines of that
/// output as gone. {0, 0} for any other line.
std::pair<std::size_t, std::size_t> OutputLinesOf(std::string_view ALine, std::string_view AOutput);

/// Empty when ALines show or name each of the lines 1 to APrinted of the output once, in their order; else what is
/// wrong, first.
std::string MisaccountedOutput(const std::vector<std::string>& ALines, std::string_view AOutput, std::size_t APrinted);

} // namespace Kelm::Testing
