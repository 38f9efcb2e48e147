/*
 * Edits skipped folder names, ceilings and component entries on three tabs and checks them while
 * they change. LoadSettings fills the grids, the row buttons and GridSetEditText handle edits and
 * refresh the problem lines, and SaveSettings writes skip list and ceilings each time but
 * component entries only after a change. Row r of the component grid belongs to FComponents[r -
 * 1], which keeps the fields the grid cannot show, so code that adds or removes rows must change
 * both. ValidateContents and the red lines share CollectProblems, though only some problems refuse
 * the page.
 */
#include "sbom/plugin/options/SBOM.Options.DetectionFrame.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LabeledControl.h"
#include "sbom/engine/detection/packages/SBOM.PackageDetection.h"
#include "sbom/engine/detection/paths/Tools.PathResolver.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"
#include "sbom/plugin/SBOM.EngineLog.h"
#include "sbom/plugin/SBOM.Windows.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

namespace Kelm::Sbom {
namespace {

constexpr const char* SkipHint =
    "### Skipped folders\n\nWhen a unit belongs to no known package, the SBOM names the package after a folder above "
    "the unit. The folders listed here are skipped on the way up, so that names such as `Source`, `Win32` or "
    "`Delphi37.win32` do not become the package name.\n\nEach line is a folder name, a pattern with `*` and `?`, or a "
    "regular expression with the prefix `re:` that has to match the whole name. Upper and lower case do not matter. "
    "An invalid entry is shown in red below the list and is not saved.\n\n**Add defaults** adds the default entries "
    "of a newer version that the list does not know yet. Your own entries stay, and a default you removed does not "
    "come back.\n\nTakes effect on the next SBOM run.";
constexpr const char* CeilingsHint =
    "### Ceilings\n\nFolders the package detection never goes above, for example the folder that holds all your "
    "libraries. A ceiling is never a package itself, and no folder above it is searched for an SBOM or another "
    "marker.\n\nEach line is an absolute path; macros such as `$(BDS)` or `$(DXVCL)` are allowed. A line whose macro "
    "has no value or whose folder does not exist has no effect and is shown in red below the list.\n\nTakes effect on "
    "the next SBOM run.";
constexpr const char* ComponentsHint =
    "### Component entries\n\nEverything in the folder **Root** or below it belongs to one component, whatever the "
    "folders below are called. Enter a **Name**, a **purl** without version, or both.\n\n**Root** may contain macros "
    "such as `$(DXVCL)` and, in its last folder, the placeholder `{version}`, for example `TeeChart{version}`; the "
    "folder name then gives the version. **Version** is a fixed version and takes precedence. A version read from a "
    "file can be entered in `package-map.json` in the data folder, where these entries are stored.\n\nIf a virtual "
    "SBOM matches the entry, it supplies the details of the component; the line below the table names it. An SBOM "
    "file of the vendor in the folders of the component takes precedence over the entry.\n\nTakes effect on the next "
    "SBOM run.";

constexpr int ComponentColumns = 4;

// Keeps at least one row so that there is a place to type. The first cell is blanked beforehand
// because an empty list never enters the loop and the old text would stay.
void FillGrid(TStringGrid& AGrid, const TStringArray& ALines)
{
    AGrid.SetRowCount(std::max<int>(1, static_cast<int>(ALines.size())));
    AGrid.SetCell(0, 0, "");
    for (size_t i = 0; i < ALines.size(); ++i)
        AGrid.SetCell(0, static_cast<int>(i), ALines[i]);
}

// Returns trimmed texts of the first column without blank rows, so an index in the result need not
// match a grid row. Starting at FixedRows skips a header where the grid has one.
TStringArray NonEmptyLines(const TStringGrid& AGrid)
{
    TStringArray lines;
    for (int row = AGrid.FixedRows(); row < AGrid.RowCount(); ++row)
        if (auto line = Trim(AGrid.Cell(0, row)); !line.empty())
            lines.push_back(std::move(line));
    return lines;
}

bool IsRowEmpty(const TStringGrid& AGrid, int ARow)
{
    for (int col = 0; col < AGrid.ColCount(); ++col)
        if (!Trim(AGrid.Cell(col, ARow)).empty())
            return false;
    return true;
}

// The column order here is the one ShowComponentRow writes and ReadComponentRow reads; a change
// has to be made in all three.
void SetHeader(TStringGrid& AGrid)
{
    AGrid.SetCell(0, 0, Loc::Text("Options.Detection.ColRoot", "Root"));
    AGrid.SetCell(1, 0, Loc::Text("Options.Detection.ColName", "Name"));
    AGrid.SetCell(2, 0, Loc::Text("Options.Detection.ColPurl", "purl"));
    AGrid.SetCell(3, 0, Loc::Text("Options.Detection.ColVersion", "Version"));
}

// Text shown in the version cell when the version comes from a file. ReadComponentRow compares the
// cell with this same text to see whether the user left it alone, so both sides must build it
// here.
std::string VersionFromFileText(const TComponentEntry& AEntry)
{
    return Loc::Format("Options.Detection.VersionFromFile", "from %s", AEntry.VersionFile);
}

/// Empty when the folder exists here; macros are expanded without a project.
std::string CheckFolderEntry(const std::string& AText)
{
    // Macros come first: a path with an unresolved macro would otherwise be reported as a missing
    // folder, which hides the real reason.
    const auto expanded = TPathResolver::TryExpandMacros(AText);
    if (!expanded)
        return Loc::Format("Options.Detection.MacroMissing", "The macro %s in \"%s\" has no value on this computer.",
                           expanded.Missing, AText);
    if (!DirectoryExists(expanded.Text))
        return Loc::Format("Options.Detection.FolderMissing", "The folder \"%s\" does not exist on this computer.",
                           expanded.Text);
    return {};
}

/// The folder a root names, or its parent when its last folder holds the version.
std::string FolderToCheck(const std::string& ARoot)
{
    // The trailing delimiter has to go first, since the file name part of a path ending in one is
    // empty and the placeholder would be missed. A root "C:\Libs\TeeChart{version}\" is thus
    // checked as "C:\Libs", because no folder has the placeholder literally in its name.
    const auto root = ExcludeTrailingPathDelimiter(ARoot);
    if (ContainsText(ExtractFileName(root), VersionPlaceholder))
        return ExtractFileDir(root);
    return root;
}

// One line per list: the first problem and a count of the rest. Three problems show the first one
// followed by "(and 2 more)"; none clears the label.
void ShowProblems(TLabel& ALabel, const TStringArray& AProblems)
{
    if (AProblems.empty())
        SetProblemLabel(ALabel, "");
    else if (AProblems.size() == 1)
        SetProblemLabel(ALabel, AProblems.front());
    else
        SetProblemLabel(ALabel, Loc::Format("Options.Detection.MoreProblems", "%s (and %d more)", AProblems.front(),
                                            static_cast<int>(AProblems.size() - 1)));
}

} // namespace

// The handlers are attached last, so nothing done to the grids during construction runs them.
TfrmSbomDetectionFrame::TfrmSbomDetectionFrame(TComponent* AOwner) : TBaseFrame(AOwner)
{
    SetName("frmSbomDetectionFrame");
    PrepareGrids();
    LayOut();
    LocalizeComponents(*this);
    AttachMdHint(*this);
    Wire();
}

// Defined here and not inline in the header, because unique_ptr needs the complete
// TVirtualSBOMIndex type to delete it.
TfrmSbomDetectionFrame::~TfrmSbomDetectionFrame() = default;

void TfrmSbomDetectionFrame::PrepareGrids()
{
    grdSkip.SetColWidth(0, 480);
    grdCeilings.SetColWidth(0, 480);
    for (auto* grid : {&grdComponents, &grdShipped}) {
        grid->SetColCount(ComponentColumns);
        grid->SetFixedRows(1);
        // Row 0 is the fixed header, so two rows are the smallest table with a row for data.
        grid->SetRowCount(2);
        for (int col = 0; col < ComponentColumns; ++col)
            grid->SetColWidth(col, grid == &grdComponents ? 120 : 150);
    }
    grdShipped.SetEditing(false);
    grdShipped.SelectWholeRows();
    grdSkip.SetHint(SkipHint);
    grdCeilings.SetHint(CeilingsHint);
    grdComponents.SetHint(ComponentsHint);
    // These labels show folder names and user entries. With accelerator characters on, an "&" in
    // such a name would be taken as a shortcut mark instead of being displayed.
    for (auto* label :
         {&lblSkipProblem, &lblCeilingProblem, &lblComponentProblem, &lblComponentVirtual, &lblSkipTestResult}) {
        label->SetShowAccelChar(false);
        label->SetWordWrap(true);
    }
}

void TfrmSbomDetectionFrame::LayOut()
{
    // The stretch at the end takes up the free height, which keeps the buttons together at the top
    // beside their grid.
    const auto buttons = [](std::vector<TLayoutItem> AButtons) {
        AButtons.push_back(Stretch());
        return Column(std::move(AButtons)).Margin(0);
    };
    tabSkipped.SetLayout(Column({Grow(Row({Grow(grdSkip), buttons({btnSkipAdd, btnSkipRemove, btnSkipDefaults})})),
                                 lblSkipProblem, Row({CaptionOf(edtSkipTest), Grow(edtSkipTest)}), lblSkipTestResult}));
    tabCeilings.SetLayout(
        Column({Grow(Row({Grow(grdCeilings), buttons({btnCeilingAdd, btnCeilingRemove, btnCeilingBrowse})})),
                lblCeilingProblem}));
    tabComponents.SetLayout(
        Column({Grow(Row({Grow(grdComponents), buttons({btnComponentAdd, btnComponentRemove, btnComponentBrowse})}), 2),
                lblComponentProblem, lblComponentVirtual, CaptionOf(grdShipped), Grow(grdShipped)}));
    SetLayout(Column({Grow(pgcDetection)}));
}

void TfrmSbomDetectionFrame::Wire()
{
    btnSkipAdd.OnClick = [this] { AddRowClick(grdSkip); };
    btnCeilingAdd.OnClick = [this] { AddRowClick(grdCeilings); };
    btnComponentAdd.OnClick = [this] { AddRowClick(grdComponents); };
    btnSkipRemove.OnClick = [this] { RemoveRowClick(grdSkip); };
    btnCeilingRemove.OnClick = [this] { RemoveRowClick(grdCeilings); };
    btnComponentRemove.OnClick = [this] { RemoveRowClick(grdComponents); };
    btnCeilingBrowse.OnClick = [this] { BrowseFolderClick(grdCeilings); };
    btnComponentBrowse.OnClick = [this] { BrowseFolderClick(grdComponents); };
    btnSkipDefaults.OnClick = [this] { btnSkipDefaultsClick(); };
    // The handler passes on only the grid and the row; column and new text are ignored because the
    // checks read the cells again. The grid pointer is captured by value, as the loop variable is
    // gone when the event fires.
    for (auto* grid : {&grdSkip, &grdCeilings, &grdComponents})
        grid->OnSetEditText = [this, grid](int, int ARow, const std::string&) { GridSetEditText(*grid, ARow); };
    grdComponents.OnSelectCell = [this](int, int ARow) { ShowVirtualSbomFor(ARow); };
    edtSkipTest.OnChange = [this] { UpdateSkipTest(); };
}

void TfrmSbomDetectionFrame::LoadSettings()
{
    ResetConfigSaveReport();
    SetHeader(grdComponents);
    SetHeader(grdShipped);
    const auto& config = GetConfig();
    FillGrid(grdSkip, config.SkipDirs());
    // Default entries the user has already been offered. They are kept beside the list so that
    // "Add defaults" can tell a new default from one the user removed.
    FKnownDefaults = config.KnownSkipDirDefaults();
    FillGrid(grdCeilings, config.Ceilings());
    // Must exist before ShowVirtualSbomFor below, which shows nothing without an index. Each load
    // builds it anew from the folder.
    FVirtualIndex = std::make_unique<TVirtualSBOMIndex>(GetVirtualSBOMDir());
    FComponents.clear();
    std::vector<TComponentEntry> shipped;
    // Only entries of the data folder layer can be edited; those of any other layer go into the
    // read-only table.
    for (auto& entry : GetComponentEntries())
        (entry.Layer == clDataDir ? FComponents : shipped).push_back(std::move(entry));
    // The grid keeps one row below the header even without entries, and this blank entry is its
    // counterpart in FComponents.
    if (FComponents.empty())
        FComponents.emplace_back();
    grdComponents.SetRowCount(1 + static_cast<int>(FComponents.size()));
    for (size_t i = 0; i < FComponents.size(); ++i)
        ShowComponentRow(grdComponents, static_cast<int>(i) + 1, FComponents[i]);
    // With no shipped entries this gives 1 + 1 = 2 rows, and the blank entry written to row 1
    // removes what an earlier load may have left there.
    grdShipped.SetRowCount(1 + std::max<int>(1, static_cast<int>(shipped.size())));
    ShowComponentRow(grdShipped, 1, {});
    for (size_t i = 0; i < shipped.size(); ++i)
        ShowComponentRow(grdShipped, static_cast<int>(i) + 1, shipped[i]);
    // Reset after the rows are filled, so that loading does not count as a change by the user.
    FComponentsChanged = false;
    RefreshProblems();
    ShowVirtualSbomFor(grdComponents.Row());
    UpdateSkipTest();
}

// Skip list and ceilings are stored first and independently of the component entries, so a failure
// with the latter does not hold them back. Ceilings with a problem are stored as well, since they
// do not refuse the page.
void TfrmSbomDetectionFrame::SaveSettings()
{
    GetConfig().SetPackageDetection(SkipLines(), FKnownDefaults, NonEmptyLines(grdCeilings));
    SaveConfigReportOnce();
    // Without a change the component entries are not written at all.
    if (!FComponentsChanged)
        return;
    std::vector<TComponentEntry> entries;
    for (int row = 1; row < grdComponents.RowCount(); ++row)
        if (!IsComponentRowEmpty(row))
            entries.push_back(ReadComponentRow(row));
    try {
        SaveComponentEntries(entries);
        // Cleared only after a successful write. If saving throws, the flag stays set and the next
        // SaveSettings tries again.
        FComponentsChanged = false;
    } catch (const std::exception& error) {
        ShowMessageBox(Loc::Format("Options.Detection.SaveFailed", "The component entries could not be saved: %s",
                                   EngineErrorText(error).Shown),
                       mtError);
        return;
    }
    // Reached only when entries were written; the early returns above skip the refresh.
    RefreshVirtualSbomsWindow();
}

// Skip entries that are invalid refuse the page, and so do the first BlockingComponents component
// problems. Missing folders, for ceilings or component roots, are only displayed, because a folder
// absent on this computer may exist on another. With three component problems and
// BlockingComponents at 2, the third does not block.
bool TfrmSbomDetectionFrame::ValidateContents(std::string& AError)
{
    const auto problems = CollectProblems();
    TStringArray blocking = problems.Skip;
    blocking.insert(blocking.end(), problems.Components.begin(),
                    problems.Components.begin() + static_cast<std::ptrdiff_t>(problems.BlockingComponents));
    AError = Join(blocking, "\r\n");
    return blocking.empty();
}

TStringArray TfrmSbomDetectionFrame::SkipLines() const
{
    return NonEmptyLines(grdSkip);
}

void TfrmSbomDetectionFrame::ShowComponentRow(TStringGrid& AGrid, int ARow, const TComponentEntry& AEntry) const
{
    AGrid.SetCell(0, ARow, AEntry.Root);
    AGrid.SetCell(1, ARow, AEntry.Name);
    AGrid.SetCell(2, ARow, AEntry.Purl);
    // A fixed version wins over a version file, the same precedence that ReadComponentRow keeps
    // when it reads the cell back.
    AGrid.SetCell(3, ARow,
                  !AEntry.Version.empty()       ? AEntry.Version
                  : !AEntry.VersionFile.empty() ? VersionFromFileText(AEntry)
                                                : std::string());
}

// Starts from the stored entry, not from an empty one, so that fields without a column survive an
// edit. ARow counts the header, so row 3 reads FComponents[2]; it must be at least 1. A row beyond
// the list starts from a blank entry.
TComponentEntry TfrmSbomDetectionFrame::ReadComponentRow(int ARow) const
{
    auto entry = ARow - 1 < static_cast<int>(FComponents.size()) ? FComponents[static_cast<size_t>(ARow - 1)]
                                                                 : TComponentEntry();
    entry.Root = Trim(grdComponents.Cell(0, ARow));
    entry.Name = Trim(grdComponents.Cell(1, ARow));
    entry.Purl = Trim(grdComponents.Cell(2, ARow));
    const auto version = Trim(grdComponents.Cell(3, ARow));
    // An untouched "from ..." text is a display text and must not be saved as a version number, so
    // Version stays empty and VersionFile is kept. Typing "2.1" instead stores that as Version and
    // drops VersionFile.
    const bool keepsFileRule = !entry.VersionFile.empty() && SameText(version, VersionFromFileText(entry));
    entry.Version = keepsFileRule ? std::string() : version;
    if (!entry.Version.empty())
        entry.VersionFile.clear();
    // Whatever is edited in this grid belongs to the data folder layer, the one LoadSettings
    // selects for it.
    entry.Layer = clDataDir;
    return entry;
}

bool TfrmSbomDetectionFrame::IsComponentRowEmpty(int ARow) const
{
    return IsRowEmpty(grdComponents, ARow);
}

// Builds the three problem lists from the current grid contents, saved or not. In the component
// list the refusing problems must come first: if rows 1 and 3 are invalid and the root of row 2 is
// missing, the order is 1, 3, 2 and BlockingComponents is 2.
TfrmSbomDetectionFrame::TProblems TfrmSbomDetectionFrame::CollectProblems() const
{
    TProblems problems;
    for (const auto& line : SkipLines())
        if (const auto check = CheckSkipEntry(line); !check.IsValid())
            problems.Skip.push_back(Loc::Format("Options.Detection.SkipInvalid", "The entry \"%s\" has no effect: %s",
                                                line, EngineText(check.Error).Shown));
    for (const auto& line : NonEmptyLines(grdCeilings))
        if (auto error = CheckFolderEntry(line); !error.empty())
            problems.Ceilings.push_back(std::move(error));
    TStringArray missingRoots;
    for (int row = 1; row < grdComponents.RowCount(); ++row) {
        if (IsComponentRowEmpty(row))
            continue;
        const auto entry = ReadComponentRow(row);
        // The folder is checked only for an entry that is valid in itself, so a row reports one
        // problem at most. The header is row 0, hence the row number is also the entry number the
        // user counts.
        if (const auto reason = ComponentEntryProblem(entry); !reason.empty())
            problems.Components.push_back(Loc::Format("Options.Detection.ComponentInvalid",
                                                      "Entry %d has no effect: %s", row, EngineText(reason).Shown));
        else if (auto error = CheckFolderEntry(FolderToCheck(entry.Root)); !error.empty())
            missingRoots.push_back(std::move(error));
    }
    // Has to be taken before the missing roots are appended, otherwise they would refuse the page
    // too.
    problems.BlockingComponents = problems.Components.size();
    problems.Components.insert(problems.Components.end(), missingRoots.begin(), missingRoots.end());
    return problems;
}

// Recalculates all three lists whichever grid changed, including the folder checks on disk.
void TfrmSbomDetectionFrame::RefreshProblems()
{
    const auto problems = CollectProblems();
    ShowProblems(lblSkipProblem, problems.Skip);
    ShowProblems(lblCeilingProblem, problems.Ceilings);
    ShowProblems(lblComponentProblem, problems.Components);
}

void TfrmSbomDetectionFrame::ShowVirtualSbomFor(int ARow)
{
    // Cleared first, so each early return below leaves an empty line and not the result for
    // another row.
    lblComponentVirtual.SetCaption("");
    if (ARow < 1 || ARow - 1 >= static_cast<int>(FComponents.size()) || !FVirtualIndex)
        return;
    const auto entry = ReadComponentRow(ARow);
    // Without a name or purl there is nothing to match, and "no match" would mislead while a new
    // row is still being filled in.
    if (entry.Name.empty() && entry.Purl.empty())
        return;
    const auto found = FindVirtualSBOMFor(entry, *FVirtualIndex);
    lblComponentVirtual.SetCaption(
        found ? Loc::Format("Options.Detection.VirtualSbom", "Virtual SBOM: %s", ExtractFileName(*found))
              : Loc::Text("Options.Detection.NoVirtualSbom", "No virtual SBOM matches this entry."));
}

void TfrmSbomDetectionFrame::UpdateSkipTest()
{
    const auto name = Trim(edtSkipTest.Text());
    if (name.empty()) {
        lblSkipTestResult.SetCaption("");
        return;
    }
    // The rules are built from the lines in the grid, so the test already reflects unsaved edits.
    // The second argument stays empty because only the skip entries are asked.
    const TPackageDetectionRules rules(SkipLines(), {});
    const auto* entry = rules.FindSkipEntry(name);
    lblSkipTestResult.SetCaption(
        entry ? Loc::Format("Options.Detection.TestSkipped", "Skipped (entry \"%s\")", entry->Text)
              : Loc::Text("Options.Detection.TestNotSkipped", "Not skipped: the folder can name a package"));
}

void TfrmSbomDetectionFrame::AddRowClick(TStringGrid& AGrid)
{
    const int first = AGrid.FixedRows();
    // A single blank row is used instead of adding a second one. Otherwise a grid of header and
    // one entry, RowCount 2, gets row 2, and the new FComponents element at index 1 matches it.
    const bool reuse = AGrid.RowCount() - first == 1 && IsRowEmpty(AGrid, first);
    if (!reuse) {
        const int row = AGrid.RowCount();
        AGrid.SetRowCount(row + 1);
        for (int col = 0; col < AGrid.ColCount(); ++col)
            AGrid.SetCell(col, row, "");
        if (&AGrid == &grdComponents)
            FComponents.emplace_back();
    }
    AGrid.SetCol(0);
    AGrid.SetRow(AGrid.RowCount() - 1);
    if (&AGrid == &grdComponents)
        FComponentsChanged = true;
    if (AGrid.CanFocus())
        AGrid.SetFocus();
    RefreshProblems();
}

void TfrmSbomDetectionFrame::RemoveRowClick(TStringGrid& AGrid)
{
    const int row = AGrid.Row();
    const int first = AGrid.FixedRows();
    if (row < first || row >= AGrid.RowCount())
        return;
    const bool components = &AGrid == &grdComponents;
    if (components)
        FComponentsChanged = true;
    // The last data row is blanked and not removed, so the grid keeps a row to type into. Its
    // FComponents element is reset with it; a leftover VersionFile would otherwise attach itself
    // to the next entry typed there.
    if (AGrid.RowCount() - first == 1) {
        for (int col = 0; col < AGrid.ColCount(); ++col)
            AGrid.SetCell(col, row, "");
        if (components)
            FComponents.front() = {};
    } else {
        RemoveGridRow(AGrid, row);
        // Removing row 3 erases FComponents[2]. If the list were not shortened too, the rows below
        // would be read with the hidden fields of their neighbours.
        if (components && row - 1 < static_cast<int>(FComponents.size()))
            FComponents.erase(FComponents.begin() + row - 1);
        // The selection stays at the same position or moves to the new last row: removing row 4 of
        // rows 0 to 4 selects row 3.
        AGrid.SetRow(std::min(row, AGrid.RowCount() - 1));
    }
    RefreshProblems();
    if (&AGrid == &grdSkip)
        UpdateSkipTest();
    if (components)
        ShowVirtualSbomFor(AGrid.Row());
}

void TfrmSbomDetectionFrame::BrowseFolderClick(TStringGrid& AGrid)
{
    const int row = AGrid.Row();
    if (row < AGrid.FixedRows() || row >= AGrid.RowCount())
        return;
    std::string start;
    // The dialog opens in the folder the cell names, with macros expanded; if that folder cannot
    // be resolved or found, the start stays empty.
    if (const auto expanded = TPathResolver::TryExpandMacros(Trim(AGrid.Cell(0, row)));
        expanded && DirectoryExists(expanded.Text))
        start = expanded.Text;
    const auto folder = SelectDirectory(Loc::Text("Options.Detection.SelectFolder", "Select a folder"), start);
    if (!folder)
        return;
    AGrid.SetCell(0, row, *folder);
    // Called directly so that a chosen folder goes through the same steps as typed text: changed
    // flag, virtual SBOM line and problem check.
    GridSetEditText(AGrid, row);
}

void TfrmSbomDetectionFrame::btnSkipDefaultsClick()
{
    const auto defaults = DefaultSkipDirs();
    TStringArray added;
    // Has to run before FKnownDefaults is extended in the next step, since with the extended list
    // no default would count as new.
    const auto lines = AddNewDefaults(SkipLines(), FKnownDefaults, defaults, added);
    TStringArray ignored;
    // The same merge with an empty known list adds the defaults still absent from FKnownDefaults.
    // This happens even when the grid gains nothing, and it is stored only by SaveSettings.
    FKnownDefaults = AddNewDefaults(FKnownDefaults, {}, defaults, ignored);
    if (added.empty()) {
        ShowMessageBox(Loc::Text("Options.Detection.NoNewDefaults", "The list already knows all default entries."),
                       mtInformation);
        return;
    }
    FillGrid(grdSkip, lines);
    // Selects the first added entry, as new ones are at the end: 12 lines with 3 added give row 9.
    grdSkip.SetRow(static_cast<int>(lines.size() - added.size()));
    RefreshProblems();
    UpdateSkipTest();
}

void TfrmSbomDetectionFrame::GridSetEditText(TStringGrid& AGrid, int ARow)
{
    if (&AGrid == &grdComponents) {
        FComponentsChanged = true;
        ShowVirtualSbomFor(ARow);
    }
    RefreshProblems();
    if (&AGrid == &grdSkip)
        UpdateSkipTest();
}

} // namespace Kelm::Sbom
