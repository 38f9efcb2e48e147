#include "workbench/projects/ProgramSource.h"

#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"

namespace Kelm::Workbench {

namespace {

std::string_view Inside(std::string_view ADelimited)
{
    return ADelimited.size() < 2 ? std::string_view() : ADelimited.substr(1, ADelimited.size() - 2);
}

/// Of `{$DESCRIPTION 'text'}` or `(*$DESCRIPTION 'text'*)`; empty for any other directive.
std::string DescriptionOf(std::string_view ADirective)
{
    static constexpr std::string_view keyword = "$DESCRIPTION";
    const auto body = TrimView(ADirective.starts_with("(*") ? Inside(Inside(ADirective)) : Inside(ADirective));
    if (!StartsWithText(body, keyword))
        return {};
    const auto text = TrimView(body.substr(keyword.size()));
    return text.starts_with('\'') ? ReplaceAll(Inside(text), "''", "'") : std::string(text);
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
