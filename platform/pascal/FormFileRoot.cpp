/*
 * Reads the kind, name and class of a form's root object by running the first line of the trimmed
 * text through the Pascal lexer.
 */
#include "platform/pascal/FormFileRoot.h"

#include "platform/pascal/Lexer.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"

namespace Kelm::Pascal {

namespace {

bool IsWord(const TToken& AToken)
{
    return AToken.Kind == TTokenKind::tkIdentifier || AToken.Kind == TTokenKind::tkKeyword;
}

} // namespace

std::optional<TFormFileRoot> ParseDfmHeader(std::string_view AText)
{
    const auto text = TrimView(AText.substr(Utf8BomLength(AText)));
    auto state = TLexState::lsCode;
    const auto tokens = ScanPascal(text.substr(0, text.find_first_of("\r\n")), state);
    // The count is tested before any token is touched; tokens behind the class name are ignored.
    if (tokens.size() < 4 || !MatchText(tokens[0].Text, {"object", "inherited", "inline"}) || tokens[2].Text != ":" ||
        !IsWord(tokens[1]) || !IsWord(tokens[3]))
        return std::nullopt;
    return TFormFileRoot{LowerCase(tokens[0].Text), std::string(tokens[1].Text), std::string(tokens[3].Text)};
}

} // namespace Kelm::Pascal
