/*
 * Checks a substring search with optional case folding, and the choice of a literal part that can
 * stand in for a case-blind expression as a first test. The finder is run at many offsets among
 * near misses. The part is then compared with what TRegex matches, because a part that misses such
 * a text would hide a real match.
 */
#include "platform/runtime/LiteralFinder.h"
#include "platform/runtime/Regex.h"

#include <gtest/gtest.h>

namespace Kelm {
namespace {

TEST(LiteralFinder, FindsTheFirstPlaceAtAnyOffsetPastNearMisses)
{
    const TLiteralFinder blind("InvoiceArchive", true);
    const TLiteralFinder exact("InvoiceArchive", false);
    // Near misses share the probed letters; "@" would match "`" if case were folded beyond letters.
    const std::string filler = "InvoiceArchivX Invoice@rchive nvoiceArchive ";
    // The match starts at twice the value of at, so the offsets run from 0 to 78 in steps of two.
    for (size_t at = 0; at < 40; ++at) {
        const auto text = filler.substr(0, at % filler.size()) + std::string(at, '.') + "INVOICEarchive" + filler;
        const size_t place = text.find("INVOICEarchive");
        EXPECT_EQ(blind.Find(text), place) << at;
        EXPECT_EQ(blind.Find(text, place + 1), TLiteralFinder::npos) << at;
        EXPECT_EQ(exact.Find(text), TLiteralFinder::npos) << at;
        // Cut one letter short of the 14, the literal must not be found at the end of the text.
        EXPECT_EQ(blind.Find(text.substr(0, place + 13)), TLiteralFinder::npos) << at;
    }
    EXPECT_EQ(exact.Find("xxInvoiceArchive"), 2u);
    EXPECT_EQ(blind.Find(""), TLiteralFinder::npos);
}

TEST(LiteralFinder, APartForCaseBlindMatchesKeepsToLettersWithoutOtherVariants)
{
    // K also matches the Kelvin sign and s the long s, both outside ASCII, so these letters are
    // left out, as is "Ä". An empty part stands for no finder.
    for (auto [literal, part] : {std::pair{"Kelvin", "elvin"}, {"Äpfelmus", "pfelmu"}, {"a.b", "a.b"}, {"ſk", ""}}) {
        const auto finder = TLiteralFinder::ForPartOf(literal, true);
        EXPECT_EQ(finder ? finder->Size() : 0, std::string_view(part).size()) << literal;
    }
    EXPECT_EQ(TLiteralFinder::ForPartOf("Äpfel", false)->Size(), std::string_view("Äpfel").size());
    EXPECT_FALSE(TLiteralFinder::ForPartOf("", false));

    // Whatever the case-blind expression finds, the part finds too.
    for (auto [literal, text] : {std::pair{"kelvin", "\u212Aelvin"}, {"ÄPFEL", "äpfel"}, {"sun", "\u017Fun"}}) {
        const TRegex expression(TRegex::Escape(literal), {.IgnoreCase = true});
        ASSERT_TRUE(expression.IsMatch(text)) << literal;
        const auto finder = TLiteralFinder::ForPartOf(literal, true);
        // No finder at all is acceptable here, since then no text is ruled out.
        EXPECT_TRUE(!finder || finder->Find(text) != TLiteralFinder::npos) << literal;
    }
}

} // namespace
} // namespace Kelm
