#include "workbench/compiler/SegmentMap.h"

#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

namespace Kelm::Workbench {

// The linker scatters a unit's routines, so the table has no addresses; they are in the linker's own part.
std::string WithSegmentTable(std::string_view ALinkerMap, std::string_view AHiddenUnit)
{
    constexpr std::string_view readObject = "READOBJECT ";
    std::string map = "\nDetailed map of segments\n\n";
    for (const auto line : SplitLineViews(ALinkerMap))
        if (line.starts_with(readObject) && HasExtension(line, ".o"))
            if (const auto unit = ExtractFileStem(line.substr(readObject.size())); !SameText(unit, AHiddenUnit))
                map += fmt::format(" 0001:00000000 00000000 C=CODE S=.text G=(none) M={} ALIGN=4\n", unit);
    return map.append("\n").append(ALinkerMap);
}

} // namespace Kelm::Workbench
