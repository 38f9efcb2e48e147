/*
 * Checks how a window accounts for a program's output: OutputLinesOf turns a line into a range of
 * numbers, and MisaccountedOutput wants these ranges to join without a gap.
 */
#include "tests/support/OutputLines.h"

#include "platform/runtime/Regex.h"

#include <string>

namespace Kelm::Testing {

std::pair<std::size_t, std::size_t> OutputLinesOf(std::string_view ALine, std::string_view AOutput)
{
    static const TRegex shown("(?:^|\\] )line ([0-9]+)$");
    const TRegex named(
        "(?:Lines|Die Zeilen|Zeilen|Line|Zeile) ([0-9]+)(?: (?:to|bis) ([0-9]+))? (?:of the output of|der "
        "Ausgabe von) " +
        TRegex::Escape(AOutput) + "\\b");
    if (const auto match = shown.Match(ALine)) {
        const auto number = std::stoul(match->Group(1));
        return {number, number};
    }
    if (const auto match = named.Match(ALine))
        return {std::stoul(match->Group(1)), std::stoul(match->Group(match->Groups[2].data() ? 2 : 1))};
    return {0, 0};
}

std::string MisaccountedOutput(const std::vector<std::string>& ALines, std::string_view AOutput, std::size_t APrinted)
{
    std::size_t next = 1;
    for (const auto& line : ALines) {
        const auto [first, last] = OutputLinesOf(line, AOutput);
        if (first == 0)
            continue;
        // After a note for 3 to 5 only 6 fits; 5 would be a repeat, 7 a gap.
        if (first != next)
            return "line " + std::to_string(next) + " expected, not: " + line.substr(0, 200);
        next = last + 1;
    }
    return next == APrinted + 1 ? "" : "the lines end at " + std::to_string(next - 1);
}

} // namespace Kelm::Testing
