// A regular expression's compile errors in the windows' language, while `TRegex` writes English.
#include "common/ide/Kelm.OTAHelper.RegexReasons.h"
#include "platform/runtime/Regex.h"
#include "platform/runtime/ScopeGuard.h"

#include <gtest/gtest.h>

namespace Kelm {
namespace {

// Compiles the pattern only for its failure. A pattern that does compile records a test failure
// and yields an empty text, so the caller's comparisons fail as well but its loop goes on to the
// remaining cases.
std::string CompileError(const std::string& APattern)
{
    try {
        TRegex regex(APattern);
    } catch (const ERegularExpressionError& error) {
        return error.what();
    }
    ADD_FAILURE() << APattern << " compiled";
    return {};
}

/// Each reason is the library's own wording of the mistake, so that a newer library that words one otherwise fails
/// here rather than leaving English in a German window.
TEST(RegexReasons, TheLibrarysReasonShowsInGermanWhileTheMessageStaysEnglish)
{
    // The offsets pin where the compiler gives up, counted from 0: "(ab" is found open only at its
    // end, offset 3, while "[z-a]" fails at the "a" that closes the range, also offset 3.
    const struct
    {
        std::string Pattern, English, German;
    } cases[] = {
        {"(ab", "Error in regular expression at offset 3: missing closing parenthesis",
         "Fehler im regulären Ausdruck an Position 3: schließende Klammer fehlt"},
        {"ab)", "Error in regular expression at offset 2: unmatched closing parenthesis",
         "Fehler im regulären Ausdruck an Position 2: schließende Klammer ohne öffnende"},
        {"[ab", "Error in regular expression at offset 3: missing terminating ] for character class",
         "Fehler im regulären Ausdruck an Position 3: schließende ] der Zeichenklasse fehlt"},
        {"*a", "Error in regular expression at offset 0: quantifier does not follow a repeatable item",
         "Fehler im regulären Ausdruck an Position 0: Quantor folgt keinem wiederholbaren Element"},
        {"a{3,2}", "Error in regular expression at offset 5: numbers out of order in {} quantifier",
         "Fehler im regulären Ausdruck an Position 5: Zahlen in falscher Reihenfolge im Quantor {}"},
        {"[z-a]", "Error in regular expression at offset 3: range out of order in character class",
         "Fehler im regulären Ausdruck an Position 3: Bereich in falscher Reihenfolge in der Zeichenklasse"},
        {"a\\", "Error in regular expression at offset 2: \\ at end of pattern",
         "Fehler im regulären Ausdruck an Position 2: \\ am Ende des Ausdrucks"},
        {"(?<=a+)b", "Error in regular expression at offset 0: lookbehind assertion is not fixed length",
         "Fehler im regulären Ausdruck an Position 0: Lookbehind-Bedingung hat keine feste Länge"},
    };
    Loc::SetGerman(true);
    // The language is set outside this test's own objects, so it has to go back to English on
    // leaving the scope, or later tests in the same run would start in German.
    const TScopeGuard english([] { Loc::SetGerman(false); });
    for (const auto& [pattern, inEnglish, inGerman] : cases) {
        const auto message = CompileError(pattern);
        // German is already on here, so this shows that the exception's own text does not follow
        // the language.
        EXPECT_EQ(message, inEnglish) << pattern;
        // Compares the whole pair: the German text to show and, beside it, the untouched English
        // message.
        EXPECT_EQ(RegexErrorText(message), (Loc::TBilingual{inGerman, message})) << pattern;
    }
    // A message that the wordings do not cover comes back as it is, even with German on.
    EXPECT_EQ(RegexErrorText("Not from the library").Shown, "Not from the library");
}

// Walks the table itself, so a wording added without a German text fails here, with its key in the
// output, even if no pattern above provokes it.
TEST(RegexReasons, EveryReasonHasItsGermanText)
{
    for (const auto& wording : RegexWordings::All)
        EXPECT_FALSE(Loc::TextIn(true, wording.Key, "").empty()) << wording.Key;
}

} // namespace
} // namespace Kelm
