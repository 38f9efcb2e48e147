#include "workbench/projects/ProgramSource.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"
#include "workbench/text/PascalLexer.h"

#include <algorithm>
#include <span>

namespace Kelm::Workbench {

namespace {

using enum TTokenKind;

bool OpensUnitList(const TToken& AToken)
{
    return MatchText(AToken.Text, {"uses", "contains"});
}

std::string_view Inside(std::string_view ADelimited)
{
    return ADelimited.size() < 2 ? std::string_view() : ADelimited.substr(1, ADelimited.size() - 2);
}

TOTAModuleInfo ReadEntry(std::span<const TToken> ATokens)
{
    TOTAModuleInfo entry;
    for (const auto& token : ATokens) {
        if (token.Kind == tkString)
            entry.FileName = ReplaceAll(Inside(token.Text), "''", "'");
        else if (token.Kind == tkComment && token.Text.starts_with('{') && !entry.FileName.empty() &&
                 entry.FormName.empty())
            entry.FormName = Trim(Inside(token.Text).substr(0, Inside(token.Text).find(':')));
        else if (token.Kind != tkComment && token.Kind != tkDirective && !SameText(token.Text, "in"))
            entry.Name += token.Text;
    }
    return entry;
}

} // namespace

std::vector<TOTAModuleInfo> ReadUnitEntries(std::string_view ASource)
{
    const auto text = DecodeAnyText(ASource);
    auto state = TLexState::lsCode;
    const auto tokens = ScanPascal(text, state);

    std::vector<TOTAModuleInfo> entries;
    auto separator = std::ranges::find_if(tokens, OpensUnitList);
    while (separator != tokens.end() && separator->Text != ";") {
        const auto first = separator + 1;
        separator = std::find_if(first, tokens.end(), [](const TToken& AToken) {
            return MatchText(AToken.Text, {",", ";"});
        });
        if (auto entry = ReadEntry({first, separator}); !entry.FileName.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace Kelm::Workbench
