#include "workbench/projects/ProgramSource.h"

#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"

namespace Kelm::Workbench {

std::vector<TOTAModuleInfo> ReadUnitEntries(std::string_view ASource)
{
    const auto text = DecodeAnyText(ASource);
    const Pascal::TUnitScanner scanner(text);
    const auto clause =
        scanner.Header().Kind == Pascal::TSourceKind::skPackage ? scanner.Contains() : scanner.InterfaceUses();

    std::vector<TOTAModuleInfo> entries;
    if (clause)
        for (const auto& entry : clause->Entries)
            if (!entry.FileName.empty())
                entries.push_back(
                    {entry.Name, entry.FileName, Trim(entry.FormComment.substr(0, entry.FormComment.find(':')))});
    return entries;
}

} // namespace Kelm::Workbench
