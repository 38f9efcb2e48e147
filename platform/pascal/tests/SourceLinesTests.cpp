/*
 * Checks how a span in a source text is widened to whole lines and how the start of a line is
 * found. The widening tests mark their piece with {x}, which CommentIn turns into a span, and
 * compare the grown span's text or expect no result.
 */
#include "platform/pascal/SourceLines.h"

#include <gtest/gtest.h>

namespace Kelm::Pascal {
namespace {

/// The span of the first "{x}" in the text.
TSpan CommentIn(std::string_view AText)
{
    // The end lies one behind the closing brace. The text must contain the marker, since a failed
    // find would give a meaningless span.
    const auto at = AText.find("{x}");
    return {at, at + 3};
}

TEST(SourceLines, APieceAloneOnItsLinesGrowsToThemWithTheirBreak)
{
    // The break behind the piece is taken and the one before it stays, so that deleting the lines
    // joins nothing. CR LF, LF and CR alone all count as breaks, and at the end of the text there
    // may be none to take.
    const std::pair<std::string_view, std::string_view> cases[] = {{"a;\r\n{x}\r\nb;", "{x}\r\n"},
                                                                   {"a;\r\n  \t{x}  \r\nb;", "  \t{x}  \r\n"},
                                                                   {"a;\n{x}\nb;", "{x}\n"},
                                                                   {"a;\r{x}\rb;", "{x}\r"},
                                                                   {"{x}", "{x}"},
                                                                   {"a;\r\n  {x}", "  {x}"}};
    for (const auto& [text, lines] : cases) {
        const auto grown = WholeLinesOf(text, CommentIn(text));
        ASSERT_TRUE(grown) << text;
        EXPECT_EQ(text.substr(grown->Begin, grown->Length()), lines) << text;
    }
}

TEST(SourceLines, APieceThatSharesALineWithCodeStaysAsItIs)
{
    for (const std::string_view text : {"a; {x}\r\nb;", "a;\r\n{x} b;\r\n", "a;{x}"})
        EXPECT_FALSE(WholeLinesOf(text, CommentIn(text))) << text;
}

TEST(SourceLines, ALineStartsBehindTheBreakBeforeIt)
{
    // The second line begins at offset 4, behind CR at 2 and LF at 3. An offset that is a line's
    // start already is returned as it is.
    EXPECT_EQ(LineStart("ab\r\ncd", 5), 4);
    EXPECT_EQ(LineStart("ab\r\ncd", 4), 4);
    EXPECT_EQ(LineStart("ab\r\ncd", 1), 0);
    EXPECT_EQ(LineStart("", 0), 0);
}

} // namespace
} // namespace Kelm::Pascal
