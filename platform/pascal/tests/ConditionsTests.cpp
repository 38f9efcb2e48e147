/*
 * Checks how conditional directives decide whether a piece of source is compiled, with true, false
 * and unknown as possible answers. Each reading case is a source with a `|` in it: the helper
 * feeds the directives in front of that mark to a fresh reader in text order, then asks for the
 * reader's answer. The first test supplies a list of defined symbols, the second supplies none,
 * and the third looks at how a single directive is split.
 */
#include "platform/pascal/Conditions.h"
#include "platform/pascal/Lexer.h"

#include <gtest/gtest.h>

namespace Kelm::Pascal {
namespace {

using enum TTruth;

/// Whether the compiler reads the text at the mark `|` of the source, which the directives before it decide.
TTruth ReadingAtMark(std::string_view ASource, std::optional<std::vector<std::string>> ADefined)
{
    // A new reader for each call keeps a `{$DEFINE}` of one case from being seen by the next.
    TConditionReader reader(std::move(ADefined));
    auto state = TLexState::lsCode;
    // The text is cut at the mark, so a closing `{$ENDIF}` behind it does not reach the reader.
    // Without a mark, `find` gives npos and the whole source is read.
    for (const auto& token : ScanPascal(ASource.substr(0, ASource.find('|')), state))
        if (token.Kind == TTokenKind::tkDirective)
            reader.Take(token.Text);
    return reader.Reading();
}

TEST(Conditions, ReadsTheBranchesThatTheDefinedSymbolsChoose)
{
    // The case of `Linux` differs from `linux` and `LINUX` in the sources on purpose, which pins
    // that symbols are compared ignoring case.
    const std::vector<std::string> linux{"UNIX", "Linux", "CPUX64"};
    const struct
    {
        const char* Source;
        // Nested conditions combine like a three-valued `and`: inside the unknown `{$IFOPT R+}`,
        // `{$IFDEF UNIX}` gives trUnknown, but `{$IFDEF MSWINDOWS}` still gives trFalse. A
        // `{$DEFINE MINE}` under an unknown condition leaves MINE unknown, whereas `{$DEFINE
        // UNIX}` there changes nothing, since UNIX is defined either way.
        TTruth Reading;
    } cases[] = {
        {"{$IFDEF UNIX}|{$ENDIF}", trTrue},
        {"{$ifdef linux}|{$endif}", trTrue},
        {"{$IFDEF MSWINDOWS}|{$ENDIF}", trFalse},
        {"{$IFNDEF MSWINDOWS}|", trTrue},
        {"{$IFDEF MSWINDOWS}{$ELSE}|{$ENDIF}", trTrue},
        {"{$IFDEF UNIX}{$ELSE}|{$ENDIF}", trFalse},
        {"{$IFDEF UNIX}{$IFDEF MSWINDOWS}{$ENDIF}|{$ENDIF}", trTrue},
        {"{$IFDEF MSWINDOWS}{$IFDEF UNIX}{$ELSE}|{$ENDIF}{$ENDIF}", trFalse},
        {"{$IFDEF UNIX}{$ENDIF}|", trTrue},
        {"{$IFDEF MSWINDOWS}{$ENDIF}|", trTrue},
        {"{$IF defined(UNIX) and not Defined(MSWINDOWS)}|{$IFEND}", trTrue},
        {"{$IF defined(MSWINDOWS) or (defined(CPUX64) and defined(LINUX))}|{$IFEND}", trTrue},
        {"{$IF defined(MSWINDOWS)}{$ELSEIF defined(UNIX)}|{$ENDIF}", trTrue},
        {"{$IF defined(UNIX)}{$ELSEIF defined(CPUX64)}|{$ENDIF}", trFalse},
        {"(*$IFDEF UNIX*)|(*$ENDIF*)", trTrue},
        {"{$IFDEF UNIX remarks}|{$ENDIF}", trTrue},
        {"{$DEFINE MINE}{$IFDEF MINE}|{$ENDIF}", trTrue},
        {"{$DEFINE MINE}{$UNDEF MINE}{$IFDEF MINE}|{$ENDIF}", trFalse},
        {"{$IFDEF MSWINDOWS}{$DEFINE MINE}{$ENDIF}{$IFDEF MINE}|{$ENDIF}", trFalse},
        // What symbols alone cannot tell, and all that it encloses.
        {"{$IFOPT R+}|{$ENDIF}", trUnknown},
        {"{$IF FPC_FULLVERSION >= 30200}|{$ENDIF}", trUnknown},
        {"{$IF declared(TObject)}|{$ENDIF}", trUnknown},
        {"{$IF defined(UNIX}|{$ENDIF}", trUnknown},
        {"{$IFOPT R+}{$IFDEF UNIX}|{$ENDIF}{$ENDIF}", trUnknown},
        {"{$IFOPT R+}{$IFDEF MSWINDOWS}|{$ENDIF}{$ENDIF}", trFalse},
        {"{$IFOPT R+}{$ELSE}|{$ENDIF}", trUnknown},
        {"{$IFOPT R+}{$DEFINE MINE}{$ENDIF}{$IFDEF MINE}|{$ENDIF}", trUnknown},
        {"{$IFOPT R+}{$DEFINE UNIX}{$ENDIF}{$IFDEF UNIX}|{$ENDIF}", trTrue},
    };
    for (const auto& [source, reading] : cases)
        EXPECT_EQ(ReadingAtMark(source, linux), reading) << source;
}

TEST(Conditions, KnowsNoSymbolWithoutTheCompilers)
{
    // Without a symbol list, a name that the source has not defined is unknown rather than
    // undefined.
    EXPECT_EQ(ReadingAtMark("{$IFDEF UNIX}|{$ENDIF}", std::nullopt), trUnknown);
    EXPECT_EQ(ReadingAtMark("{$DEFINE MINE}{$IFDEF MINE}|{$ENDIF}", std::nullopt), trTrue);
    // The unknown condition ends with its `{$ENDIF}`, so the text behind it is certain again.
    EXPECT_EQ(ReadingAtMark("{$IFDEF UNIX}{$ENDIF}|", std::nullopt), trTrue);
}

TEST(Conditions, SplitsADirectiveIntoItsNameAndArgument)
{
    // The blank in front of the closing brace is dropped, while the quotes stay part of the
    // argument.
    const auto parts = SplitDirective("{$EXTENSION 'bin' }");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->Name, "EXTENSION");
    EXPECT_EQ(parts->Argument, "'bin'");
    // No blank parts a switch from its sign: in `$I+` the name ends at the letter and `+` becomes
    // the argument.
    EXPECT_EQ(SplitDirective("(*$I+*)")->Name, "I");
    EXPECT_EQ(SplitDirective("(*$I+*)")->Argument, "+");
    EXPECT_FALSE(SplitDirective("{ comment }"));
}

} // namespace
} // namespace Kelm::Pascal
