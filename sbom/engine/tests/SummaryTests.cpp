/*
 * Pins the summary lines of an SBOM, the wrapping of text and the search for the build data of a
 * run. The summary tests parse small documents in memory and compare whole lines, so wording,
 * plural and order all count. The last test writes files through the fixture and then reads its
 * log, so a warning too many fails it as well.
 */
#include "platform/runtime/Unicode.h"
#include "sbom/engine/summary/BuildDataLookup.h"
#include "sbom/engine/summary/ReportSummaries.h"
#include "sbom/engine/summary/TextWrapping.h"
#include "sbom/engine/tests/EngineFixture.h"
#include "sbom/engine/tests/JsonText.h"

namespace Kelm::Sbom {
namespace {

TEST(SbomSummaries, CountsLicencesPurlTypesAndSuppliers)
{
    // The bare 5 is no object and is left out, so four components remain. PKG:NuGet and pkg:nuget
    // fall under one type, while pkg:/c names no type and counts as having no purl.
    const auto components = Json(R"([5,
        {'purl':'PKG:NuGet/a','supplier':{'name':' beta '},'licenses':[{'license':{'id':'MIT'}}]},
        {'purl':'pkg:nuget/b','supplier':{'name':'Alpha'},'licenses':[{'expression':'MIT'}]},
        {'purl':'pkg:/c','licenses':[{'expression':'LGPL-2.1-only'}]}, {}])");
    EXPECT_EQ(LicenseSummaryLines(components),
              (TStringArray{"MIT: 2 components", "LGPL-2.1-only: 1 component - weak copyleft",
                            "No license stated: 1 component"}));
    const auto lines = PurlTypeAndSupplierLines(components);
    EXPECT_EQ(lines.PurlTypes, (TStringArray{"nuget: 2 components", "No purl: 2 components"}));
    // The line for missing suppliers stays last although its count is the highest.
    EXPECT_EQ(lines.Suppliers,
              (TStringArray{"Alpha: 1 component", "beta: 1 component", "No supplier stated: 2 components"}));
}

TEST(SbomSummaries, ClassifiesCopyleft)
{
    // An exception after WITH adds no copyleft, AND takes the strongest part, and OR beside a
    // permissive licence leaves a choice.
    const std::pair<const char*, TCopyleftClass> cases[] = {
        {"MIT OR Zlib", ccNone},
        {"GPL-like", ccNone},
        {"MIT WITH GPL-3.0-linking-exception", ccNone},
        {"epl-2.0 AND MIT", ccWeak},
        {"EUPL-1.2 AND MPL-2.0", ccStrong},
        {"(MPL-2.0 OR Apache-2.0)", ccChoice},
    };
    for (const auto& [text, copyleft] : cases)
        EXPECT_EQ(CopyleftClassOfExpression(text), copyleft) << text;
}

TEST(SbomSummaries, NamesToolsAndCompleteness)
{
    // The plain tools array names the vendor, the components form the publisher; the empty entry
    // is dropped.
    const auto tools = "[{'name':'A','version':'1','publisher':'P','vendor':'V'},{}]";
    EXPECT_EQ(ToolNamesOf(Json(fmt::format("{{'tools':{}}}", tools))), TStringArray{"A 1 (V)"});
    EXPECT_EQ(ToolNamesOf(Json(fmt::format("{{'tools':{{'components':{}}}}}", tools))), TStringArray{"A 1 (P)"});
    EXPECT_EQ(CompletenessLines(Json(R"({'components':[{'bom-ref':'c'},{'components':[{'bom-ref':'c','name':'Core'}]}],
        'compositions':[{'aggregate':'complete','dependencies':['c'],'assemblies':['a','b']},{'dependencies':['lost']}]})")),
              (TStringArray{"Dependencies of Core: complete", "Assemblies of 2 components: complete",
                            "Dependencies of lost: not stated"}));
}

TEST(SbomSummaries, WrapsAtBlanksThenPunctuationThenAnywhere)
{
    const auto wrap = [](std::string_view AText, double AWidth) {
        return Join(WrapTextToWidth(AText, AWidth, [](std::string_view ALine) { return Utf16Length(ALine); }), "|");
    };
    EXPECT_EQ(wrap("one two three\r\n\rfour", 8), "one two|three||four");
    EXPECT_EQ(wrap("see https://host.org/path/x y", 10), "see|https://|host.org/|path/x y");
    // Four units, although ä takes two bytes; the leading hyphen is no place to break.
    EXPECT_EQ(wrap("-äbcdefgh", 4), "-äbc|defg|h");
    // Each emoji is two units wide, yet a character that exceeds the width is kept whole on its
    // own line.
    EXPECT_EQ(wrap("😀😀", 1), "😀|😀");
    EXPECT_EQ(wrap(std::string(150, 'x'), 100), std::string(100, 'x') + "|" + std::string(50, 'x'));
}

using SbomBuildData = TEngineTest;

TEST_F(SbomBuildData, BelongsToTheRunThatWroteTheSbom)
{
    const auto sbom = FTemp.Write("App.cdx.json", "{}");
    const auto write = [&](const char* AName, const char* ATimestamp, const char* ASbom) {
        return FTemp.Write(AName, TJson::Object({{"timestamp", ATimestamp}, {"sbomFile", FTemp / ASbom}}).ToString());
    };
    const auto stale = write("a.sbomdata", "", "App.cdx.json");
    write("b.sbomdata", "now", "Other.cdx.json");
    const auto own = write("c.sbomdata", "now", "APP.cdx.json");
    EXPECT_EQ(FindBuildDataFile(sbom, "", "now"), own);
    EXPECT_EQ(FindBuildDataFile(sbom, own, "now"), own);
    // An empty run timestamp matches nothing, not even a.sbomdata with its empty one.
    EXPECT_EQ(FindBuildDataFile(sbom, "", ""), "");
    // A path that was given is not replaced by a search, though c.sbomdata would match.
    EXPECT_EQ(FindBuildDataFile(sbom, stale, "now"), "");
    EXPECT_EQ(FindBuildDataFile(sbom, FTemp / "gone", "now"), "");
    EXPECT_EQ(TakeLog(),
              (TStringArray{"Warning: SBOMReport: build data ~/a.sbomdata belongs to another run than ~/App.cdx.json",
                            "Warning: SBOMReport: build data not found: ~/gone"}));
}

} // namespace
} // namespace Kelm::Sbom
