#include "workbench/projects/ProgramSource.h"

#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"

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
    const auto body = TrimView(ADirective.starts_with("(*") ? Inside(Inside(ADirective)) : Inside(ADirective));
    if (!body.starts_with('$') || body.size() <= AName.size() + 1 || !StartsWithText(body.substr(1), AName))
        return std::nullopt;
    if (const char next = body[AName.size() + 1]; next != '\'' && static_cast<unsigned char>(next) > ' ')
        return std::nullopt;
    const auto text = TrimView(body.substr(AName.size() + 1));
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

TOutputDirectives ReadOutputDirectives(std::string_view ASource)
{
    TOutputDirectives directives;
    const auto text = DecodeAnyText(ASource);
    auto state = Pascal::TLexState::lsCode;
    int depth = 0;
    for (const auto& token : Pascal::ScanPascal(text, state)) {
        if (token.Kind != Pascal::TTokenKind::tkDirective)
            continue;
        const auto conditional = Pascal::ConditionalOf(token.Text);
        if (conditional == Pascal::TConditional::cdOpen)
            ++depth;
        else if (conditional == Pascal::TConditional::cdClose && depth > 0)
            --depth;
        if (auto extension = ArgumentOf(token.Text, "EXTENSION"); extension && !extension->empty())
            directives.Extensions.push_back({std::move(*extension), depth > 0});
        for (const auto* name : {"I", "INCLUDE"})
            if (auto file = ArgumentOf(token.Text, name);
                file && !file->empty() && *file != "+" && *file != "-" && !file->starts_with('%'))
                directives.Includes.push_back({std::move(*file), depth > 0});
    }
    return directives;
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
