#include "workbench/projects/FormFile.h"

#include "platform/pascal/Lexer.h"
#include "platform/runtime/Text.h"

namespace Kelm::Workbench {

std::optional<TFormRoot> ReadFormRoot(std::string_view AText)
{
    if (AText.starts_with("\xEF\xBB\xBF"))
        AText.remove_prefix(3);
    const auto text = TrimView(AText);
    auto state = Pascal::TLexState::lsCode;
    const auto tokens = Pascal::ScanPascal(text.substr(0, text.find_first_of("\r\n")), state);
    if (tokens.size() < 4 || !MatchText(tokens[0].Text, {"object", "inherited", "inline"}) || tokens[2].Text != ":")
        return std::nullopt;
    for (const auto index : {1, 3})
        if (tokens[index].Kind != Pascal::TTokenKind::tkIdentifier)
            return std::nullopt;
    return TFormRoot{LowerCase(tokens[0].Text), std::string(tokens[1].Text), std::string(tokens[3].Text)};
}

} // namespace Kelm::Workbench
