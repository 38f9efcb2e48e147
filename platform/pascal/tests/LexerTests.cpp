/*
 * Checks how Pascal text is cut into tokens, by three routes: the scan of a whole text, the lexer
 * that hands out one token at a time, and the scan for comments alone. The last is compared with
 * the comments of the full scan, so the two must agree on where strings, directives and comments
 * begin.
 */
#include "platform/pascal/Lexer.h"

#include <gmock/gmock.h>

#include <string>

namespace Kelm::Pascal {
namespace {

/// Each token as "kind:text", the kinds as letters: identifier, keyword, number, string, comment, directive, symbol.
std::string Tokens(std::string_view ASource)
{
    auto state = TLexState::lsCode;
    std::string tokens;
    // The kind's numeric value indexes the letters, so their order must follow that of the
    // enumeration; a kind added or moved there needs the same change here.
    for (const auto& token : ScanPascal(ASource, state))
        tokens += std::string(1, "iknscdy"[static_cast<int>(token.Kind)]) + ":" + std::string(token.Text) + " ";
    return tokens;
}

TEST(Lexer, TellsKeywordsDirectivesAndCommentsApart)
{
    // Keywords match as whole words in any case, and a leading `&` turns one into an identifier.
    // The last row pins that non-ASCII blanks part tokens instead of joining a name.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"abstract XOR With implementation", "k:abstract k:XOR k:With k:implementation "},
        {"implementations &begin Result _in Größe x", "i:implementations i:&begin i:Result i:_in i:Größe i:x "},
        {"{$R+} {x} (*$I a*) (*y*) (c) //z", "d:{$R+} c:{x} d:(*$I a*) c:(*y*) y:( i:c y:) c://z "},
        {"'it''s' #13 $FF 1.5 a.b", "s:'it''s' s:#13 n:$FF n:1.5 i:a y:. i:b "},
        {"A\u00A0B\u2003C\u00A0", "i:A i:B i:C "}};
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(Tokens(source), expected) << source;
}

TEST(Lexer, HandsOutTokensOneByOneAndKeepsWhatIsOpen)
{
    TLexer lexer("uses A; { open");
    EXPECT_EQ(lexer.Next()->Text, "uses");
    // `uses` and the blank take offsets 0 to 4, so `A` starts at 5.
    EXPECT_EQ(lexer.Next()->Offset, 5u);
    EXPECT_EQ(lexer.State(), TLexState::lsCode);
    lexer.Next();
    EXPECT_EQ(lexer.Next()->Kind, TTokenKind::tkComment);
    // An unclosed comment is still handed out as a token, and the state records what is open at
    // the end of the text.
    EXPECT_EQ(lexer.State(), TLexState::lsBraceComment);
    EXPECT_FALSE(lexer.Next());
}

TEST(Lexer, FindsTheSameCommentsWithoutTokenisingTheCode)
{
    // Comment openers inside strings, the `(c)` and the single `/` must not count as comments, nor
    // must the two directives.
    constexpr std::string_view source = "x := '{ no' + '' + 'it''s // no'; { a } (* b *) (c) // d\r\n"
                                        "{$IFDEF X} y := a / b; (*$R+*) {unclosed";
    auto state = TLexState::lsCode;
    std::vector<std::string_view> expected;
    for (const auto& token : ScanPascal(source, state))
        if (token.Kind == TTokenKind::tkComment)
            expected.push_back(token.Text);
    std::vector<std::string_view> found;
    for (const auto& token : ScanComments(source))
        found.push_back(token.Text);
    EXPECT_EQ(found, expected);
    // The comments are `{ a }`, `(* b *)`, the `//` one and `{unclosed`. The count keeps the test
    // from passing with two empty lists.
    EXPECT_EQ(found.size(), 4u);
}

} // namespace
} // namespace Kelm::Pascal
