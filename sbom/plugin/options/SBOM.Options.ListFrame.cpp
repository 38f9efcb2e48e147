/*
 * Edits one string list of the configuration in a single-column grid, with buttons to add, remove
 * and reorder rows. The base frame does the work, and ConfigKey decides which list it loads and
 * replaces; the derived pages add name, caption and in part a hint. Texts pass through ShownItem
 * on the way into the grid and through StoredItem on the way out, and the duplicate check compares
 * the stored form. The grid never drops below one row, so an empty list appears as one blank row.
 */
#include "sbom/plugin/options/SBOM.Options.ListFrame.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

namespace Kelm::Sbom {
namespace {

constexpr const char* ExtRefTypesHint =
    "### External reference types\n\nOne value per row for the `type` of a CycloneDX `externalReferences` entry. The "
    "list fills the drop-down of the **Type** column on the *External References* tab of the SBOM editor; the "
    "defaults are the types of CycloneDX 1.7 (`vcs`, `website`, `documentation`, `distribution`, ...).\n\nThe cell is "
    "free text - whatever stands there is written into the file unchanged, including a value that is not in this "
    "list.\n\nDuplicates are refused when the page is left, empty rows are dropped on save, and the list goes into "
    "`config.json`. Clearing it leaves it empty; the defaults only come back when the entry is missing from that file "
    "altogether.";
constexpr const char* LinuxLibrariesHint =
    "### Linux system libraries\n\nOne library name per row, without `.so` and version (`libc`, `libm`, `libgcc_s`, "
    "...). These libraries belong to the Linux operating system: a Linux 64-bit project that needs one of them does "
    "not list it in the SBOM, just as Windows system DLLs are not listed. Every other library it needs (OpenSSL, "
    "libcurl, ...) appears as a component.\n\nThe defaults are glibc and the GCC runtime. Duplicates are refused when "
    "the page is left, empty rows are dropped on save, and the list goes into `config.json`. Clearing it leaves it "
    "empty; the defaults only come back when the entry is missing from that file altogether.";

bool IsOnlyRowEmpty(const TStringGrid& AGrid)
{
    return AGrid.RowCount() == 1 && Trim(AGrid.Cell(0, 0)).empty();
}

} // namespace

// Does not localize: the derived constructors first set their name and hint and then call Localize
// themselves.
TfrmSbomListFrame::TfrmSbomListFrame(TComponent* AOwner) : TBaseFrame(AOwner)
{
    grdItems.SetColWidth(0, 360);
    pnlButtons.SetLayout(Column({btnAdd, btnRemove, btnUp, btnDown, Stretch()}).Margin(0));
    SetLayout(Column({lblCaption, Grow(Row({Grow(grdItems), pnlButtons}))}));
    btnAdd.OnClick = [this] { btnAddClick(); };
    btnRemove.OnClick = [this] { btnRemoveClick(); };
    btnUp.OnClick = [this] { MoveRow(-1); };
    btnDown.OnClick = [this] { MoveRow(1); };
}

void TfrmSbomListFrame::Localize()
{
    LocalizeComponents(*this);
    AttachMdHint(*this);
}

void TfrmSbomListFrame::LoadSettings()
{
    ResetConfigSaveReport();
    // Set here and not in the constructor, because a virtual call from the base constructor would
    // not reach the ListCaption of the derived page.
    lblCaption.SetCaption(ListCaption());
    const auto& list = GetConfig().CfgJson()[ConfigKey()];
    // An entry that is not an array counts as empty, so the loop never indexes into it.
    const auto count = list.IsArray() ? static_cast<int>(list.Count()) : 0;
    grdItems.SetRowCount(std::max(count, 1));
    // With a count of 0 the loop does not run, and the text of an earlier load would remain in the
    // one row.
    grdItems.SetCell(0, 0, "");
    for (int row = 0; row < count; ++row)
        grdItems.SetCell(0, row, ShownItem(list[static_cast<size_t>(row)].Text()));
}

// Builds a new array in grid order and replaces the old one as a whole, so removed and moved rows
// need no tracking. Rows whose stored form is empty are left out; if all are, an empty array is
// stored.
void TfrmSbomListFrame::SaveSettings()
{
    auto list = TJson::Array();
    for (int row = 0; row < grdItems.RowCount(); ++row)
        if (auto text = StoredItem(grdItems.Cell(0, row)); !text.empty())
            list.Append(TJson(std::move(text)));
    GetConfig().CfgJson().Replace(ConfigKey(), std::move(list));
    SaveConfigReportOnce();
}

// Compares each row with the later ones only, so a pair is looked at once, and stops at the first
// match. SameText ignores case: "MIT" and "mit" are duplicates. Blank rows are skipped, since
// SaveSettings drops them and several may stand in the grid. The message quotes the text as shown,
// not its stored form.
bool TfrmSbomListFrame::ValidateContents(std::string& AError)
{
    AError.clear();
    for (int row = 0; row < grdItems.RowCount(); ++row) {
        const auto text = StoredItem(grdItems.Cell(0, row));
        if (text.empty())
            continue;
        for (int later = row + 1; later < grdItems.RowCount(); ++later)
            if (SameText(text, StoredItem(grdItems.Cell(0, later)))) {
                AError = Loc::Format("Options.Duplicate", "The entry \"%s\" appears more than once.",
                                     Trim(grdItems.Cell(0, row)));
                return false;
            }
    }
    return true;
}

void TfrmSbomListFrame::btnAddClick()
{
    // A lone blank row is used as the new one; adding another would leave an empty row above it.
    if (!IsOnlyRowEmpty(grdItems))
        grdItems.SetRowCount(grdItems.RowCount() + 1);
    const int last = grdItems.RowCount() - 1;
    grdItems.SetRow(last);
    grdItems.SetCell(0, last, "");
    if (grdItems.CanFocus())
        grdItems.SetFocus();
}

void TfrmSbomListFrame::btnRemoveClick()
{
    const int row = grdItems.Row();
    if (row < 0 || row >= grdItems.RowCount())
        return;
    // The only row is blanked instead of removed, which keeps a row to type into.
    if (grdItems.RowCount() == 1) {
        grdItems.SetCell(0, 0, "");
        return;
    }
    RemoveGridRow(grdItems, row);
    // After removing the last of four rows, row 3, the selection goes to min(3, 2) = 2; in other
    // cases it stays on the row that moved up.
    grdItems.SetRow(std::min(row, grdItems.RowCount() - 1));
}

// Swaps the selected row with its neighbour, up for -1 and down for 1. From row 2 with -1 it
// exchanges rows 2 and 1 and selects row 1, so repeated clicks carry the same entry along. At
// either end the neighbour is out of range and nothing happens.
void TfrmSbomListFrame::MoveRow(int AStep)
{
    const int row = grdItems.Row();
    const int other = row + AStep;
    if (row < 0 || row >= grdItems.RowCount() || other < 0 || other >= grdItems.RowCount())
        return;
    // Kept as a copy, because the next line overwrites this cell.
    const auto text = grdItems.Cell(0, row);
    grdItems.SetCell(0, row, grdItems.Cell(0, other));
    grdItems.SetCell(0, other, text);
    grdItems.SetRow(other);
}

TfrmSbomLicensesFrame::TfrmSbomLicensesFrame(TComponent* AOwner) : TfrmSbomListFrame(AOwner)
{
    SetName("frmSbomLicensesFrame");
    Localize();
}

std::string TfrmSbomLicensesFrame::ListCaption() const
{
    return Loc::Text("Options.LicensesCaption", "Licenses available in the SBOM editor:");
}

TfrmSbomEcosystemsFrame::TfrmSbomEcosystemsFrame(TComponent* AOwner) : TfrmSbomListFrame(AOwner)
{
    SetName("frmSbomEcosystemsFrame");
    Localize();
}

std::string TfrmSbomEcosystemsFrame::ListCaption() const
{
    return Loc::Text("Options.EcosystemsCaption", "Ecosystems available in the SBOM editor (PURL prefix):");
}

TfrmSbomExtRefTypesFrame::TfrmSbomExtRefTypesFrame(TComponent* AOwner) : TfrmSbomListFrame(AOwner)
{
    SetName("frmSbomExtRefTypesFrame");
    // Comes before Localize, which runs AttachMdHint on the frame.
    grdItems.SetHint(ExtRefTypesHint);
    Localize();
}

void TfrmSbomExtRefTypesFrame::LoadSettings()
{
    // Emptied before the base class fills the grid, so nothing from an earlier load carries over;
    // clearing it afterwards would also discard what the fill itself put there.
    FTypes.Clear();
    TfrmSbomListFrame::LoadSettings();
}

std::string TfrmSbomExtRefTypesFrame::ListCaption() const
{
    return Loc::Text("Options.ExtRefTypesCaption", "External reference types (CycloneDX externalReferences):");
}

TfrmSbomLinuxLibrariesFrame::TfrmSbomLinuxLibrariesFrame(TComponent* AOwner) : TfrmSbomListFrame(AOwner)
{
    SetName("frmSbomLinuxLibrariesFrame");
    grdItems.SetHint(LinuxLibrariesHint);
    Localize();
}

std::string TfrmSbomLinuxLibrariesFrame::ListCaption() const
{
    return Loc::Text("Options.LinuxLibrariesCaption",
                     "Linux libraries that belong to the operating system (name without \".so\"):");
}

} // namespace Kelm::Sbom
