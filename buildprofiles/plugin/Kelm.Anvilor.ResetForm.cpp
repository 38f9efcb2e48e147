/*
 * Shows a modal preview of a version reset and applies it on request. The constructor loads a
 * reset model from the build project; each change of the target configuration or the check box
 * makes a new plan from that model, and the plan fills the preview, the summary and the state of
 * the Reset button. Apply hands over the plan last previewed, so the user gets the change that was
 * on screen. A refused reset loads the model again and keeps the dialog open.
 */
#include "Kelm.Anvilor.ResetForm.h"

#include "buildprofiles/build/Kelm.Anvilor.ProjectBuild.h"
#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.BaseForm.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"

#include "platform/os/Path.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"

namespace Kelm::Anvilor {
namespace {

class TfrmVersionReset : public TBaseForm
{
public:
    // The order matters here: the layout and client size come before the measurement for
    // FitColumns, and the handlers and model come before the first OptionChange, which needs the
    // list, the columns and the target names in place.
    explicit TfrmVersionReset(TBuildProject& ABuild) : FBuild(ABuild)
    {
        SetName("frmVersionReset");
        SetBorderStyle(bsDialog);
        Position = poMainFormCenter;
        lblIntro.SetWordWrap(true);
        lblSummary.SetWordWrap(true);
        cmbTarget.SetStyle(csDropDownList);
        cmbTarget.SetHint("The configuration whose derived configurations and platform settings inherit the version "
                          "again. The configuration itself keeps its values.");
        chkPlatformBuild.SetHint("RAD Studio counts the build number up per platform after every full build. Leave "
                                 "this off to keep those counts; tick it to let the platforms inherit the build number "
                                 "as well.");
        btnApply.SetHint("Writes the change into the project options. It applies to the next build; the project file "
                         "changes when you save the project.");
        for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
                 {"Configuration", 110}, {"Platform", 60}, {"Now", 180}, {"Afterwards", 180}, {"Changes", 80}})
            lvPreview.AddColumn(caption, width);
        btnCancel.MakeCancel();
        SetLayout(Column({lblIntro, Row({CaptionOf(cmbTarget), Grow(cmbTarget)}), chkPlatformBuild, Grow(lvPreview),
                          lblSummary, Row({Stretch(), btnApply, btnCancel})}));
        SetClientSize(640, 420);
        // The width that the dialog needs beside the columns, taken while the columns still have
        // their initial widths. FitColumns adds it to the widened columns to get the new client
        // width.
        FRoomBesideColumns = ClientWidth() - lvPreview.WidthForColumns();
        LocalizeComponents(*this);
        AttachMdHint(*this);
        SetCaption(
            Loc::Format("Reset.Caption", "Reset version values - %s", ExtractFileName(FBuild.Project().GetFileName())));
        cmbTarget.OnChange = [this] { OptionChange(); };
        chkPlatformBuild.OnClick = [this] { OptionChange(); };
        btnApply.OnClick = [this] { Apply(); };
        // On this first load the combo box has no text to restore, so the loop below makes the
        // choice: the base configuration, or the first entry if no name matches it.
        LoadModel();
        const auto base = FBuild.BaseConfigurationName();
        int selected = 0;
        for (int index = 0; index < cmbTarget.Items().Count(); ++index)
            if (SameText(cmbTarget.Items()[index], base))
                selected = index;
        // Without configurations the index is -1, for which OptionChange makes no plan and leaves
        // the button disabled.
        cmbTarget.SetItemIndex(cmbTarget.Items().Count() ? selected : -1);
        OptionChange();
    }

    TLabel& lblIntro = Make<TLabel>(
        "lblIntro", "Removes the version numbers that the configurations derived from the selected one and the "
                    "platform settings below it carry themselves, so that they inherit the version again. FileVersion "
                    "and ProductVersion in their own version information follow. The preview shows which version "
                    "each build stamps now and afterwards.");
    TComboBox& cmbTarget = Labeled<TComboBox>(*this, {"lblTarget", "Below configuration"}, "cmbTarget");
    TCheckBox& chkPlatformBuild = Make<TCheckBox>("chkPlatformBuild", "Also reset the build numbers of the platforms");
    TListView& lvPreview = Make<TListView>("lvPreview");
    TLabel& lblSummary = Make<TLabel>("lblSummary");
    TButton& btnApply = Make<TButton>("btnApply", "Reset");
    TButton& btnCancel = Make<TButton>("btnCancel", "Cancel");

private:
    // Reads the model anew and refills the target list. The chosen name is remembered before Clear
    // and set again afterwards, so a reload after a failed reset keeps the user's choice. It does
    // not make a plan; callers follow it with OptionChange.
    void LoadModel()
    {
        FModel = FBuild.VersionResetModel();
        const auto selected = cmbTarget.Text();
        cmbTarget.Items().Clear();
        for (const auto& config : FModel.Configs)
            cmbTarget.Items().Add(config.Name);
        if (!selected.empty())
            cmbTarget.SetText(selected);
    }

    void OptionChange()
    {
        // Emptied first, so that without a selection no plan of an earlier choice remains for
        // Apply.
        FPlan = {};
        lvPreview.Clear();
        if (cmbTarget.ItemIndex() >= 0)
            FPlan = PlanVersionReset(FModel, cmbTarget.Text(), chkPlatformBuild.Checked());
        int differing = 0;
        for (const auto& cell : FPlan.Cells) {
            // The list shows every cell of the plan, also those whose version stays the same; only
            // the differing ones get a "yes" and count for the summary.
            const bool changes = !cell.Before.Same(cell.After);
            differing += changes;
            lvPreview.Add(cell.Config, {cell.Platform, cell.Before.Text(), cell.After.Text(),
                                        changes ? Loc::Text("Reset.CellChanges", "yes") : std::string()});
        }
        // Whether there is something to do depends on the nodes, not on the differing builds: a
        // plan may remove values although each build stamps the same version afterwards, and it
        // can still be applied.
        lblSummary.SetCaption(
            FPlan.Nodes.empty() ? Loc::Text("Reset.NothingToDo", "Nothing to reset below this configuration.")
                                : Summary(static_cast<int>(FPlan.Changes.size()), static_cast<int>(FPlan.Nodes.size()),
                                          differing, static_cast<int>(FPlan.Cells.size())));
        btnApply.SetEnabled(!FPlan.Nodes.empty());
        FitColumns();
    }

    /// Each count with its noun and verb in the singular for one.
    static std::string Summary(int AValues, int ANodes, int ADiffering, int ACells)
    {
        // Formatted first because it goes as a finished phrase into the next text. With 3 values,
        // 2 option sets and 1 of 4 builds differing the result is "3 values in 2 option sets
        // change; 1 of 4 builds stamps another version."; the verb follows the differing builds,
        // not the total.
        const auto nodes = Loc::FormatCount("Reset.OptionSets", ANodes, "%d option set", "%d option sets", ANodes);
        return Loc::Format("Reset.Summary", "%s; %s.",
                           Loc::FormatCount("Reset.Changes", AValues, "%d value in %s changes",
                                            "%d values in %s change", AValues, nodes),
                           Loc::FormatCount("Reset.Stamping", ADiffering, "%d of %d builds stamps another version",
                                            "%d of %d builds stamp another version", ADiffering, ACells));
    }

    /// A version with its own FileVersion and ProductVersion is long; the dialog grows rather than cut it off.
    void FitColumns()
    {
        for (int column = 0; column < lvPreview.Columns().Count(); ++column)
            lvPreview.WidenColumnToContents(column);
        // Only ever widens. With 30 beside the columns and columns of 700 in all, 730 is needed
        // and a client width of 640 grows to 730; columns of 600 need 630 and change nothing.
        if (const int needed = lvPreview.WidthForColumns() + FRoomBesideColumns; needed > ClientWidth())
            SetClientSize(needed, ClientHeight());
    }

    // Closes the dialog only when ResetVersions returns. After an EAnvilorError the message is
    // shown, and model and plan are built again, since the project may no longer match what the
    // preview was based on.
    void Apply()
    {
        try {
            FBuild.ResetVersions(FPlan);
            SetModalResult(mrOk);
        } catch (const EAnvilorError& error) {
            MessageDlg(error.Translated(Loc::Text), mtError);
            LoadModel();
            OptionChange();
        }
    }

    // Belongs to ShowVersionReset, which creates it before the form so that it outlives it.
    TBuildProject& FBuild;
    TResetModel FModel;
    // The plan on display, replaced as a whole by each OptionChange.
    TResetPlan FPlan;
    int FRoomBesideColumns = 0;
};

} // namespace

bool ShowVersionReset(IOTAProject& AProject)
{
    TBuildProject build(&AProject);
    TfrmVersionReset form(build);
    return form.ShowModal() == mrOk;
}

} // namespace Kelm::Anvilor
