#include "todo/dialogs/Kelm.Drav.Form.Criterion.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "todo/dialogs/Kelm.Drav.Dialog.h"
#include "todo/model/Kelm.Drav.Criteria.h"

namespace Kelm::Drav {
namespace {

class TfrmDravCriterion : public TDravDialog
{
public:
    explicit TfrmDravCriterion(const TDravCriterion& ACriterion)
        : TDravDialog("frmDravCriterion", "Acceptance criterion"), FCriterion(ACriterion)
    {
        cmbKind.SetMinSize(160, 0);
        cmbKind.OnChange = [this] { UpdateKindNameField(); };
        SetLayout(Column(
            {Grid(2, {CaptionOf(edtText), Grow(edtText), CaptionOf(cmbKind),
                      Row({cmbKind, Space(6), CaptionOf(edtKindName), Grow(edtKindName)}), Space(), chkRequired}),
             Stretch(), Row({Stretch(), btnOK, btnCancel})}));
        SetClientSize(560, 0);
        SetHints();
        Localize();

        edtText.SetText(FCriterion.Text);
        SelectWord(cmbKind, TDravCriteriaCodec::KindList(), FCriterion.Kind);
        edtKindName.SetText(FCriterion.KindName);
        chkRequired.SetChecked(FCriterion.Required);
        UpdateKindNameField();
    }

    const TDravCriterion& GetCriterion() const { return FCriterion; }

private:
    void UpdateKindNameField()
    {
        EnableControls({CaptionOf(edtKindName), edtKindName},
                       ChosenWord(cmbKind, TDravCriteriaCodec::KindList()) == "custom");
    }

    bool Accept() override
    {
        auto edited = FCriterion;
        edited.Text = edtText.Text();
        edited.Kind = ChosenWord(cmbKind, TDravCriteriaCodec::KindList());
        edited.KindName = edtKindName.Enabled() ? edtKindName.Text() : "";
        edited.Required = chkRequired.Checked();
        edited = TDravCriteriaCodec::Normalize(edited);
        if (const auto problem = TDravCriteriaCodec::ValidateDefinition(edited)) {
            MessageDlg(*problem, mtWarning);
            return false;
        }
        FCriterion = edited;
        return true;
    }

    void SetHints()
    {
        edtText.SetHint(
            "### Text\n\n"
            "What must hold before the todo counts as done, in one line, e.g. \"OK with an empty title shows a "
            "message\".");
        cmbKind.SetHint("### Kind\n\n"
                        "How the criterion is proven:\n\n"
                        "- `build`: a clean build;\n"
                        "- `test`: a test or test program passes;\n"
                        "- `debug`: seen in the debugger or the running application;\n"
                        "- `review`: a code review;\n"
                        "- `user`: a person checks it at the IDE;\n"
                        "- `custom`: an own kind, named in the field next to it.");
        edtKindName.SetHint("### Name\n\n"
                            "Name of the own kind, e.g. \"Pentest\". Only with the kind `custom`.");
        chkRequired.SetHint(
            "### Required\n\n"
            "A required criterion must be met before the todo counts as verified. An optional one is shown, but does "
            "not count.");
    }

    TEdit& edtText = MakeField<TEdit>({"lblText", "Text:"}, "edtText");
    TComboBox& cmbKind = MakeChoice({"lblKind", "Kind:"}, "cmbKind", TDravCriteriaCodec::KindList(), dwsCriterionKind);
    TEdit& edtKindName = MakeField<TEdit>({"lblKindName", "Name:"}, "edtKindName");
    TCheckBox& chkRequired = Make<TCheckBox>("chkRequired", "Required");
    TDravCriterion FCriterion;
};

} // namespace

std::optional<TDravCriterion> ShowCriterionDialog(const TDravCriterion& ACriterion)
{
    TfrmDravCriterion form(ACriterion);
    return form.ShowModal() == mrOk ? std::optional(form.GetCriterion()) : std::nullopt;
}

} // namespace Kelm::Drav
