/*
 * Reads names, files and descriptions out of program and package source without changing it. Both
 * readers decode the bytes first, so sources in different encodings are accepted, and take the
 * clauses from the unit scanner. A clause that is missing leaves its list empty.
 */
#include "workbench/projects/ProgramSource.h"

#include "platform/pascal/ProgramExtension.h"
#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"

namespace Kelm::Workbench {

namespace {

/// Of `{$DESCRIPTION 'text'}` or `(*$DESCRIPTION 'text'*)`; empty for any other directive.
std::string DescriptionOf(std::string_view ADirective)
{
    return Pascal::DirectiveArgument(ADirective, "DESCRIPTION").value_or("");
}

} // namespace

TPackageHeading ReadPackageHeading(std::string_view ASource)
{
    const auto text = DecodeAnyText(ASource);
    const Pascal::TUnitScanner scanner(text);
    TPackageHeading heading{.Name = scanner.Header().Name};
    if (const auto clause = scanner.Requires())
        for (const auto& entry : clause->Entries)
            heading.Requires.push_back(entry.Name);
    // Descriptions stand in directives, which takes a pass over the tokens. The first one that is
    // not empty wins.
    auto state = Pascal::TLexState::lsCode;
    for (const auto& token : Pascal::ScanPascal(text, state))
        if (token.Kind == Pascal::TTokenKind::tkDirective && heading.Description.empty())
            heading.Description = DescriptionOf(token.Text);
    return heading;
}

std::vector<TOTAModuleInfo> ReadUnitEntries(std::string_view ASource)
{
    const auto text = DecodeAnyText(ASource);
    const Pascal::TUnitScanner scanner(text);
    // A package lists its units in contains, a program or library in uses.
    const auto clause =
        scanner.Header().Kind == Pascal::TSourceKind::skPackage ? scanner.Contains() : scanner.InterfaceUses();

    std::vector<TOTAModuleInfo> entries;
    // Entries without a file, such as a plain SysUtils, are left out. The form's name ends at the
    // colon: "Frame1: TFrame" gives Frame1, and without a colon the whole comment counts.
    if (clause)
        for (const auto& entry : clause->Entries)
            if (!entry.FileName.empty())
                entries.push_back(
                    {entry.Name, entry.FileName, Trim(entry.FormComment.substr(0, entry.FormComment.find(':')))});
    return entries;
}

} // namespace Kelm::Workbench
