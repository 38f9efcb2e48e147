/*
 * Shows a modal page for one project's signing settings and writes them back after OK.
 * ShowProjectOptions creates the form, whose constructor fills the controls from the project;
 * Accept then checks the input, and Store saves it once the dialog has closed with mrOk.
 * Cancelling leaves the project's settings as they were.
 */
#include "signing/dialogs/Kelm.Inkseal.Form.ProjectOptions.h"

#include "common/ide/Kelm.OTAHelper.BaseDialog.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Pages.h"
#include "signing/core/Kelm.Inkseal.ProjectSettings.h"
#include "signing/dialogs/Kelm.Inkseal.ContentFields.h"
#include "signing/run/Kelm.Inkseal.Signer.h"

namespace Kelm::Inkseal {
namespace {

// Holds the project by reference, so the project must outlive the form. The controls themselves
// carry the edited state until Store reads them.
class TfrmInksealProjectOptions : public TBaseDialog
{
public:
    explicit TfrmInksealProjectOptions(IOTAProject& AProject)
        : TBaseDialog("frmInksealProjectOptions"), FProject(AProject)
    {
        SetCaption("Code signing - project settings");
        SetBorderStyle(bsDialog);
        lblTarget.SetWordWrap(true);
        // Without this, an ampersand in a file name would be taken as an accelerator mark: R&D
        // would lose its & and show an underlined D.
        lblTarget.SetShowAccelChar(false);
        lblProject.SetShowAccelChar(false);
        lblHint.SetWordWrap(true);
        tsGeneral.SetLayout(
            Column({Grid(2, {lblProjectCaption, Grow(lblProject), lblTargetCaption, lblTarget}), chkEnabled,
                    CaptionOf(clbConfigurations), Grow(clbConfigurations), FContent.lblDescriptionCaption,
                    FContent.edtDescription, FContent.lblUrlCaption, FContent.edtUrl, FContent.lblSignHint, lblHint}));
        SetLayout(Column({Grow(pcPages), Row({Stretch(), btnOK, btnCancel})}));
        SetClientSize(520, 518);
        Localize();
        // Runs after Localize, so the project and target captions it sets are the last ones
        // written.
        Fill();
    }

    void Store()
    {
        // Starts from the stored settings instead of an empty set, so that values this page does
        // not show survive the write.
        auto settings = ReadProjectSettings(&FProject);
        settings.Enabled = chkEnabled.Checked();
        settings.Description = Trim(FContent.edtDescription.Text());
        settings.Url = Trim(FContent.edtUrl.Text());
        std::vector<std::string> ticked;
        // The rows for configurations that no longer exist are included, so a name stays stored
        // until the user unticks it.
        for (int index = 0; index < clbConfigurations.Items().Count(); ++index)
            if (clbConfigurations.Checked(index))
                ticked.push_back(clbConfigurations.Items()[index]);
        settings.Configurations = JoinConfigurationList(ticked);
        WriteProjectSettings(FProject, settings);
    }

private:
    // An empty selection is a problem only while signing is switched on; with it off, the result
    // is false and the dialog may close.
    bool NothingTickedWhileEnabled() const
    {
        for (int index = 0; index < clbConfigurations.Items().Count(); ++index)
            if (clbConfigurations.Checked(index))
                return false;
        return chkEnabled.Checked();
    }

    // Only checks and writes nothing. The configuration list comes before the text fields, so one
    // refusal is shown at a time.
    bool Accept() override
    {
        if (NothingTickedWhileEnabled())
            return RefuseField(clbConfigurations,
                               Loc::Text("ProjectOptions.NoConfiguration",
                                         "Select at least one configuration, or switch signing after the build off."));
        return FContent.Acceptable();
    }

    void Fill()
    {
        lblProject.SetCaption(ExtractFileName(FProject.GetFileName()));
        const auto target = ProjectTargetFile(FProject);
        lblTarget.SetCaption(Trim(target).empty() ? Loc::Text("ProjectOptions.NoTarget",
                                                              "(the IDE provides no target file for this project)")
                                                  : target);
        const auto settings = ReadProjectSettings(&FProject);
        chkEnabled.SetChecked(settings.Enabled);
        FContent.edtDescription.SetText(settings.Description);
        FContent.edtUrl.SetText(settings.Url);
        // With Debug and Release listed and the names release and Legacy stored, SameText matches
        // release despite its case, and Legacy alone is added as a third, ticked row.
        auto listed = BuildableConfigurationNames(FProject);
        for (const auto& name : listed)
            Add(name, settings.AppliesToConfiguration(name));
        // A configuration that no longer exists stays visible and selected.
        for (const auto& stored : SplitConfigurationList(settings.Configurations))
            if (std::ranges::none_of(listed, [&](const std::string& AName) { return SameText(AName, stored); }))
                Add(stored, true);
    }

    void Add(const std::string& AName, bool AChecked)
    {
        clbConfigurations.Items().Add(AName);
        // The tick goes to the last row, which relies on the list appending new items instead of
        // sorting them.
        clbConfigurations.SetChecked(clbConfigurations.Items().Count() - 1, AChecked);
    }

    IOTAProject& FProject;
    // Members are initialised in the order they are declared: the page control must stand above
    // the sheet that is added to it. All of them exist before the constructor's body lays them
    // out.
    TPageControl& pcPages = Make<TPageControl>("pcPages");
    TTabSheet& tsGeneral = pcPages.AddPage("tsGeneral", "General");
    TLabel& lblProjectCaption = Make<TLabel>("lblProjectCaption", "Project:");
    TLabel& lblProject = Make<TLabel>("lblProject");
    TLabel& lblTargetCaption = Make<TLabel>("lblTargetCaption", "Target file:");
    TLabel& lblTarget = Make<TLabel>("lblTarget");
    TCheckBox& chkEnabled = Make<TCheckBox>("chkEnabled", "Sign after a successful build");
    TCheckListBox& clbConfigurations =
        Labeled<TCheckListBox>(*this, {"lblConfigurationsCaption", "Configurations:"}, "clbConfigurations");
    TSignedContentFields FContent{*this};
    TLabel& lblHint = Make<TLabel>(
        "lblHint", "How signing is done (signature source, certificate, timestamp) is configured under Tools > "
                   "Options > Kelm > Inkseal and applies to this machine. This page only defines what applies to this "
                   "project - it is stored in the .dproj.");
};

} // namespace

// True means that the settings were written; a null project and a cancelled dialog both give
// false. The form is still alive when Store reads its controls after ShowModal.
bool ShowProjectOptions(IOTAProject* AProject)
{
    if (!AProject)
        return false;
    TfrmInksealProjectOptions form(*AProject);
    if (form.ShowModal() != mrOk)
        return false;
    form.Store();
    return true;
}

} // namespace Kelm::Inkseal
