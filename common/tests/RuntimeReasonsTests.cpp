// The runtime's JSON and regular expression messages in the windows' language, while the runtime itself writes English.
#include "common/ide/Kelm.OTAHelper.RuntimeReasons.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Regex.h"
#include "platform/runtime/ScopeGuard.h"
#include "tests/support/WordingChecks.h"

#include <gtest/gtest.h>

namespace Kelm {
namespace {

/// The message of what AAction throws.
template <typename TAction>
std::string MessageOf(const TAction& AAction)
{
    // Only exceptions derived from Exception are turned into text; anything else leaves the
    // function and fails the calling test.
    try {
        AAction();
    } catch (const Exception& error) {
        return error.what();
    }
    // Reached only when the action returns normally. The empty result then also fails the caller's
    // comparison, which prints the input concerned.
    ADD_FAILURE() << "Nothing was thrown";
    return {};
}

TEST(RuntimeReasons, AParsersMessageShowsInGermanWhileTheParserWritesEnglish)
{
    const struct
    {
        std::string_view Text, English, German;
    } cases[] = {
        {R"({"a":)", "Expected a value (line 1, column 6)", "Wert erwartet (Zeile 1, Spalte 6)"},
        {"{\"a\" 1}", "Expected ':' (line 1, column 6)", "':' erwartet (Zeile 1, Spalte 6)"},
        {"[1 2]", "Expected ',' or ']' (line 1, column 4)", "',' oder ']' erwartet (Zeile 1, Spalte 4)"},
        {"{}\n x", "Unexpected text after the value (line 2, column 2)",
         "Unerwarteter Text nach dem Wert (Zeile 2, Spalte 2)"},
        {R"("\q")", "Invalid escape (line 1, column 3)", "Ungültige Escape-Sequenz (Zeile 1, Spalte 3)"},
    };
    Loc::SetGerman(true);
    // Puts English back when the test ends, as the language outlasts the test and would otherwise
    // change what later tests see.
    const TScopeGuard english([] { Loc::SetGerman(false); });
    for (const auto& [text, inEnglish, inGerman] : cases) {
        const auto message = MessageOf([&] { TJson::Parse(text); });
        // Checked while German is on: the parser's message must stay English, since
        // RuntimeErrorText recognises the English wording in order to translate it.
        EXPECT_EQ(message, inEnglish) << text;
        // The German column is a string_view and needs an explicit std::string for the pair. The
        // second half must still be the message as it was thrown.
        EXPECT_EQ(RuntimeErrorText(message), (Loc::TBilingual{std::string(inGerman), message})) << text;
    }
    // Text that matches no known wording is shown unchanged instead of being dropped.
    EXPECT_EQ(RuntimeErrorText("Not from the parser").Shown, "Not from the parser");
}

/// Each reason is the library's own wording of the mistake, so that a newer library that words one otherwise fails
/// here rather than leaving English in a German window.
TEST(RuntimeReasons, TheLibrarysReasonShowsInGermanWhileTheMessageStaysEnglish)
{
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
    const TScopeGuard english([] { Loc::SetGerman(false); });
    for (const auto& [pattern, inEnglish, inGerman] : cases) {
        // Constructing the object is the whole action, because the constructor is what compiles
        // the pattern and throws.
        const auto message = MessageOf([&] { TRegex regex(pattern); });
        EXPECT_EQ(message, inEnglish) << pattern;
        // The same function as for the JSON messages, so one call serves both sources and callers
        // need not know which of them failed.
        EXPECT_EQ(RuntimeErrorText(message), (Loc::TBilingual{inGerman, message})) << pattern;
    }
    EXPECT_EQ(RuntimeErrorText("Not from the library").Shown, "Not from the library");
}

// Covers the wordings that the hand-written cases above do not provoke, by handing the complete
// table and the translating function to the shared check.
TEST(RuntimeReasons, EveryReasonReadsBackInGerman)
{
    Testing::ExpectEachWordingReadsBackInGerman(RuntimeWordings::All, RuntimeErrorText);
}

} // namespace
} // namespace Kelm
