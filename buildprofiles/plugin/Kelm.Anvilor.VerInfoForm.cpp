/*
 * Shows a modal grid of version-information keys and values and hands the edited rows back to the
 * caller's TVerInfoValues. The constructor lays out the controls and Fill loads the grid; from
 * then on the cells are the working state, and AddKey and DeleteKey change nothing else. Accept
 * reads the rows into a fresh set, checks them one by one and assigns the set to the caller's
 * object only when no row was refused.
 */
#include "buildprofiles/plugin/Kelm.Anvilor.SchemeForms.h"

#include "common/ide/Kelm.OTAHelper.BaseDialog.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"

#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Labels.h"
#include "platform/ui/StringGrid.h"

namespace Kelm::Anvilor {
namespace {

class TfrmVerInfo : public TBaseDialog
{
public:
    TfrmVerInfo(const std::string& ACaption, TVerInfoValues& AValues) : TBaseDialog("frmVerInfo"), FValues(AValues)
    {
        SetBorderStyle(bsDialog);
        lblHint.SetWordWrap(true);
        vleKeys.SetColCount(2);
        vleKeys.SetFixedRows(1);
        vleKeys.SetColWidth(0, 150);
        vleKeys.SetColWidth(1, 462);
        btnAddKey.OnClick = [this] { AddKey(); };
        btnDeleteKey.OnClick = [this] { DeleteKey(); };
        SetLayout(Column({lblHint, Grow(vleKeys), Row({btnAddKey, btnDeleteKey, Stretch(), btnOK, btnCancel})}));
        SetClientSize(640, 420);
        Localize();
        // The caller's caption and the two header texts are set after Localize, so they have the
        // last word.
        SetCaption(ACaption);
        vleKeys.SetCell(0, 0, Loc::Text("VerInfo.KeyTitle", "Key"));
        vleKeys.SetCell(1, 0, Loc::Text("VerInfo.ValueTitle", "Value"));
        Fill();
    }

    TLabel& lblHint = Make<TLabel>(
        "lblHint", "A key with a value is written into the version information before every Make and Build; with an "
                   "empty value it stays as it is in the project options. Values may contain {year}, {version}, "
                   "{major}, {minor}, {release}, {build} and {project}, and every variable as {name} with its value "
                   "after counting; in a group run a variable of the group wins over one of the project with the "
                   "same name.");
    TStringGrid& vleKeys = Make<TStringGrid>("vleKeys");
    TButton& btnAddKey = Make<TButton>("btnAddKey", "Add key");
    TButton& btnDeleteKey = Make<TButton>("btnDeleteKey", "Remove key");

private:
    // The standard keys come first and get a row even when the settings have no value for them;
    // the settings' other entries follow in their own order.
    void Fill()
    {
        std::vector<TVerInfoEntry> rows;
        for (const auto& key : StandardVerInfoKeys())
            rows.push_back({key, FValues.GetValue(key)});
        for (const auto& entry : FValues.Entries())
            if (!IndexOfText(StandardVerInfoKeys(), entry.Key))
                rows.push_back(entry);
        // One row more than there are entries, because row 0 holds the headings: 3 entries need 4
        // rows.
        vleKeys.SetRowCount(static_cast<int>(rows.size()) + 1);
        for (int index = 0; const auto& [key, value] : rows) {
            ++index;
            vleKeys.SetCell(0, index, key);
            vleKeys.SetCell(1, index, value);
        }
    }

    void AddKey()
    {
        vleKeys.SetRowCount(vleKeys.RowCount() + 1);
        vleKeys.SetRow(vleKeys.RowCount() - 1);
        vleKeys.SetCol(0);
        vleKeys.SetFocus();
    }

    void DeleteKey()
    {
        const int row = vleKeys.Row();
        // Row 0 is the heading and must stay, so with no data row, or none selected, there is
        // nothing to remove.
        if (vleKeys.RowCount() <= 1 || row < 1)
            return;
        // Moves the rows below up by one and then cuts the last. With 5 rows and row 2 selected,
        // row 3 goes to 2, row 4 to 3, and row 4 is dropped.
        for (int index = row; index + 1 < vleKeys.RowCount(); ++index)
            for (int column = 0; column < 2; ++column)
                vleKeys.SetCell(column, index, vleKeys.Cell(column, index + 1));
        vleKeys.SetRowCount(vleKeys.RowCount() - 1);
    }

    bool Accept() override
    {
        TVerInfoValues values;
        for (int row = 1; row < vleKeys.RowCount(); ++row) {
            const auto key = Trim(vleKeys.Cell(0, row));
            const auto value = Trim(vleKeys.Cell(1, row));
            // Skipped before the key is checked, so an unfilled standard key or a freshly added
            // blank row is no error and is not stored.
            if (value.empty())
                continue;
            auto text = Join(FindingTexts(CheckVerInfoEntry(key, value), Loc::Text), " ");
            // Looked at only when the entry itself is fine. The set holds the rows accepted so
            // far, so of two equal keys the lower row is reported.
            if (text.empty() && values.Contains(key))
                text = Loc::Format("VerInfo.KeyTwice", "The key \"%s\" appears twice.", key);
            if (!text.empty()) {
                MessageDlg(Loc::Format("VerInfo.BadEntry", "Row %d: %s", row, text), mtWarning);
                vleKeys.SetRow(row);
                vleKeys.SetFocus();
                return false;
            }
            values.SetValue(key, value);
        }
        FValues.Assign(values);
        return true;
    }

    // Refers to the caller's object, which must outlive the form; ShowVerInfo sees to that by
    // keeping the form on its stack during the modal call.
    TVerInfoValues& FValues;
};

} // namespace

bool ShowVerInfo(const std::string& ACaption, TVerInfoValues& AValues)
{
    TfrmVerInfo form(ACaption, AValues);
    return form.ShowModal() == mrOk;
}

} // namespace Kelm::Anvilor
