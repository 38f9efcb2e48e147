#include "workbench/compiler/SegmentMap.h"

#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

namespace Kelm::Workbench {

namespace {

/// The unit whose code a line of the linker's script reads; empty for any other line.
std::string UnitReadBy(std::string_view ALine)
{
    constexpr std::string_view command = "READOBJECT ";
    if (!ALine.starts_with(command))
        return {};
    // A path with blanks is quoted.
    const auto file = ReplaceAll(ALine.substr(command.size()), "'", "");
    return HasExtension(file, ".o") ? ExtractFileStem(file) : std::string();
}

} // namespace

// The linker scatters a unit's routines, so the table has no addresses; they are in the linker's own part.
std::string WithSegmentTable(std::string_view ALinkerMap, std::string_view AHiddenUnit)
{
    std::string map = "\nDetailed map of segments\n\n";
    for (const auto line : SplitLineViews(ALinkerMap))
        if (const auto unit = UnitReadBy(line); !unit.empty() && !SameText(unit, AHiddenUnit))
            map += fmt::format(" 0001:00000000 00000000 C=CODE S=.text G=(none) M={} ALIGN=4\n", unit);
    return map.append("\n").append(ALinkerMap);
}

} // namespace Kelm::Workbench
