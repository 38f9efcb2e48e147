/*
 * Turns a CycloneDX SBOM in JSON into the bytes of a PDF and puts them in the output file.
 * WriteSBOMReport guards the target and logs the outcome; RenderReport loads the SBOM, validates
 * it against the profile and looks for the build data; TReport then draws the sections from top to
 * bottom. Its Draw methods build blocks and hand them to the shared FPages, which places them and
 * yields the finished bytes. The output file is touched only after rendering has succeeded, so a
 * failed run leaves an earlier report as it was.
 */
#include "sbom/engine/report/Tools.SBOMReport.h"

#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/DateTime.h"
#include "sbom/engine/detection/imports/DLLInfo.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/engine/environment/Tools.global.Identity.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/report/ComponentTable.h"
#include "sbom/engine/summary/BuildDataLookup.h"
#include "sbom/engine/summary/ReportSummaries.h"
#include "sbom/engine/validation/KelmSBom.Validation.h"

#include <fmt/core.h>

#include <algorithm>
#include <ranges>

namespace Kelm::Sbom {
namespace {

using namespace Report;

// Each column is a left edge and a width: values start at 140 and end at 545. FindingColumn moves
// its edge 10 to the right and gives up the same 10 in width, so its right edge stays where the
// content ends.
constexpr TColumn LabelColumn{Margin, 87};
constexpr TColumn ValueColumn{140, 405};
constexpr TColumn FindingColumn{Margin + 10, ContentWidth - 10};

constexpr TTextStyle TitleText{{18, pfsBold, HeadingColor}, 22};
constexpr TTextStyle SubtitleText{{10, pfsRegular, LabelColor}, 14};
constexpr TTextStyle LeadText{{8.5, pfsRegular, BodyColor}, 12};
constexpr TTextStyle HeadingText{{11, pfsBold, HeadingColor}, 16};
constexpr TTextStyle AlgorithmText{{6, pfsRegular, LabelColor}, 8};
constexpr TTextStyle DigestText{{5.5, pfsRegular, BodyColor}, 8};

// One row's look: the styles of its two columns and the space left under it. Label and value share
// a top edge, so their line heights should match within a style.
struct TRowStyle
{
    TTextStyle Label;
    TTextStyle Value;
    double Gap;
};

constexpr TRowStyle NormalRow{LabelText, BodyText, 4};
constexpr TRowStyle SmallRow{{{6, pfsRegular, LabelColor}, 9}, {{6, pfsRegular, BodyColor}, 9}, 2};

/// "<ABefore><AText><AAfter>", or nothing for an empty text.
std::string Framed(std::string_view ABefore, const std::string& AText, std::string_view AAfter = {})
{
    return AText.empty() ? AText : fmt::format("{}{}{}", ABefore, AText, AAfter);
}

// Empty parts are erased before joining, so a missing phone or email leaves no stray separator: a
// contact with just the name "Support" gives "Support" without trailing spaces.
std::string ContactText(const TJson& AContact)
{
    TStringArray parts{JsonGetStr(AContact, "name"), Framed("<", JsonGetStr(AContact, "email"), ">"),
                       JsonGetStr(AContact, "phone")};
    std::erase(parts, "");
    return Join(parts, "  ");
}

std::string_view StatusCaption(TSBOMComplianceStatus AStatus)
{
    switch (AStatus) {
    case csCompliant:
        return "Compliant";
    case csCompliantWithWarnings:
        return "Compliant with warnings";
    case csNotCompliant:
        return "Not compliant";
    // Any other status value ends here, so the Result row has a caption in every case.
    default:
        return "Not evaluated";
    }
}

// Returns a sentence even when nothing is unresolved, so the Gaps section can draw its row without
// a check. The count and the name list come from the same vector and so agree.
std::string UnresolvedUnitsText(const TJson& AComponents)
{
    TStringArray names;
    for (const auto& component : ObjectsOf(AComponents)) {
        if (IsMarkedUnresolved(component))
            names.push_back(JsonGetStr(component, "name"));
    }
    if (names.empty())
        return "None.";
    return fmt::format(
        "{} unit(s) the linker used have no source or DCU file in the search or browsing path; the SBOM lists them by name only, without supplier, version or license: {}",
        names.size(), Join(names, ", "));
}

// Keeps two cases apart that a reader must not mix up: without build data the answer is unknown,
// while build data without excluded libraries means there are none. The result has at least one
// line in either case.
TStringArray OmittedLibraryLines(const std::string& ABuildDataFile)
{
    if (ABuildDataFile.empty())
        return {"Not known: no build data (.sbomdata) of the run that wrote this SBOM was found next to it."};
    auto lines = ExcludedDllLines(ABuildDataFile);
    const auto fileName = ExtractFileName(ABuildDataFile);
    if (lines.empty())
        return {"None (build data " + fileName + ")."};
    // The text is formatted before the insertion, so lines.size() doesn't count the headline
    // itself: 3 excluded libraries give "3 imported libraries are not listed" and a result of 4
    // lines.
    lines.insert(lines.begin(), fmt::format("{} imported {} not listed as a component (build data {}):", lines.size(),
                                            lines.size() == 1 ? "library is" : "libraries are", fileName));
    return lines;
}

// Draws one report. It keeps references to the JSON and the validation result, so both must
// outlive it, and it collects its pages in FPages, so an object serves a single Render call.
class TReport
{
public:
    TReport(const TJson& ARoot, const TSBOMValidationResult& AValidation) : FRoot(ARoot), FValidation(AValidation) {}

    // The order of the calls is the order of the sections in the PDF. ReportUndrawnTexts has to
    // follow the last drawing call, because it reports what FPages gathered during drawing.
    std::string Render(const std::string& ABuildDataFile)
    {
        DrawTitle();
        DrawProduct();
        DrawIdentity();
        DrawValidation();
        DrawGaps(ABuildDataFile);
        // Counts what ObjectsOf yields, the same walk that UnresolvedUnitsText makes over the
        // components.
        DrawHeading(10, fmt::format("Components ({})", std::ranges::distance(ObjectsOf(FComponents))));
        DrawComponentTable(FPages, FComponents);
        DrawSummaries();
        DrawFindings();
        ReportUndrawnTexts();
        return FPages.Finish();
    }

private:
    const std::string& Product(std::string_view AMember) const { return JsonGetStr(FProduct, AMember); }

    /// Without a font for them, a name in Chinese or Japanese shows as boxes, and the reader could not tell why.
    void ReportUndrawnTexts() const
    {
        // Caps the names in the log line, not the count: 13 texts give the total 13, ten quoted
        // names and " and 3 more".
        constexpr size_t MostNamed = 10;
        const auto& texts = FPages.UndrawnTexts();
        if (texts.empty())
            return;
        TStringArray named;
        for (const auto& text : texts | std::views::take(MostNamed))
            named.push_back("\"" + text + "\"");
        const auto more = texts.size() > MostNamed ? fmt::format(" and {} more", texts.size() - MostNamed) : "";
        LOG.Log(Format(LogLines::SBOMReportNoInstalledFontHas.English, texts.size(), Join(named, ", "), more),
                llWarning);
    }

    void DrawTitle()
    {
        DrawParagraph(Product("name"), TitleText);
        DrawParagraph("Software Bill of Materials" + Framed("  v", Product("version")), SubtitleText);
        // Shows two times: when this report was made, in UTC, and the SBOM's own timestamp if it
        // has one. They differ when a report is made later from an older SBOM.
        DrawParagraph("Generated " + FormatDateTime("yyyy-mm-dd hh:nn", NowUtc()) + " UTC" +
                          Framed(" - SBOM of ", JsonGetStr(FMetadata, "timestamp")),
                      LabelText);
        DrawRule({2, AccentColor}, {Margin, 60}, 0, 14);
        // DrawParagraph places a block with a gap of 4 even for an empty text, hence the test.
        if (!Product("description").empty())
            DrawParagraph(Product("description"), LeadText);
    }

    void DrawProduct()
    {
        DrawIfGiven("Group", Product("group"));
        DrawIfGiven("Publisher", Product("publisher"));
        DrawIfGiven("License", FirstLicenseText(FProduct));
        DrawIfGiven("Copyright", Product("copyright"));
        DrawParty("Supplier", FProduct["supplier"], true);
        // The name is shown in any case, but URL and contacts are left out when the whole
        // manufacturer entry equals the supplier entry, as the rows above have just shown them.
        DrawParty("Manufacturer", FProduct["manufacturer"], FProduct["manufacturer"] != FProduct["supplier"]);
        DrawParty("SBOM author", FMetadata["manufacturer"], true);
        DrawIfGiven("Framework", CountProperty(FMetadata["properties"], PropertyFramework).FirstValue);
    }

    // An entity without a name loses only its name row; with AWithDetails its URLs and contacts
    // are still drawn.
    void DrawParty(std::string_view ALabel, const TJson& AEntity, bool AWithDetails)
    {
        DrawIfGiven(ALabel, JsonGetStr(AEntity, "name"));
        if (!AWithDetails)
            return;
        DrawRows("URL", AEntity["url"].Items() | std::views::transform(PrintableUrl));
        DrawRows("Contact", ObjectsOf(AEntity["contact"]) | std::views::transform(ContactText));
    }

    void DrawIdentity()
    {
        DrawRule({0.3, SeparatorColor}, {}, 4, 6);
        DrawIfGiven("PURL", Product("purl"), SmallRow);
        // Drawn with DrawRow, unlike the PURL above, so the row appears even when the SBOM has no
        // serial number.
        DrawRow("Serial", JsonGetStr(FRoot, "serialNumber"), SmallRow);
        DrawRows("Tools", ToolNamesOf(FMetadata), SmallRow);
        for (const auto& hash : HashesOf(FProduct)) {
            const auto [algorithm, digits] = SplitLabel(hash);
            auto row = FPages.NewBlock();
            // Algorithm and digits start at the same height in one block, so the taller of the two
            // sets the row height, plus 3 as spacing. A digest that takes two lines of 8 next to a
            // one-line algorithm gives 3 + 16 = 19.
            row.Height = 3 + std::max({row.AddWrapped(algorithm, AlgorithmText, LabelColumn, 0),
                                       row.AddDigest(digits, DigestText, ValueColumn, 0)});
            FPages.Place(std::move(row));
        }
    }

    void DrawValidation()
    {
        const auto& result = FValidation;
        // A taxonomy version of "-" counts as none, and Framed drops an empty one, so in both
        // cases the profile row ends after the profile version.
        const auto taxonomy = result.TaxonomyVersion == "-" ? "" : Framed(", taxonomy ", result.TaxonomyVersion);
        DrawHeading(10, "Validation");
        DrawRow("Profile", result.ProfileName + " " + result.ProfileVersion + taxonomy);
        DrawRow("Checked", result.Timestamp + " (UTC)");
        DrawRow("Result", fmt::format("{} - {} error(s), {} warning(s), {} note(s)", StatusCaption(result.Status),
                                      result.CountOf(fsError), result.CountOf(fsWarning), result.CountOf(fsInfo)));
        if (!result.Findings.empty())
            DrawRow("Findings", "Listed at the end of this report.");
    }

    void DrawGaps(const std::string& ABuildDataFile)
    {
        // DrawRows draws nothing for an empty list, not even the label. The fallback line keeps
        // the Completeness row visible and tells the reader that the SBOM makes no statement.
        auto completeness = CompletenessLines(FRoot);
        if (completeness.empty())
            completeness = {"Not stated in the SBOM (no compositions)."};
        DrawHeading(10, "Gaps");
        DrawRows("Completeness", completeness);
        DrawRow("Unresolved units", UnresolvedUnitsText(FComponents));
        DrawRows("Omitted libraries", OmittedLibraryLines(ABuildDataFile));
    }

    void DrawSummaries()
    {
        // An empty license summary ends the method, so the Origin section is left out with it.
        const auto licenses = LicenseSummaryLines(FComponents);
        if (licenses.empty())
            return;
        DrawHeading(16, "Licenses");
        DrawRows("By license", licenses);
        const auto origin = PurlTypeAndSupplierLines(FComponents);
        DrawHeading(10, "Origin");
        DrawRows("By purl type", origin.PurlTypes);
        DrawRows("By supplier", origin.Suppliers);
    }

    void DrawFindings()
    {
        if (!FValidation.Findings.empty())
            DrawHeading(16, fmt::format("Validation findings ({})", FValidation.Findings.size()));
        for (const auto& finding : FValidation.Findings) {
            // The nested Framed calls drop separators with their texts: location "metadata" and
            // field "supplier" end the headline in "   metadata/supplier", a location alone in "
            // metadata", and with neither the headline stops after the rule id.
            const auto headline = UpperCase(SeverityName(finding.Severity)) + " " + finding.RuleId +
                                  Framed("   ", finding.Location + Framed("/", finding.Field));
            auto block = FPages.NewBlock();
            // Height first holds the headline's height, which is the offset at which the message
            // starts, and then grows by the message and a gap of 6. A headline of 12 and a message
            // of 24 give 12 + 24 + 6 = 42. Setting the message before the headline has been
            // measured would print one over the other.
            block.Height = block.AddWrapped(headline, StrongText, {}, 0);
            block.Height += block.AddWrapped(finding.Message + Framed(" (", finding.Reference, ")"), BodyText,
                                             FindingColumn, block.Height) +
                            6;
            FPages.Place(std::move(block));
        }
    }

    void DrawParagraph(std::string_view AText, const TTextStyle& AStyle)
    {
        auto block = FPages.NewBlock();
        block.Height = block.AddWrapped(AText, AStyle, {}, 0) + 4;
        FPages.Place(std::move(block));
    }

    // The line lies AAbove below the top of its block, and the block ends ABelow further down: 4
    // and 6 give a height of 10. KeepWithNext ties the rule to what follows, so that it doesn't
    // close a page by itself.
    void DrawRule(TRule ARule, TColumn AColumn, double AAbove, double ABelow)
    {
        auto block = FPages.NewBlock();
        block.AddRule(ARule, AColumn, AAbove);
        block.Height = AAbove + ABelow;
        FPages.KeepWithNext(std::move(block));
    }

    void DrawHeading(double AAbove, std::string AText)
    {
        auto block = FPages.NewBlock();
        block.AddLine(std::move(AText), HeadingText, {}, 0);
        // A heading is a single line that doesn't wrap, so a fixed height works: 16 for the line
        // of HeadingText and 4 below it.
        block.Height = 20;
        FPages.Skip(AAbove);
        // Keeps the heading with the first block after it, so a caller should draw something below
        // each heading.
        FPages.KeepWithNext(std::move(block));
    }

    void DrawRow(std::string_view ALabel, std::string_view AValue, const TRowStyle& AStyle = NormalRow)
    {
        auto row = FPages.NewBlock();
        row.AddWrapped(ALabel, AStyle.Label, LabelColumn, 0);
        row.Height =
            std::max(AStyle.Value.LineHeight, row.AddWrapped(AValue, AStyle.Value, ValueColumn, 0)) + AStyle.Gap;
        FPages.Place(std::move(row));
    }

    void DrawIfGiven(std::string_view ALabel, std::string_view AValue, const TRowStyle& AStyle = NormalRow)
    {
        if (!AValue.empty())
            DrawRow(ALabel, AValue, AStyle);
    }

    /// Only the first row shows the label.
    void DrawRows(std::string_view ALabel, auto&& AValues, const TRowStyle& AStyle = NormalRow)
    {
        // std::exchange hands the label to the first row and leaves an empty view for the later
        // ones. An empty range draws no row at all.
        for (const auto& value : AValues)
            DrawRow(std::exchange(ALabel, {}), value, AStyle);
    }

    const TJson& FRoot;
    const TSBOMValidationResult& FValidation;
    // Members are initialized in the order of their declaration, and each of these reads one above
    // it: FMetadata needs FRoot, and FProduct needs FMetadata. FPages stands last because its
    // title calls Product, which reads FProduct. Reordering them would read unbound references.
    const TJson& FMetadata = FRoot["metadata"];
    const TJson& FProduct = FMetadata["component"];
    const TJson& FComponents = FRoot["components"];
    TPages FPages{"CycloneDX " + JsonGetStr(FRoot, "specVersion") + " SBOM - " + Product("name") +
                      Framed(" v", Product("version")),
                  "KELM SBOM Generator v" + GetEngineFileVersion() + " by Quarnel Systems"};
};

std::string RenderReport(const std::string& ASbomFile, const std::string& ABuildDataFile, const std::string& AProfile)
{
    if (!FileExists(ASbomFile))
        throw EFileNotFoundException(Format(LogLines::SbomFileNotFound.English, ASbomFile), ErrorFileNotFound);
    const auto root = LoadJsonObject(ASbomFile);
    if (!root)
        throw EJSONException(Format(LogLines::IsNotAJsonObject.English, ASbomFile));
    // Empty for a profile name that the validation doesn't know; findings in the SBOM are no error
    // here and simply go into the report.
    const auto validation = ValidateSBOM(*root, AProfile);
    if (!validation)
        throw EArgumentException(Format(LogLines::UnknownValidationProfile.English, AProfile));
    // The SBOM's timestamp goes into the search along with the file names. An empty result isn't
    // an error: the report then says that the omitted libraries are not known.
    const auto buildData = FindBuildDataFile(ASbomFile, ABuildDataFile, JsonGetStr((*root)["metadata"], "timestamp"));
    return TReport(*root, *validation).Render(buildData);
}

} // namespace

// Initialized with a constant address, so the pointer is set before any dynamic initializer runs.
decltype(&ReportToDefaultPdf) SBOMReportProc = ReportToDefaultPdf;

void WriteSBOMReport(const std::string& ASbomFile, const std::string& AOutputFile, const std::string& ABuildDataFile,
                     const std::string& AProfile)
{
    try {
        // An SBOM whose name ends in ".pdf" gets its own name as the default report name.
        if (SameFile(AOutputFile, ASbomFile))
            throw EArgumentException(Format(LogLines::ReportWouldReplaceSbom.English, ASbomFile));
        // RenderReport returns the complete bytes before ReplaceFileBytes is entered, so an
        // unreadable SBOM or an unknown profile fails before the old report is touched.
        ReplaceFileBytes(AOutputFile, RenderReport(ASbomFile, ABuildDataFile, AProfile));
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::SBOMReportFailed2.English, ASbomFile, ExceptionClassName(error), error.what()),
                llError);
        // Passes on the original exception with its type, so callers can still tell a missing file
        // from an unknown profile.
        throw;
    }
    LOG.Log(Format(LogLines::SBOMReportCreated.English, AOutputFile));
}

void ReportToDefaultPdf(const std::string& ASbomFile, const std::string& ABuildDataFile, const std::string& AProfile)
{
    WriteSBOMReport(ASbomFile, ChangeFileExt(ASbomFile, ".pdf"), ABuildDataFile, AProfile);
}

} // namespace Kelm::Sbom
