/*
 * Edits the version variables of a scheme in a list with an editor below it. The dialog works on
 * its own copy: Apply moves the editor into the copy and fills the list again, and selecting a row
 * moves a variable from the copy into the editor. OK applies what is still in the editor and then
 * writes the copy back to the caller's variables. The selected row decides whether applying edits
 * or renames that variable or puts in a new one.
 */
#include "buildprofiles/plugin/Kelm.Anvilor.SchemeForms.h"

#include "common/ide/Kelm.OTAHelper.BaseDialog.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"

#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"

namespace Kelm::Anvilor {
namespace {

// The position in this array is the item index in the combo box, for filling it, for Show and for
// ApplyEditor. A further entry also needs a text in CountText and a higher bound in the loop of
// Show.
constexpr TCountBuild Counts[] = {TCountBuild::cbNone, TCountBuild::cbPerRun, TCountBuild::cbPerStep};

std::string CountText(TCountBuild ACount)
{
    switch (ACount) {
    case TCountBuild::cbPerRun:
        return Loc::Text("Profiles.CountPerRun", "once per run");
    case TCountBuild::cbPerStep:
        return Loc::Text("Profiles.CountPerStep", "once per built cell");
    default:
        return Loc::Text("Profiles.CountNone", "never");
    }
}

class TfrmVersionVariables : public TBaseDialog
{
public:
    TfrmVersionVariables(const std::string& ACaption, TVersionVariables& AVariables)
        : TBaseDialog("frmVersionVariables"), FTarget(AVariables)
    {
        SetBorderStyle(bsDialog);
        lblHint.SetWordWrap(true);
        for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
                 {"Name", 110}, {"Value", 70}, {"Counts up", 230}, {"Resets", 180}})
            lvVars.AddColumn(caption, width);
        cmbCount.SetStyle(csDropDownList);
        chkOnlyOnBuild.SetHint("When checked, the variable does not count up on Make, only on Build");
        edtResets.SetHint("Variables set to 0 for the whole run when this one counts up, separated by commas - a "
                          "group variable also resets the projects' variables of that name");
        edtResets.SetTextHint("x, z");
        // Ignores the selection events that FillList causes itself; only a choice by the user may
        // replace what the editor holds.
        lvVars.OnSelectItem = [this](TListItem& AItem, bool ASelected) {
            if (!FUpdating && ASelected)
                ShowSelected(AItem.Caption());
        };
        btnNewVar.OnClick = [this] { NewVariable(); };
        // A missing name is refused here and not in ApplyEditor, because on OK an empty name is no
        // mistake: Accept then takes the editor as unused.
        btnApplyVar.OnClick = [this] {
            if (Trim(edtName.Text()).empty()) {
                MessageDlg(Loc::Text("Vars.NameMissing", "A variable needs a name."), mtWarning);
                edtName.SetFocus();
            } else
                ApplyEditor();
        };
        btnDeleteVar.OnClick = [this] { DeleteVariable(); };
        SetLayout(
            Column({lblHint, Grow(lvVars),
                    Fields({edtName, edtValue, {CaptionOf(cmbCount), Row({cmbCount, chkOnlyOnBuild})}, edtResets}),
                    Row({btnNewVar, btnApplyVar, btnDeleteVar, Stretch(), btnOK, btnCancel})}));
        SetClientSize(640, 440);
        Localize();
        for (const auto count : Counts)
            cmbCount.Items().Add(CountText(count));
        SetCaption(ACaption);
        // The copy and the combo items must be there before ShowFirst, which fills the list from
        // the one and selects a count in the other.
        FWork.Assign(AVariables);
        ShowFirst();
    }

    TLabel& lblHint = Make<TLabel>(
        "lblHint", "A variable stands in the version pattern as {name} and may be used in the version information "
                   "texts. It counts up per run or per built cell; while counting it can reset other variables to 0 "
                   "for the whole run.");
    TListView& lvVars = Make<TListView>("lvVars");
    TEdit& edtName = Labeled<TEdit>(*this, {"lblName", "Name"}, "edtName");
    TEdit& edtValue = Labeled<TEdit>(*this, {"lblValue", "Value"}, "edtValue");
    TComboBox& cmbCount = Labeled<TComboBox>(*this, {"lblCount", "Counts up"}, "cmbCount");
    TCheckBox& chkOnlyOnBuild = Make<TCheckBox>("chkOnlyOnBuild", "only on Build");
    TEdit& edtResets = Labeled<TEdit>(*this, {"lblResets", "Resets"}, "edtResets");
    TButton& btnNewVar = Make<TButton>("btnNewVar", "New");
    TButton& btnApplyVar = Make<TButton>("btnApplyVar", "Apply");
    TButton& btnDeleteVar = Make<TButton>("btnDeleteVar", "Remove");

private:
    /// A variable still in the editor is applied first.
    bool Accept() override
    {
        // False keeps the dialog open, with the field at fault already reported by ApplyEditor.
        // With an empty name the other fields are ignored.
        if (!Trim(edtName.Text()).empty() && !ApplyEditor())
            return false;
        // The only place that changes the caller's variables, so Cancel leaves them untouched.
        FTarget.Assign(FWork);
        return true;
    }

    // Builds the rows anew from the copy and selects the one named ASelect; an empty or unknown
    // name leaves no row selected. It does not touch the editor, so callers that want another
    // variable there call ShowSelected or NewVariable.
    void FillList(std::string_view ASelect)
    {
        FUpdating = true;
        lvVars.Clear();
        TListItem* selected = nullptr;
        for (const auto& variable : FWork.Items()) {
            auto count = CountText(variable.Count);
            // A variable that never counts does not show the restriction, although the flag stays
            // stored and the check box still shows it.
            if (variable.OnlyOnBuild && variable.Count != TCountBuild::cbNone)
                count += ", " + Loc::Text("Vars.OnlyOnBuild", "only on Build");
            auto& row = lvVars.Add(variable.Name, {std::to_string(variable.Value), count, Join(variable.Resets, ", ")});
            if (SameText(variable.Name, ASelect))
                selected = &row;
        }
        lvVars.SetSelected(selected);
        FUpdating = false;
    }

    void Show(const TVersionVariable& AVariable)
    {
        edtName.SetText(AVariable.Name);
        edtValue.SetText(std::to_string(AVariable.Value));
        for (int index = 0; index < 3; ++index)
            if (Counts[index] == AVariable.Count)
                cmbCount.SetItemIndex(index);
        chkOnlyOnBuild.SetChecked(AVariable.OnlyOnBuild);
        edtResets.SetText(Join(AVariable.Resets, ", "));
    }

    // Leaves the editor as it is if the copy has no variable of that name.
    void ShowSelected(const std::string& AName)
    {
        TVersionVariable variable;
        if (FWork.Find(AName, variable))
            Show(variable);
    }

    /// The editor shows a variable of the list, never a blank one beside a list that has some: that one would read as
    /// a variable at 0 that never counts.
    void ShowFirst()
    {
        if (FWork.Items().empty()) {
            FillList({});
            NewVariable();
            return;
        }
        // A copy of the name, passed to both calls so that the selected row and the editor show
        // the same variable.
        const auto first = FWork.Items().front().Name;
        FillList(first);
        ShowSelected(first);
    }

    void NewVariable()
    {
        // Without a selected row ApplyEditor has no old name and so does not treat the entry as a
        // rename.
        lvVars.ClearSelection();
        Show({});
        // The constructor gets here through ShowFirst before the form is shown, when it cannot
        // take the focus yet.
        if (Visible())
            edtName.SetFocus();
    }

    // An empty result means that no row is selected, which ApplyEditor reads as a new variable.
    std::string SelectedName() const
    {
        const auto* row = lvVars.Selected();
        return row ? row->Caption() : std::string();
    }

    // Puts the editor into the copy and returns false, with the field reported, if something is
    // not valid. The copy changes only after the checks here have passed.
    bool ApplyEditor()
    {
        const auto name = Trim(edtName.Text());
        const auto value = TryDigitsToInt(TrimView(edtValue.Text()));
        if (!value)
            return RefuseField(edtValue, Loc::Format("Vars.BadValue", "The value must be a whole number from 0 to %d.",
                                                     MaxVersionPart));
        // No selected count is taken as a variable that never counts.
        TVersionVariable variable{.Name = name,
                                  .Value = *value,
                                  .Count =
                                      cmbCount.ItemIndex() >= 0 ? Counts[cmbCount.ItemIndex()] : TCountBuild::cbNone,
                                  .OnlyOnBuild = chkOnlyOnBuild.Checked(),
                                  .Resets = Split(edtResets.Text(), ',')};
        const auto selected = SelectedName();
        // Refuses a rename onto another variable, which would otherwise merge two into one. With
        // "x" selected and "y" in the editor it applies if "y" exists; "X" for "x" is the same
        // name and passes.
        if (!selected.empty() && !SameText(selected, name) && FWork.Contains(name))
            return RefuseField(edtName, Loc::Format("Vars.NameTaken", "A variable \"%s\" already exists.", name));
        try {
            // Done before the old name is removed, so that a refused variable leaves the old one
            // in place.
            FWork.Put(variable);
        } catch (const EAnvilorError& error) {
            return RefuseField(edtName, error.Translated(Loc::Text));
        }
        // Completes a rename: with "x" selected and "build" entered, "build" was put in above and
        // "x" goes now. If the names differ only in case nothing may be removed, as that would
        // take out the variable just put in.
        if (!selected.empty() && !SameText(selected, name))
            FWork.Remove(selected);
        // Selects the applied variable, so that a second Apply edits it again.
        FillList(name);
        return true;
    }

    void DeleteVariable()
    {
        const auto selected = SelectedName();
        if (selected.empty())
            return;
        FWork.Remove(selected);
        // Moves the editor on to another variable or empties it. If it still held the removed one,
        // OK would apply it and bring it back.
        ShowFirst();
    }

    TVersionVariables& FTarget;
    TVersionVariables FWork;
    // True while FillList rebuilds the rows.
    bool FUpdating = false;
};

} // namespace

bool ShowVersionVariables(const std::string& ACaption, TVersionVariables& AVariables)
{
    TfrmVersionVariables form(ACaption, AVariables);
    return form.ShowModal() == mrOk;
}

} // namespace Kelm::Anvilor
