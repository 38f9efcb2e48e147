/*
 * Checks the text buffer against simple models and the highlighter against hand-written token
 * lists. The buffer tests read the text back line by line, repeat each random edit on a plain
 * string and walk the undo history in both directions. The highlighter test edits the buffer under
 * a live highlighter, so tokens of later lines must change with a comment that opens above them.
 */
#include "workbench/text/Highlighter.h"
#include "workbench/text/TextBuffer.h"

#include <gmock/gmock.h>
#include <random>

namespace Kelm::Workbench {
namespace {

using testing::ElementsAre;

std::vector<std::string> LinesOf(const TTextBuffer& ABuffer)
{
    std::vector<std::string> lines;
    for (int line = 1; line <= ABuffer.LineCount(); ++line)
        lines.emplace_back(ABuffer.LineText(line));
    return lines;
}

TEST(TextBuffer, SplitsAtEveryKindOfBreakBehindTheByteOrderMark)
{
    // Only CR LF counts as a pair. The final "\n\r" is two breaks, which leaves two empty lines
    // after "four".
    EXPECT_THAT(LinesOf(TTextBuffer("\xEF\xBB\xBFone\r\ntwo\nthree\rfour\n\r")),
                ElementsAre("one", "two", "three", "four", "", ""));
    EXPECT_THAT(LinesOf(TTextBuffer("\xEF\xBB\xBF")), ElementsAre(""));
}

// The pieces split and join CR LF pairs and the byte-order mark, which is where an incremental index goes wrong.
TEST(TextBuffer, RandomEditsKeepTheLineIndexExactAndUndoByteForByte)
{
    const std::vector<std::string> pieces{"", "\r", "\n", "\r\n", "x", "\n\r", "\xEF", "\xBB\xBF", "ab\ncd"};
    // The fixed seed makes a failing sequence repeat on each run.
    std::mt19937 random(7);
    TTextBuffer buffer("\xEF\xBB\xBFone\r\ntwo\n");
    std::vector<std::string> history{buffer.Bytes()};
    for (int i = 0; i < 3000; ++i) {
        auto expected = buffer.Bytes();
        // The offset may equal the size, which appends, and a length of up to 3 may reach past the
        // end. std::string::replace cuts such a length short, and Apply has to do the same.
        const TTextEdit splice{random() % (expected.size() + 1), random() % 4, pieces[random() % pieces.size()]};
        expected.replace(splice.Offset, splice.Length, splice.Text);
        buffer.Apply({splice});
        ASSERT_EQ(buffer.Bytes(), expected);
        ASSERT_EQ(LinesOf(buffer), LinesOf(TTextBuffer(expected)));
        // An edit that changes nothing gets no entry, so the history matches the undo steps one to
        // one.
        if (expected != history.back())
            history.push_back(expected);
    }
    // The last entry is the present text, so the first Undo must lead to the one before it.
    for (auto state = history.rbegin() + 1; state != history.rend(); ++state) {
        ASSERT_TRUE(buffer.Undo());
        ASSERT_EQ(buffer.Bytes(), *state);
    }
    EXPECT_FALSE(buffer.IsModified());
    while (buffer.Redo()) {
    }
    EXPECT_EQ(buffer.Bytes(), history.back());
}

TEST(TextBuffer, IsUnmodifiedExactlyAtTheSavedPointOfItsHistory)
{
    TTextBuffer buffer("a");
    buffer.Apply({{1, 0, "b"}}, TUndoMode::umTyping);
    buffer.MarkSaved();
    buffer.Apply({{2, 0, "c"}}, TUndoMode::umTyping);
    buffer.Apply({{3, 0, "d"}}, TUndoMode::umTyping);
    // One Undo takes "c" and "d" together and stops at "ab", where the text was saved.
    buffer.Undo();
    EXPECT_EQ(buffer.Bytes(), "ab") << "typing joins into one step, but not across a save";
    EXPECT_FALSE(buffer.IsModified());

    buffer.Undo();
    buffer.Apply({{1, 0, "x"}});
    EXPECT_TRUE(buffer.IsModified()) << "as many steps as when it was saved, but other ones";
}

TEST(Highlighter, FollowsCommentsAcrossLinesAndEdits)
{
    using enum TTokenKind;
    TTextBuffer buffer("x := 'it''s {';\nBEGIN 1.5 $FF\n} (*$I a*) // end");
    THighlighter highlighter(buffer);
    const auto kindsOf = [&](int ALine) {
        std::vector<TTokenKind> kinds;
        for (const auto& token : highlighter.TokensOf(ALine))
            kinds.push_back(token.Kind);
        return kinds;
    };
    EXPECT_THAT(kindsOf(1), ElementsAre(tkIdentifier, tkSymbol, tkSymbol, tkString, tkSymbol));
    EXPECT_THAT(kindsOf(2), ElementsAre(tkKeyword, tkNumber, tkNumber));
    EXPECT_THAT(kindsOf(3), ElementsAre(tkSymbol, tkDirective, tkComment));

    buffer.Apply({{0, 0, "{"}});
    EXPECT_THAT(kindsOf(2), ElementsAre(tkComment));
    EXPECT_THAT(kindsOf(3), ElementsAre(tkComment, tkDirective, tkComment));
}

} // namespace
} // namespace Kelm::Workbench
