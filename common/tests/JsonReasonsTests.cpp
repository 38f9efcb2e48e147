// The JSON parser's messages in the windows' language, while the parser itself writes English.
#include "common/ide/Kelm.OTAHelper.JsonReasons.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/ScopeGuard.h"

#include <gtest/gtest.h>

namespace Kelm {
namespace {

// Returns the message of the parse error. A text that parses is recorded as a failure but does not
// stop the test, so the remaining cases still run.
std::string ParserMessage(std::string_view AText)
{
    try {
        TJson::Parse(AText);
    } catch (const EJSONParseException& error) {
        return error.what();
    }
    ADD_FAILURE() << AText << " was parsed";
    return {};
}

TEST(JsonReasons, AParsersMessageShowsInGermanWhileTheParserWritesEnglish)
{
    const struct
    {
        // Lines and columns count from 1: {"a": has five characters, so the missing value is
        // reported at column 6, and in [1 2] the 2 stands at column 4.
        std::string_view Text, English, German;
    } cases[] = {
        {R"({"a":)", "Expected a value (line 1, column 6)", "Wert erwartet (Zeile 1, Spalte 6)"},
        {"{\"a\" 1}", "Expected ':' (line 1, column 6)", "':' erwartet (Zeile 1, Spalte 6)"},
        {"[1 2]", "Expected ',' or ']' (line 1, column 4)", "',' oder ']' erwartet (Zeile 1, Spalte 4)"},
        {"{}\n x", "Unexpected text after the value (line 2, column 2)",
         "Unerwarteter Text nach dem Wert (Zeile 2, Spalte 2)"},
        {R"("\q")", "Invalid escape (line 1, column 3)", "Ungültige Escape-Sequenz (Zeile 1, Spalte 3)"},
    };
    // German is on before anything is parsed, so the comparison with the English message shows
    // that the parser ignores the language.
    Loc::SetGerman(true);
    const TScopeGuard english([] { Loc::SetGerman(false); });
    for (const auto& [text, inEnglish, inGerman] : cases) {
        const auto message = ParserMessage(text);
        EXPECT_EQ(message, inEnglish) << text;
        EXPECT_EQ(JsonErrorText(message), (Loc::TBilingual{std::string(inGerman), message})) << text;
    }
    // A text without a known reason is shown unchanged.
    EXPECT_EQ(JsonErrorText("Not from the parser").Shown, "Not from the parser");
}

TEST(JsonReasons, EveryReasonHasItsGermanText)
{
    // Walks the whole list, so a wording added there without a German text fails here under its
    // key.
    for (const auto& wording : JsonWordings::All)
        EXPECT_FALSE(Loc::TextIn(true, wording.Key, "").empty()) << wording.Key;
}

} // namespace
} // namespace Kelm
