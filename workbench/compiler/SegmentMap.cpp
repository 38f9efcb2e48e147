#include "workbench/compiler/SegmentMap.h"

#include "platform/os/Path.h"
#include "platform/runtime/Regex.h"

#include <fmt/format.h>

namespace Kelm::Workbench {

namespace {

bool IsHiddenObject(std::string_view AFile, const TStringArray& AHiddenUnits)
{
    return HasExtension(AFile, ".o") && IndexOfText(AHiddenUnits, ExtractFileStem(AFile));
}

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

/// Of a line below the header: the blanks between the alignment and the name, and the name. An output section has
/// one blank, an input section nine and a symbol seventeen.
struct TMapEntry
{
    std::size_t Depth = 0;
    std::string_view Name;
};

std::optional<TMapEntry> EntryOf(std::string_view ALine)
{
    static const TRegex columns(R"(^\s*[0-9a-fA-F]+\s+[0-9a-fA-F]+\s+[0-9a-fA-F]+\s+\d+( +)(\S.*)$)");
    const auto match = columns.Match(ALine);
    if (!match)
        return std::nullopt;
    return TMapEntry{match->Groups[1].size(), match->Groups[2]};
}

constexpr std::size_t InputSectionDepth = 9;

} // namespace

// The linker scatters a unit's routines, so the table has no addresses; they are in the linker's own part.
std::string WithSegmentTable(std::string_view ALinkerMap, const TStringArray& AHiddenUnits)
{
    std::string map = "\nDetailed map of segments\n\n";
    for (const auto line : SplitLineViews(ALinkerMap))
        if (const auto unit = UnitReadBy(line); !unit.empty() && !IndexOfText(AHiddenUnits, unit))
            map += fmt::format(" 0001:00000000 00000000 C=CODE S=.text G=(none) M={} ALIGN=4\n", unit);
    return map.append("\n").append(ALinkerMap);
}

std::string WithoutUnits(std::string_view ALldMap, const TStringArray& AHiddenUnits)
{
    std::string map;
    map.reserve(ALldMap.size());
    bool isHidden = false;
    for (const auto line : SplitLineViews(ALldMap)) {
        if (const auto entry = EntryOf(line); !entry)
            isHidden = false;
        else if (entry->Depth <= InputSectionDepth)
            isHidden = entry->Depth == InputSectionDepth &&
                       IsHiddenObject(entry->Name.substr(0, entry->Name.find(":(")), AHiddenUnits);
        if (!isHidden)
            map.append(line).append("\n");
    }
    return map;
}

} // namespace Kelm::Workbench
