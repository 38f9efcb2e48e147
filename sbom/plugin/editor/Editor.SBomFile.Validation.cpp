// The Components and Validation tabs of the SBOM editor, and its PDF and SPDX buttons. The check runs on the document
// in the editor, unsaved changes included, and only while its tab shows; the two exports read the saved file.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/Tools.global.FileNames.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/validation/KelmSBom.Validation.h"
#include "sbom/plugin/SBOM.EngineLog.h"
#include "sbom/plugin/editor/Editor.SBomFile.h"
#include "sbom/plugin/ui/Tools.DM.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

namespace Kelm::Sbom {
namespace {

constexpr const char* ComponentsHint =
    "### Components\n\nThe `components` array of this SBOM - what the product is built from. A double-click edits an "
    "entry; the context menu adds one manually, from a virtual SBOM, from an external module package or from any "
    "CycloneDX file, and deletes the selected one.\n\nAn import is a merge, not an append: `metadata.component` of the "
    "source and its own `components` are added; an entry that already exists (same PURL, without a PURL same name and "
    "version) is not added twice. The source becomes a dependency of this product. Below it the source's own "
    "`dependencies` graph is taken over and points to the entries here; if the source has no such graph, its "
    "components hang directly from it. The `bom-ref` values of the source are kept - one already used here gets a "
    "suffix (`_2`, `_3`, ...).";
constexpr const char* FindingsHint =
    "### Findings\n\nThe result of checking this SBOM against the chosen profile: *CycloneDX 1.7* checks the document "
    "against the CycloneDX 1.7 standard, *BSI TR-03183-2* additionally against the technical guideline and the BSI property "
    "taxonomy, *CISA 2026 Min. Elements* additionally against the CISA minimum elements (2026 Minimum Elements). A "
    "document with an error is never shown as compliant, also when everything present is correct.\n\nA double-click "
    "jumps to the place of the finding: a component on the tab *Components*, the main component on *General*, "
    "supplier and manufacturer on their tabs. The check runs on the state in the editor, including changes not yet "
    "saved; after a change it runs again when the tab is shown.";
constexpr const char* SpdxHint =
    "### SPDX\n\nSaves this SBOM as SPDX 3.0.1 (JSON-LD) next to the file, as MyApp.spdx.json. The export reads the "
    "saved file; save your changes first. What SPDX cannot hold, such as licenses given as free text, is listed in the "
    "Kelm tab of the messages.";

// Indexed by the row of cmbValidationProfile, so the order has to match the captions that
// LayOutValidation adds: row 2, "CISA 2026 Min. Elements", yields "cisa-2026". A new profile needs
// an entry in both places at the same position, and BsiProfileIndex has to keep pointing at "bsi".
constexpr const char* ProfileIds[] = {"cyclonedx", "bsi", "cisa-2026"};
constexpr int BsiProfileIndex = 1;
// Start of the location of a finding inside a component; the array index follows directly, as in
// "$.components[12].purl".
constexpr std::string_view ComponentsPrefix = "$.components[";

std::string NotEvaluated()
{
    return Loc::Text("TfrmFileEditorFrame.lblValidationStatus", "Not evaluated");
}

// The translation key is built from the engine's severity name, so a new severity needs its own
// key; the name itself is passed along as the English text.
std::string SeverityText(TSBOMFindingSeverity ASeverity)
{
    const std::string name(SeverityName(ASeverity));
    return Loc::Text("Editor.Validation.Severity." + name, name);
}

/// "2 errors, 1 warning, 0 notes".
std::string CountsText(const TSBOMValidationResult& AResult)
{
    const auto errors = AResult.CountOf(fsError), warnings = AResult.CountOf(fsWarning),
               notes = AResult.CountOf(fsInfo);
    // Each count goes in twice: once to select the singular or plural wording, once to fill its
    // %d.
    return Loc::FormatCount("Editor.Validation.Errors", errors, "%d error", "%d errors", errors) + ", " +
           Loc::FormatCount("Editor.Validation.Warnings", warnings, "%d warning", "%d warnings", warnings) + ", " +
           Loc::FormatCount("Editor.Validation.Notes", notes, "%d note", "%d notes", notes);
}

std::string ComplianceText(TSBOMComplianceStatus AStatus)
{
    switch (AStatus) {
    case csCompliant:
        return Loc::Text("Editor.Validation.Compliant", "Compliant");
    case csCompliantWithWarnings:
        return Loc::Text("Editor.Validation.CompliantWithWarnings", "Compliant with warnings");
    case csNotCompliant:
        return Loc::Text("Editor.Validation.NotCompliant", "Not compliant");
    // Any status other than the three above reads the same as a check that did not run.
    default:
        return NotEvaluated();
    }
}

// Shared by all editor frames and null until SetEditorHooks runs; a click on an export button
// while its hook is null logs the "not available" text.
TEditorReportHook ReportHook = nullptr;
TEditorSpdxHook SpdxHook = nullptr;

bool FileThere(const std::string& APath)
{
    return !APath.empty() && FileExists(APath);
}

/// What an export of the saved file logs where it cannot run, and the pattern for the message of an error that ends it.
struct TExportTexts
{
    Loc::TBilingual NoFile;
    Loc::TBilingual Unavailable;
    // Kept as key and pattern rather than as a finished message, because the error text for its %s
    // exists only once the exception is caught.
    Loc::TWording Failed;
};

/// Runs an export of the saved file APath; whatever keeps it from running, or makes it fail, is logged as ATexts say.
void ExportSavedFile(const TExportTexts& ATexts, const std::string& APath, bool AAvailable,
                     const std::function<void()>& AExport)
{
    // The file test lies inside the try as well, so a standard exception from it ends in the log
    // like one from the export and does not leave the click handler.
    try {
        // The file is tested before the hook: with neither present, only the missing file is
        // logged.
        if (!FileThere(APath)) {
            LOG.Log(ATexts.NoFile, llError);
            return;
        }
        if (!AAvailable) {
            LOG.Log(ATexts.Unavailable, llError);
            return;
        }
        AExport();
    } catch (const std::exception& error) {
        LOG.Log(Loc::FormatBoth(ATexts.Failed.Key, RuntimePattern(ATexts.Failed.English), EngineErrorText(error)),
                llError);
    }
}

} // namespace

// Replaces both hooks at once, so passing null for one switches that export off. The hooks are
// read at each click, hence frames that already exist follow the change.
void SetEditorHooks(TEditorReportHook AReport, TEditorSpdxHook ASpdx)
{
    ReportHook = AReport;
    SpdxHook = ASpdx;
}

void TfrmFileEditorFrame::LayOutValidation()
{
    lvComponents.AddColumn("Name", 200);
    lvComponents.AddColumn("Version", 80);
    lvComponents.AddColumn("Type", 80);
    lvComponents.AddColumn("PURL", 350);
    lvComponents.SetHint(ComponentsHint);
    // A fixed list without free text, so the item index is enough to identify the profile.
    cmbValidationProfile.SetStyle(csDropDownList);
    for (const auto* profile : {"CycloneDX 1.7", "BSI TR-03183-2", "CISA 2026 Min. Elements"})
        cmbValidationProfile.Items().Add(profile);
    cmbValidationProfile.SetItemIndex(0);
    // File and profile texts may hold an ampersand; it is shown as such and not taken as a
    // shortcut mark.
    lblValidationStatus.SetShowAccelChar(false);
    // The status names the profile and the counts; it wraps rather than widen the view beyond its window.
    lblValidationStatus.SetWordWrap(true);
    lvFindings.AddColumn("Severity", 70);
    lvFindings.AddColumn("Rule", 60);
    lvFindings.AddColumn("Component", 150);
    lvFindings.AddColumn("Location", 180);
    lvFindings.AddColumn("Message", 600);
    lvFindings.SetHint(FindingsHint);
    btnExportSpdx.SetHint(SpdxHint);
    tabComponents.SetLayout(Column({Grow(lvComponents)}));
    tabValidation.SetLayout(
        Column({Row({CaptionOf(cmbValidationProfile), cmbValidationProfile, btnValidate, Grow(lblValidationStatus)}),
                Grow(lvFindings)}));
    // Without the data module the button simply stays without its picture.
    if (DM)
        btnGenerateReport.SetGlyph(DM->Images.GetBitmap(siPDF));
}

void TfrmFileEditorFrame::WireValidation()
{
    btnValidate.OnClick = [this] { RunValidation(); };
    // A choice made here marks the profile as the user's own, which keeps SyncValidationProfile
    // from replacing it at the next edit. LoadFromBuffer drops the mark when a different file is
    // loaded.
    cmbValidationProfile.OnChange = [this] {
        FProfileChosen = true;
        RunValidation();
    };
    // Catches up on a check that RefreshValidation put off while another tab was showing. A result
    // that is still current is kept, so switching back and forth does not check again.
    pgcMain.OnChange = [this] {
        if (pgcMain.ActivePage() == &tabValidation && !FValidated)
            RunValidation();
    };
    // Row n of the list belongs to FFindings[n], because RunValidation fills both in the same
    // order; sorting the list alone would send the jump to the wrong place. The range test also
    // covers a row of -1, when nothing is selected.
    lvFindings.OnDblClick = [this] {
        if (const int row = lvFindings.ItemIndex(); row >= 0 && row < static_cast<int>(FFindings.size()))
            JumpToFinding(FFindings[static_cast<size_t>(row)]);
    };
    btnGenerateReport.OnClick = [this] { btnGenerateReportClick(); };
    btnExportSpdx.OnClick = [this] { btnExportSpdxClick(); };
}

// Lets the profile follow the BSI checkbox until the user picks one: checked gives row 1,
// unchecked row 0. It has to run before a check or report that should reflect the checkbox.
void TfrmFileEditorFrame::SyncValidationProfile()
{
    if (!FProfileChosen)
        cmbValidationProfile.SetItemIndex(chkBsiProfile.Checked() ? BsiProfileIndex : 0);
}

std::string TfrmFileEditorFrame::ValidationProfileId() const
{
    const int index = cmbValidationProfile.ItemIndex();
    // An index outside the table, such as -1 for no selection, falls back to the first profile,
    // "cyclonedx".
    return ProfileIds[index >= 0 && index < static_cast<int>(std::size(ProfileIds)) ? index : 0];
}

// Called after each change of the document. With the tab showing it checks at once; otherwise it
// only discards the old result, which saves a full check per edit and leaves FValidated false, the
// signal for the tab's OnChange handler to run it later.
void TfrmFileEditorFrame::RefreshValidation()
{
    if (pgcMain.ActivePage() == &tabValidation)
        return RunValidation();
    FValidated = false;
    FFindings.clear();
    lvFindings.Clear();
    lblValidationStatus.SetCaption(NotEvaluated());
}

void TfrmFileEditorFrame::RunValidation()
{
    // Reset first, so that leaving early, or by an exception, leaves the check marked as still due
    // and no old findings behind.
    FValidated = false;
    FFindings.clear();
    lvFindings.Clear();
    // No parsed document and a check that returns no result end the same way: the status says not
    // evaluated and the list stays empty.
    const auto result = FJson ? ValidateSBOM(*FJson, ValidationProfileId()) : std::nullopt;
    if (!result) {
        lblValidationStatus.SetCaption(NotEvaluated());
        return;
    }
    // Kept beyond this call because a double-click needs the whole finding, while the list holds
    // only its display texts.
    FFindings = result->Findings;
    // The location column joins path and field when there is a field: "$.metadata" with field
    // "supplier" reads "$.metadata / supplier".
    for (const auto& finding : FFindings)
        lvFindings.Add(SeverityText(finding.Severity),
                       {finding.RuleId, finding.BomRef,
                        finding.Field.empty() ? finding.Location : finding.Location + " / " + finding.Field,
                        FindingText(finding.Message)});
    auto profile = result->ProfileName + " " + result->ProfileVersion;
    // An empty version or "-" means there is no taxonomy to name, so the status leaves that part
    // out.
    if (!result->TaxonomyVersion.empty() && result->TaxonomyVersion != "-")
        profile += Loc::Format("Editor.Validation.Taxonomy", ", taxonomy %s", result->TaxonomyVersion);
    lblValidationStatus.SetCaption(Loc::Format("Editor.Validation.Status", "%s - %s - checked against %s",
                                               ComplianceText(result->Status), CountsText(*result), profile));
    // Set last, once list and status both show this result.
    FValidated = true;
}

// Finds the position in the components array that a finding refers to, or -1. The index in the
// location wins; the bom-ref is searched only if the location yields none. An index from the
// location is not compared with the array here, so the caller has to check the range.
int TfrmFileEditorFrame::FindingComponentIndex(const std::string& ALocation, const std::string& ABomRef) const
{
    if (ALocation.starts_with(ComponentsPrefix)) {
        // Takes the first bracket after the prefix, so later ones do not matter: in
        // "$.components[12].licenses[0]" the prefix is 13 characters long, the bracket is found at
        // 15, and the two characters between give 12. Empty brackets or text that is not a number
        // go on to the bom-ref search.
        const auto close = ALocation.find(']', ComponentsPrefix.size());
        if (close != std::string::npos && close > ComponentsPrefix.size())
            if (const auto index = TryStrToInt(
                    std::string_view(ALocation).substr(ComponentsPrefix.size(), close - ComponentsPrefix.size())))
                return *index;
    }
    const auto* components = FJson ? JsonGetArray(*FJson, "components") : nullptr;
    // An empty reference names nothing and must not match an entry whose own bom-ref is empty.
    if (ABomRef.empty() || !components)
        return -1;
    const auto& items = components->Items();
    // With a duplicate bom-ref the first entry wins. Entries that are not objects are passed over
    // but still counted, so the result remains the array position.
    for (size_t index = 0; index < items.size(); ++index)
        if (items[index].IsObject() && items[index]["bom-ref"].Text() == ABomRef)
            return static_cast<int>(index);
    return -1;
}

void TfrmFileEditorFrame::JumpToFinding(const TSBOMFinding& AFinding)
{
    // The array position is used directly as the row number, so the component list has to keep one
    // row per array entry in array order. A position past the last row falls through to the tabs
    // below.
    if (const int index = FindingComponentIndex(AFinding.Location, AFinding.BomRef);
        index >= 0 && index < lvComponents.Count()) {
        pgcMain.SetActivePage(&tabComponents);
        lvComponents.SetItemIndex(index);
        lvComponents.Item(index).MakeVisible();
        if (lvComponents.CanFocus())
            lvComponents.SetFocus();
        return;
    }
    const auto& location = AFinding.Location;
    const auto& field = AFinding.Field;
    // The bare "$.metadata" has to match exactly before the field decides. Field "supplier" at
    // "$.metadata" opens the supplier tab, but at "$.metadata.component" it concerns the main
    // component and ends on General, as does any location not recognised here.
    if (location.starts_with("$.metadata.manufacturer") || (location == "$.metadata" && field == "manufacturer"))
        pgcMain.SetActivePage(&tabManufacturer);
    else if (location.starts_with("$.metadata.supplier") || (location == "$.metadata" && field == "supplier"))
        pgcMain.SetActivePage(&tabSupplier);
    else if (location.starts_with("$.metadata.component.externalReferences"))
        pgcMain.SetActivePage(&tabExtRefs);
    else
        pgcMain.SetActivePage(&tabGeneral);
}

void TfrmFileEditorFrame::btnGenerateReportClick()
{
    const TExportTexts texts{
        Loc::FormatBoth("Log.ReportNoFile", "Generate Report: No SBOM file loaded"),
        Loc::FormatBoth("Log.ReportUnavailable", "Generate Report: Report generator not available"),
        {"Log.ReportFailed", "Generate Report: %s"}};
    // The lambda runs before ExportSavedFile returns, so it may use this frame directly, and the
    // hook has already been tested when it is called.
    ExportSavedFile(texts, FFileName, ReportHook != nullptr, [this] {
        // Brings the profile in line with the BSI checkbox, so the report uses the same profile as
        // the Validation tab, including one the user picked there.
        SyncValidationProfile();
        // A report that was not written is logged by the engine; an older PDF beside the file is not opened then.
        if (!ReportHook(FFileName, "", ValidationProfileId()))
            return;
        LOG.Log(Loc::FormatBoth("Log.ReportDone", "Generate Report: Done"));
        // The hook has to have written its PDF under exactly this name, the path of the SBOM with
        // its extension replaced; it does not return a name of its own.
        OpenWithDefaultApp(ChangeFileExt(FFileName, ".pdf"));
    });
}

void TfrmFileEditorFrame::btnExportSpdxClick()
{
    const TExportTexts texts{Loc::FormatBoth("Log.SpdxNoFile", "Export SPDX: No SBOM file loaded"),
                             Loc::FormatBoth("Log.SpdxUnavailable", "Export SPDX: SPDX export not available"),
                             {"Log.SpdxFailed", "Export SPDX: %s"}};
    ExportSavedFile(texts, FFileName, SpdxHook != nullptr, [this] {
        // When the hook returns false, no success line is written here; an exception from it is
        // logged by ExportSavedFile.
        if (SpdxHook(FFileName))
            LOG.Log(Loc::FormatBoth("Log.SpdxDone", "Export SPDX: %s", SpdxFileNameFor(FFileName)));
    });
}

} // namespace Kelm::Sbom
