/*
 * Checks documents by their measured widths, by what pdftotext and pdffonts read from a finished
 * file, and by the list of undrawn texts. Both programs must be installed, along with fonts that
 * have Arial's measures and cover the scripts used here.
 */
#include "platform/os/Process.h"
#include "platform/os/TempFolder.h"
#include "platform/pdf/PdfDocument.h"

#include <gmock/gmock.h>

namespace Kelm {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

TEST(PdfDocument, MeasuresLikeArial)
{
    const TPdfDocument document(595, 842);
    EXPECT_NEAR(document.TextWidth("Hi W", {.Size = 1000}), 722 + 222 + 278 + 944, 1);
    EXPECT_NEAR(document.TextWidth("i", {.Size = 10, .Style = pfsBold}), 2.78, 0.01);
}

TEST(PdfDocument, AReaderGetsItsTextBackFromEmbeddedFonts)
{
    TPdfDocument document(595, 842);
    document.Describe("Titel \xFF", "Tests");
    document.DrawText("Größe Привет Ελλάδα ✓", {}, {50, 50, 400, 12});
    document.NewPage();
    // The explicit length keeps the NUL in the string. The literal is split because \xBF would
    // otherwise take the c as another hex digit.
    document.DrawText(std::string("a\0b\xFF\xEF\xBF\xBF"
                                  "c",
                                  8),
                      {.Style = pfsItalic}, {50, 50, 400, 12});

    const TTempFolder folder;
    const auto file = folder.Write("a.pdf", document.Finish());
    const auto text = RunAndCapture({.Program = "pdftotext", .Arguments = {file, "-"}}).Output;
    // pdftotext ends a page with \f. The NUL must come back as a blank, while .* leaves open how
    // the replacement characters are extracted.
    EXPECT_THAT(text, ContainsRegex("^Größe Привет Ελλάδα ✓\n+\fa b.*c\n+\f$"));
    const auto fonts = RunAndCapture({.Program = "pdffonts", .Arguments = {file}}).Output;
    // The columns say embedded, subset and mapped to Unicode.
    EXPECT_THAT(fonts, HasSubstr("yes yes yes"));
    EXPECT_THAT(fonts, testing::Not(HasSubstr(" no ")));
}

TEST(PdfDocument, NamesTheTextsThatNoInstalledFontCanDraw)
{
    TPdfDocument document(595, 842);
    // U+10FFFD is for private use and not a noncharacter, so it reaches the font search unchanged.
    // Its text is drawn twice but expected once.
    for (const auto* text : {"山田 太郎", "Privat \U0010FFFD", "plain", "Privat \U0010FFFD"})
        document.DrawText(text, {}, {50, 50, 400, 12});
    EXPECT_THAT(document.UndrawnTexts(), testing::ElementsAre("Privat \U0010FFFD"));
}

} // namespace
} // namespace Kelm
