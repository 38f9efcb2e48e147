/*
 * Renders SBOMs to PDF and reads them back with pdftotext, so the tests judge the words a reader
 * would see and not the drawing calls. The fixture loads a sample SBOM, which a test may alter
 * before PagesOf writes it, creates the report and returns the text page by page. The last test
 * calls the writer directly to see what failures log and leave behind. The program pdftotext must
 * be installed.
 */
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/Json.h"
#include "sbom/engine/report/Tools.SBOMReport.h"
#include "sbom/engine/tests/EngineFixture.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace Kelm::Sbom {
namespace {

using testing::HasSubstr;

class Report : public TEngineTest
{
protected:
    /// What a PDF reader finds on each page within the box, with single blanks between the words.
    TStringArray PagesOf(const TJson& ASbom, const std::string& AProfile = "", const TStringArray& ABox = {})
    {
        // With no output name the PDF lands beside the SBOM, Stock.cdx.json giving Stock.cdx.pdf,
        // which is the file read below.
        ReportToDefaultPdf(FTemp.Write("Stock.cdx.json", ASbom.ToString()), "", AProfile);
        auto arguments = ABox;
        arguments.insert(arguments.end(), {"-layout", FTemp / "Stock.cdx.pdf", "-"});
        auto pages = Split(RunAndCapture({.Program = "pdftotext", .Arguments = arguments}).Output, '\f');
        // pdftotext ends every page with a form feed, so the split leaves one empty piece after
        // the last page.
        pages.pop_back();
        for (auto& page : pages)
            page = Join(SplitTrimmed(page, " \n"), " ");
        return pages;
    }

    // The fixture is built anew for each test, so changes made to this SBOM do not reach the next
    // one.
    TJson FSbom = TJson::Parse(ReadFileBytes(Testing::SourcePath("sbom/engine/tests/fixtures/Stock.cdx.json")));
};

void ExpectInOrder(const std::string& AText, std::initializer_list<std::string_view> AParts)
{
    // Each search starts where the previous part began, not where it ended, so a part may also lie
    // inside the one before it.
    std::size_t at = 0;
    for (const auto part : AParts) {
        at = AText.find(part, at);
        ASSERT_NE(at, std::string::npos) << '"' << part << "\" is missing or out of order in: " << AText;
    }
}

TEST_F(Report, TellsEverySectionInOrder)
{
    ExpectInOrder(
        Join(PagesOf(FSbom, "bsi"), " "),
        {"CycloneDX 1.7 SBOM - Lagerverwaltung v4.2.0",
         "Software Bill of Materials v4.2.0",
         "SBOM of 2026-03-01T08:00:00Z",
         "Supplier Müller & Söhne GmbH URL https://mueller.example.org Contact Erika Müller <erika@mueller.example.org> +49 30 123456",
         "Manufacturer Müller & Söhne GmbH SBOM author",
         "Framework VCL",
         "Serial urn:uuid:",
         "SHA-512",
         "Validation Profile",
         "Result Not compliant",
         "Gaps Completeness",
         "Unresolved units 1 unit(s)",
         "LegacyUnit",
         "Omitted libraries Not known",
         "Components (3)",
         "1 barcode 0.9.3 LGPL-2.1-only",
         "2 LegacyUnit",
         "3 ZipKit 2.1 MIT Архив Софт",
         "website https://zipkit.example.org",
         "vcs https://git.example.org/zipkit.git",
         "(c) 2020",
         "Licenses By license",
         "Origin By purl type",
         "Validation findings (",
         "ERROR BSI",
         "by Quarnel Systems"});
    EXPECT_THAT(TakeLog(), testing::Contains("SBOMReport: Created ~/Stock.cdx.pdf"));
}

TEST_F(Report, ListsTheLibrariesThatTheBuildLeftOut)
{
    // The sbomFile entry names the path that PagesOf writes afterwards. Of the two libraries only
    // kernel32.dll is expected in the sentence; zipkit.dll is not counted.
    FTemp.Write("Lager.exe.sbomdata",
                R"({"sbomFile":)" + QuoteJson(FTemp / "Stock.cdx.json") + R"(,"timestamp":"2026-03-01T08:00:00Z",
        "dlls":[{"dllName":"kernel32.dll","category":1},{"dllName":"zipkit.dll","category":4}]})");
    EXPECT_THAT(PagesOf(FSbom).front(),
                HasSubstr("1 imported library is not listed as a component (build data Lager.exe.sbomdata): "
                          "kernel32.dll - Windows system library Components"));
}

TEST_F(Report, WithoutComponentsHasNoSummaries)
{
    const auto text = Join(PagesOf(TJson::Object()), " ");
    // The findings follow the empty table's titles directly, which proves that no licence or
    // origin summary stands between them.
    EXPECT_THAT(text, HasSubstr("Components (0) # Component Version License Publisher Validation findings"));
    EXPECT_THAT(text, HasSubstr("Not stated in the SBOM (no compositions)."));
}

TEST_F(Report, ARowTallerThanAPageContinuesUnderRepeatedTitles)
{
    // Numbered words make a lost, repeated or swapped line visible.
    TStringArray words;
    for (int i = 0; i < 4000; ++i)
        words.push_back(fmt::format("word{}", i));
    // The second component in the file is barcode, which the report lists first, so its long row
    // ends just before "2 LegacyUnit".
    FSbom.Find("components")->EditItems().at(1).Set("description", Join(words, " "));

    // The box leaves out the margins: 49 + 497 + 49 = 595 and 49 + 744 + 49 = 842, an A4 page in
    // points.
    const auto pages = PagesOf(FSbom, "", {"-x", "49", "-y", "49", "-W", "497", "-H", "744"});
    ASSERT_GT(pages.size(), 3u);
    const std::string titles = " # Component Version License Publisher";
    for (std::size_t page = 1; page < 3; ++page)
        EXPECT_THAT(' ' + pages[page], testing::StartsWith(titles + " word"));
    // With the repeated titles removed, the description must read on across the page breaks
    // without a gap.
    EXPECT_THAT(ReplaceAll(Join(pages, " "), titles, ""), HasSubstr(Join(words, " ") + " 2 LegacyUnit"))
        << "words lie outside the margins";
}

TEST_F(Report, AFailureIsLoggedAndLeavesTheOldReport)
{
    const auto sbom = FTemp.Write("A.cdx.json", "{}");
    const auto output = FTemp.Write("A.pdf", "old");
    EXPECT_THROW(WriteSBOMReport(FTemp / "missing", output, "", ""), EFileNotFoundException);
    EXPECT_THROW(WriteSBOMReport(FTemp.Write("list", "[]"), output, "", ""), EJSONException);
    EXPECT_THROW(WriteSBOMReport(sbom, output, "", "foo"), EArgumentException);
    EXPECT_EQ(TakeLog().back(),
              "Error: SBOMReport: ~/A.cdx.json failed (EArgumentException: unknown validation profile \"foo\")");
    // The second write step fails, and the PDF from before must still be there unchanged.
    const TWriteFault fault(2);
    EXPECT_THROW(WriteSBOMReport(sbom, output, "", ""), EWriteError);
    EXPECT_EQ(ReadFileBytes(output), "old");
}

} // namespace
} // namespace Kelm::Sbom
