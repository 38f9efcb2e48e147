/*
 * Checks matching, replacement, interruption and limits of the regular expressions, and the
 * literal text that can be read off the front of a pattern. Offsets are in bytes, and subjects may
 * hold bytes that are not UTF-8.
 */
#include "platform/runtime/Regex.h"

#include <gtest/gtest.h>

namespace Kelm {
namespace {

TEST(Regex, FindsGroupsAmongIllFormedBytes)
{
    const auto match =
        TRegex("^(ä+)(x)?(?<end>\\d)$", {.IgnoreCase = true, .MultiLine = true}).Match("\xFF\r\nÄä1\r\n");
    ASSERT_TRUE(match);
    // The stray byte, CR and LF come first, so the line begins at byte 3.
    EXPECT_EQ(match->Offset, 3u);
    EXPECT_EQ(match->Group(1), "Ää");
    // A group that took no part has a null pointer, which tells it from one that matched empty
    // text.
    EXPECT_EQ(match->Groups[2].data(), nullptr);
}

TEST(Regex, Replaces)
{
    // There is no group 10, so "$10" is group 1 followed by "0"; "$x" names nothing and stays.
    EXPECT_EQ(TRegex("(a)(?<n>b)").Replace("-ab-", R"(${n}\1$10$&$$\\$x)"), R"(-baa0ab$\$x-)");
    EXPECT_EQ(TRegex("x*").Replace("äx", "-"), "-ä--") << "empty matches move on by whole characters";
    EXPECT_EQ(TRegex(TRegex::Escape("a.(b")).Replace("a.(b ax(b", ""), " ax(b");
}

TEST(Regex, AMatchThatStaysBelowTheLimitAtEachPositionCanBeInterrupted)
{
    const TRegex slow(R"(\w*\w*\d)", {.Interruptible = true});
    int questions = 0;
    // The third question is answered with true, and the empty result tells an interrupted search
    // from one without a match.
    EXPECT_EQ(slow.IsMatch(std::string(3000, 'a'), [&] { return ++questions == 3; }), std::nullopt);
    EXPECT_EQ(questions, 3);
    EXPECT_EQ(slow.IsMatch("a1", [] { return false; }), true);
    EXPECT_FALSE(slow.IsMatch(std::string(100, 'a')));
}

TEST(Regex, ReportsBadPatternsAndRunawayMatches)
{
    EXPECT_THROW(TRegex("(a"), ERegularExpressionError);
    // The ways to split 100 letters into ones and twos grow exponentially, so the limit must end
    // the search with an error, not with "no match".
    EXPECT_THROW(TRegex("^(a|aa)+$").IsMatch(std::string(100, 'a') + '!'), ERegexLimitError);
}

TEST(Regex, ALiteralPrefixIsWhatEveryMatchBeginsWith)
{
    // A character that may be absent is dropped, so "colou?r" gives "colo". A bar counts as an
    // alternative only outside classes, quotes and comments, and an alternative leaves no common
    // prefix.
    for (auto [pattern, prefix] : {std::pair{R"(invoice\w*\.store)", "invoice"},
                                   {R"(^\bInvoiceArchive\.(store|load))", "InvoiceArchive."},
                                   {"colou?r", "colo"},
                                   {"ab+c", "ab"},
                                   {"xä?", "x"},
                                   {"ä{2}", ""},
                                   {"x[|]", "x"},
                                   {"ab[]|[:alpha:]]c", "ab"},
                                   {R"(ab\Q|\E)", "ab"},
                                   {"ab(?#|)c", "ab"},
                                   {"a b", "a b"},
                                   {"ab|c", ""},
                                   {"(a)|b", ""},
                                   {"[a|", ""},
                                   {"ab(?x) c|d", ""},
                                   {R"(\d+ab)", ""},
                                   {"(?i)ab", ""}})
        EXPECT_EQ(LiteralPrefix(pattern), prefix) << pattern;
}

} // namespace
} // namespace Kelm
