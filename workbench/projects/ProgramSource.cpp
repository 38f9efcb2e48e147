#include "workbench/projects/ProgramSource.h"

#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace Kelm::Workbench {

namespace {

std::string_view Inside(std::string_view ADelimited)
{
    return ADelimited.size() < 2 ? std::string_view() : ADelimited.substr(1, ADelimited.size() - 2);
}

/// The argument of `{$NAME argument}` or `(*$NAME argument*)`, without its quotes; nothing for another directive.
std::optional<std::string> ArgumentOf(std::string_view ADirective, std::string_view AName)
{
    const auto parts = Pascal::SplitDirective(ADirective);
    if (!parts || !SameText(parts->Name, AName) || parts->Argument.empty())
        return std::nullopt;
    const auto text = parts->Argument;
    return text.starts_with('\'') ? ReplaceAll(Inside(text), "''", "'") : std::string(text);
}

/// Of `{$DESCRIPTION 'text'}` or `(*$DESCRIPTION 'text'*)`; empty for any other directive.
std::string DescriptionOf(std::string_view ADirective)
{
    return ArgumentOf(ADirective, "DESCRIPTION").value_or("");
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

std::vector<TDirectiveArgument> ReadOutputExtensions(std::string_view ASource, Pascal::TConditionReader& AConditions,
                                                     const TIncludeReader& AInclude)
{
    std::vector<TDirectiveArgument> extensions;
    const auto text = DecodeAnyText(ASource);
    auto state = Pascal::TLexState::lsCode;
    for (const auto& token : Pascal::ScanPascal(text, state)) {
        if (token.Kind != Pascal::TTokenKind::tkDirective)
            continue;
        AConditions.Take(token.Text);
        const auto reading = AConditions.Reading();
        if (reading == Pascal::TTruth::trFalse)
            continue;
        const bool conditional = reading == Pascal::TTruth::trUnknown;
        if (auto extension = ArgumentOf(token.Text, "EXTENSION"))
            extensions.push_back({std::move(*extension), conditional});
        for (const auto* name : {"I", "INCLUDE"})
            if (auto file = ArgumentOf(token.Text, name);
                file && *file != "+" && *file != "-" && !file->starts_with('%'))
                std::ranges::move(AInclude({std::move(*file), conditional}), std::back_inserter(extensions));
    }
    return extensions;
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
