/*
 * Edits references in a grid of text cells and lays a single drop-down over whichever type cell is
 * selected. SelectCell places the drop-down and loads it from the cell, and TypeChanged copies a
 * choice back into the grid, so the grid alone holds the current state. FTypes translates between
 * the stored type and the caption shown, in SetRefs on the way in and in GetRefs on the way out.
 * FLoading mutes the change handlers while code fills the controls.
 */
#include "sbom/plugin/frames/frame.SBOMExternalRefs.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Canvas.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/project/SecurityContact.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

#include <algorithm>

namespace Kelm::Sbom {
namespace {

constexpr const char* RefsHint =
    "### External references\n\nOne reference per row: **Type** (a drop-down fed from *Options > Kelm > SBOM > "
    "External Reference Types*) and **URL**; they become the `externalReferences` array (`type` / `url`).\n\nA row "
    "only counts when **URL** is filled. A row without a type is written as `other`; the SBOM check reports a type "
    "that CycloneDX does not know.\n\n**+** appends a row, **-** removes the selected one - the last row is emptied "
    "rather than removed.";

} // namespace

TfrmSBOMExternalRefsFrame::TfrmSBOMExternalRefsFrame(TComponent* AOwner) : TBaseFrame(AOwner)
{
    SetName("frmSBOMExternalRefsFrame");
    grdRefs.SetColCount(2);
    grdRefs.SetFixedRows(1);
    grdRefs.SetRowCount(2);
    grdRefs.SetCell(0, 0, Loc::Text("ExternalRefs.ColumnType", "Type"));
    grdRefs.SetCell(1, 0, "URL");
    grdRefs.SetHint(RefsHint);
    for (auto* button : {&btnAddRef, &btnDelRef})
        button->SetMinSize(28, 0);
    SetLayout(Column({lblHint, Grow(Row({Grow(grdRefs), AtTop(Column({btnAddRef, btnDelRef}).Spacing(4))}))}));
    // As a child of the grid the drop-down can take the rectangle of a cell as its own bounds
    // without conversion.
    cmbRefType.SetParent(&grdRefs);
    cmbRefType.Hide();
    // Needs the header cells filled before, because FitTypeColumn measures the title of the type
    // column too.
    FillTypes();
    LocalizeComponents(*this);
    AttachMdHint(*this);
    grdRefs.OnSelectCell = [this](int ACol, int ARow) { SelectCell(ACol, ARow); };
    grdRefs.OnSetEditText = [this](int, int, const std::string&) { Changed(); };
    cmbRefType.OnChange = [this] { TypeChanged(); };
    cmbRefType.OnExit = [this] { cmbRefType.Hide(); };
    // The drop-down is hidden before the rows change, as it would otherwise stay over a cell that
    // may have moved or gone. Once hidden, TypeChanged ignores it.
    btnAddRef.OnClick = [this] {
        cmbRefType.Hide();
        AppendGridRow(grdRefs);
        Changed();
    };
    btnDelRef.OnClick = [this] {
        cmbRefType.Hide();
        DeleteGridRow(grdRefs);
        Changed();
    };
}

// Without an "extRefTypes" array in the settings the drop-down stays empty; types can still come
// from the document, and the column is fitted to its header.
void TfrmSBOMExternalRefsFrame::FillTypes()
{
    cmbRefType.Items().Clear();
    if (const auto* types = JsonGetArray(GetConfig().CfgJson(), "extRefTypes"))
        for (const auto& type : types->Items())
            if (!IsSecurityRefType(type.Text()))
                cmbRefType.Items().Add(CaptionOfWord(ExternalReferenceTypeWords(), type.Text()));
    FitTypeColumn();
}

void TfrmSBOMExternalRefsFrame::FitTypeColumn()
{
    // A caption may be longer than the type it names; the column shows the longest of the drop-down whole, beside its
    // arrow, and takes what it needs more from the URL's column, which gets the grid's spare width anyway.
    constexpr int TypeWidth = 120, UrlWidth = 360, MinUrlWidth = 200, ArrowAndMargins = 40;
    TCanvas measure;
    measure.Font = grdRefs.Font();
    int widest = measure.TextWidth(grdRefs.Cell(0, 0));
    for (int i = 0; i < cmbRefType.Items().Count(); ++i)
        widest = std::max(widest, measure.TextWidth(cmbRefType.Items()[i]));
    // With a widest text of 150 the type column gets 190 and the URL column 360 + 120 - 190 = 290.
    // At 300 it gets 340, and the URL column stops at its minimum of 200 instead of 140. Short
    // texts leave 120 and 360.
    const int typeWidth = std::max(TypeWidth, widest + ArrowAndMargins);
    grdRefs.SetColWidth(0, typeWidth);
    grdRefs.SetColWidth(1, std::max(MinUrlWidth, UrlWidth + TypeWidth - typeWidth));
}

std::vector<TSBOMExternalRef> TfrmSBOMExternalRefsFrame::GetRefs() const
{
    std::vector<TSBOMExternalRef> refs;
    for (int row = grdRefs.FixedRows(); row < grdRefs.RowCount(); ++row) {
        // The URL decides whether a row counts, so a row with just a type is dropped.
        auto url = Trim(grdRefs.Cell(1, row));
        if (url.empty())
            continue;
        auto type = FTypes.Stored(grdRefs.Cell(0, row));
        refs.push_back({type.empty() ? "other" : std::move(type), std::move(url)});
    }
    return refs;
}

void TfrmSBOMExternalRefsFrame::SetRefs(const std::vector<TSBOMExternalRef>& ARefs)
{
    // Set before the first control is touched; the guard clears it on every way out, also when an
    // exception leaves the method.
    FLoading = true;
    const TScopeGuard loaded([this] { FLoading = false; });
    cmbRefType.Hide();
    // Header plus at least one row. Row 1 is blanked because an empty list never reaches the loop,
    // and the old reference would otherwise remain.
    grdRefs.SetRowCount(1 + std::max<int>(1, static_cast<int>(ARefs.size())));
    grdRefs.SetCell(0, 1, "");
    grdRefs.SetCell(1, 1, "");
    FTypes.Clear();
    for (size_t i = 0; i < ARefs.size(); ++i) {
        grdRefs.SetCell(0, static_cast<int>(i) + 1, FTypes.Shown(ARefs[i].RefType));
        grdRefs.SetCell(1, static_cast<int>(i) + 1, ARefs[i].URL);
    }
}

// The drop-down belongs to the type cells below the header; selecting any other cell puts it away.
void TfrmSBOMExternalRefsFrame::SelectCell(int ACol, int ARow)
{
    if (ACol != 0 || ARow < grdRefs.FixedRows()) {
        cmbRefType.Hide();
        return;
    }
    const auto cell = grdRefs.CellRect(ACol, ARow);
    cmbRefType.SetBounds(cell.Left, cell.Top, cell.Width(), cmbRefType.Height());
    {
        // Loading the cell's text must not count as a choice: the drop-down may still be visible
        // from the previous cell, and TypeChanged would then write into the grid's current row.
        // The block ends the muting before the drop-down is shown, so that the user's own choice
        // gets through.
        FLoading = true;
        const TScopeGuard loaded([this] { FLoading = false; });
        cmbRefType.SetText(grdRefs.Cell(0, ARow));
    }
    cmbRefType.Show();
    cmbRefType.BringToFront();
}

void TfrmSBOMExternalRefsFrame::TypeChanged()
{
    if (!cmbRefType.Visible() || FLoading)
        return;
    // Stores the caption as shown; GetRefs turns it into the type later.
    grdRefs.SetCell(0, grdRefs.Row(), cmbRefType.Text());
    Changed();
}

void TfrmSBOMExternalRefsFrame::Changed() const
{
    if (OnChanged && !FLoading)
        OnChanged();
}

} // namespace Kelm::Sbom
