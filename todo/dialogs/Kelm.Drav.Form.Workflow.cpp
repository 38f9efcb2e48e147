/*
 * Lets the user choose and edit the rules for status changes, and saves them through the service.
 * SetData fills the form from the service's description; later, choosing a template fills it
 * again. FRules holds what the grids were filled from, while the user's ticks live only in the
 * grids and the check box. On OK, BuildRules lays those ticks over a copy of FRules and Accept
 * sends the result.
 */
#include "todo/dialogs/Kelm.Drav.Form.Workflow.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ui/Dialogs.h"
#include "todo/dialogs/Kelm.Drav.Dialog.h"
#include "todo/dialogs/Kelm.Drav.Prompts.h"
#include "todo/dialogs/Kelm.Drav.RuleGrids.h"
#include "todo/model/Kelm.Drav.ReasonText.h"
#include "todo/plugin/Kelm.Drav.Lookup.h"

namespace Kelm::Drav {
namespace {

/// The items of cmbTemplate.
enum TRulesChoice { rcNothing = -1, rcNoRules, rcFree, rcAcceptance, rcOwn };

class TfrmDravWorkflow : public TDravDialog
{
public:
    /// AWorkflow is the service's description of the rules file.
    explicit TfrmDravWorkflow(const TJson& AWorkflow) : TDravDialog("frmDravWorkflow", "Status rules")
    {
        SetBorderStyle(bsDialog);
        cmbTemplate.SetMinSize(260, 0);
        lblError.SetWordWrap(true);
        // Keeps an ampersand in the error text visible; the label would otherwise take it as the
        // mark of a shortcut letter.
        lblError.SetShowAccelChar(false);
        lblError.SetFontColor(CurrentTheme() == thDark ? HtmlColor(0xFF6B6B) : clRed);
        SetLayout(Column({Row({lblTemplate, cmbTemplate, Stretch()}), lblError, Space(4), lblTransitions,
                          grdTransitions, Space(4), lblConditions, grdConditions, chkLeaveOpenNotes, Stretch(),
                          Row({Stretch(), btnOK, btnCancel})}));
        SetClientSize(780, 0);
        SetHints();
        Localize();

        // The order must match TRulesChoice, because item positions are compared with its values.
        // The items also have to be there before SetData selects one.
        cmbTemplate.Items().Assign({Loc::Text("Workflow.ChoiceNoRules", "No rules"),
                                    Loc::Text("Workflow.ChoiceFree", "Free (no restrictions)"),
                                    Loc::Text("Workflow.ChoiceAcceptance", "With acceptance"),
                                    Loc::Text("Workflow.ChoiceOwn", "Own rules")});
        cmbTemplate.OnChange = [this] { cmbTemplateChange(); };
        SetData(AWorkflow);
    }

private:
    void SetData(const TJson& AWorkflow)
    {
        // For a faulty file no item is selected below. As long as the index is rcNothing, OK stays
        // off, so the user has to choose rules before the file can be replaced.
        const auto& error = AWorkflow["workflow_error"].Text();
        lblError.SetVisible(!error.empty());
        if (!error.empty()) {
            lblError.SetCaption(Loc::Format(
                "Workflow.FileFaulty", "The rules file is faulty, so no rules apply: %s. Choose rules to replace it.",
                TodoErrorText(error).Shown));
        } else if (AWorkflow["active"].AsBool() && AWorkflow["rules"].IsObject()) {
            FRules = AWorkflow["rules"];
            const auto& name = FRules["template"].Text();
            // Rules with another template name, or with none, count as own rules.
            cmbTemplate.SetItemIndex(SameText(name, "free")         ? rcFree
                                     : SameText(name, "acceptance") ? rcAcceptance
                                                                    : rcOwn);
        } else {
            cmbTemplate.SetItemIndex(rcNoRules);
        }
        // Unless stored rules were taken over above, FRules is still an empty object and the grids
        // start without rules.
        ShowRules(FRules);
        UpdateRuleControls();
    }

    void cmbTemplateChange()
    {
        const int choice = cmbTemplate.ItemIndex();
        // No rules only clears the display: FRules stays, and Accept does not build rules from it.
        // Own rules takes neither branch, so the settings on display remain as the starting point.
        if (choice == rcNoRules) {
            ShowRules({});
        } else if (choice != rcOwn) {
            // The template replaces FRules as a whole, so earlier ticks and unknown members of the
            // stored rules are gone once it is chosen.
            FRules = TJson::Parse(WorkflowTemplateText(choice == rcFree ? "free" : "acceptance"));
            ShowRules(FRules);
        }
        UpdateRuleControls();
    }

    void ShowRules(const TJson& ARules)
    {
        FTransitions.ShowRules(ARules);
        FConditions.ShowRules(ARules);
        chkLeaveOpenNotes.SetChecked(ARules["leave_open_requires_notes"].AsBool());
    }

    void UpdateRuleControls()
    {
        // Both rcNothing (-1) and rcNoRules (0) switch the settings off. OK is off only for
        // rcNothing, since having no rules is a valid choice.
        EnableControls({lblTransitions, grdTransitions, lblConditions, grdConditions, chkLeaveOpenNotes},
                       cmbTemplate.ItemIndex() > rcNoRules);
        btnOK.SetEnabled(cmbTemplate.ItemIndex() != rcNothing);
    }

    /// Members that the dialog does not know stay, in front of its own.
    TJson BuildRules() const
    {
        auto rules = FRules;
        rules.Replace("version", 1);
        rules.Remove("template");
        // The name is read from FRules because the copy has just lost that member. Rules without a
        // name get no template member, and SetData then shows them as own rules.
        if (const auto& name = FRules["template"].Text(); !name.empty())
            rules.Add("template", name);
        rules.Replace("transitions", FTransitions.Transitions());
        // The condition grid supplies two members: the kinds per status here, and the IDE-only
        // statuses as ide_only below.
        rules.Replace("conditions", FConditions.Conditions());
        rules.Replace("leave_open_requires_notes", chkLeaveOpenNotes.Checked());
        rules.Replace("ide_only", FConditions.IdeOnly());
        return rules;
    }

    // Saves while the form is still open, so that the user's ticks are not lost when the service
    // is missing or refuses the rules.
    bool Accept() override
    {
        const auto service = RequireService();
        if (!service)
            return false;
        const auto error =
            ServiceError(service->SetWorkflow(cmbTemplate.ItemIndex() == rcNoRules ? "" : BuildRules().Format()));
        // An empty English text means success; Shown is the text meant for the user.
        if (!error.English.empty())
            MessageDlg(Loc::Text("Workflow.SaveFailed", "The rules were not saved. The dialog stays open:") +
                           "\r\n\r\n" + error.Shown,
                       mtError);
        return error.English.empty();
    }

    void SetHints();

    TLabel& lblTemplate = Make<TLabel>("lblTemplate", "Rules:");
    TComboBox& cmbTemplate = MakeChoice("cmbTemplate", {});
    TLabel& lblError = Make<TLabel>("lblError");
    TLabel& lblTransitions =
        Make<TLabel>("lblTransitions", "Allowed status changes (row: current status, column: new status):");
    TStringGrid& grdTransitions = Make<TStringGrid>("grdTransitions");
    TLabel& lblConditions = Make<TLabel>(
        "lblConditions", "Before setting a status (row): set only in the IDE, required criteria of these kinds met:");
    TStringGrid& grdConditions = Make<TStringGrid>("grdConditions");
    TCheckBox& chkLeaveOpenNotes = Make<TCheckBox>("chkLeaveOpenNotes", "A todo leaves \"open\" only with notes");
    // These two must stay below the grids, because members are initialised in the order of
    // declaration and each takes its grid.
    TTransitionGrid FTransitions{grdTransitions};
    TConditionGrid FConditions{grdConditions};
    /// What the grids started from: the stored rules, or the template chosen last.
    TJson FRules = TJson::Object();
};

// This form only edits and sends the rules; it does not itself enforce what these texts describe.
void TfrmDravWorkflow::SetHints()
{
    cmbTemplate.SetHint(
        "### Rules\n\n"
        "Choose how strictly the status of a todo may change in this project:\n\n"
        "- **No rules**: every change is allowed; OK removes the rules file of the project.\n"
        "- **Free**: rules file without restrictions, a start for your own rules.\n"
        "- **With acceptance**: an ordered flow; testing and done only with met criteria, open only with notes, "
        "done and cancelled only in the IDE.\n\n"
        "Choosing a template replaces the settings below. The rules apply to everyone who changes todos of this "
        "project, in the IDE and through tools.");
    grdTransitions.SetHint("### Allowed status changes\n\n"
                           "Each row is a current status, each column a new status. A tick allows the change.\n\n"
                           "- **free**: from this status every change is allowed.\n"
                           "- **new** stands for a todo being created.\n\n"
                           "Click a cell or press the space bar to switch it.");
    grdConditions.SetHint(
        "### Conditions per status\n\n"
        "Each row is a new status.\n\n"
        "- **IDE only**: only a person in the IDE sets this status; tools are refused.\n"
        "- A **kind** of acceptance criterion: before the change, all required criteria of this kind must be "
        "passed or not applicable.\n"
        "- **all**: every required criterion, whatever its kind.\n\n"
        "Click a cell or press the space bar to switch it.");
    chkLeaveOpenNotes.SetHint(
        "### Notes before work\n\n"
        "A todo leaves the status open only once its notes have content. So every todo that is started carries a "
        "description of what to do.");
}

} // namespace

// True means that the rules have been saved, as OK closes the form only after Accept has
// succeeded.
bool ShowWorkflowDialog()
{
    const auto service = RequireService();
    if (!service)
        return false;
    const auto workflow = service->GetWorkflow();
    // With this error the dialog does not open at all. A faulty rules file is reported as
    // workflow_error instead and still opens it, so that the file can be replaced.
    if (const auto& error = workflow["error"].Text(); !error.empty()) {
        MessageDlg(Loc::Text("Workflow.ReadFailed", "The rules cannot be read: ") + TodoErrorText(error).Shown,
                   mtWarning);
        return false;
    }
    return TfrmDravWorkflow(workflow).ShowModal() == mrOk;
}

} // namespace Kelm::Drav
