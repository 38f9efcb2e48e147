/*
 * Asks for a snapshot path and two switches in a modal dialog and hands the answers back through
 * reference parameters. OK stays disabled while the trimmed path is empty. ShowRestoreDialog keeps
 * the dialog on its stack and reads the controls after ShowModal returns, so nothing reaches the
 * caller before the user has confirmed.
 */
#include "smartsetup/window/form.SmartSetupRestore.h"

#include "common/ide/Kelm.OTAHelper.BaseDialog.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"

namespace Kelm::SmartSetup {
namespace {

class TfrmSmartSetupRestore : public TBaseDialog
{
public:
    explicit TfrmSmartSetupRestore(TComponent* AOwner) : TBaseDialog("frmSmartSetupRestore", AOwner)
    {
        // The German texts and the agents that press it know the button by this spelling.
        btnOK.SetName("btnOk");
        SetCaption("Restore a saved product state");
        SetBorderStyle(bsDialog);
        SetClientSize(520, 190);
        Position = poOwnerFormCenter;
        edtFile.SetTextHint("Path to a tms snapshot (*.yaml)");
        chkRegister.SetChecked(true);
        btnOK.SetEnabled(false);
        // Blanks alone do not count as a path: "  " trims to "" and leaves OK disabled.
        edtFile.OnChange = [this] { btnOK.SetEnabled(!Trim(edtFile.Text()).empty()); };
        btnBrowse.OnClick = [this] { Browse(); };
        SetLayout(Column({CaptionOf(edtFile), Row({Grow(edtFile), btnBrowse}), chkLatest, chkRegister, Stretch(),
                          Row({Stretch(), btnOK, btnCancel})}));
        GiveGermanHints();
        Localize();
    }

    // The member initialisers create the controls before the constructor's body runs, so the body
    // can already wire them and lay them out.
    TEdit& edtFile = Labeled<TEdit>(*this, {"lblFile", "Saved state file"}, "edtFile");
    TButton& btnBrowse = Make<TButton>("btnBrowse", "...");
    TCheckBox& chkLatest = Make<TCheckBox>("chkLatest", "Restore at the latest versions instead of the saved ones");
    TCheckBox& chkRegister = Make<TCheckBox>("chkRegister", "Register the packages in the IDE afterwards");

private:
    /// Only the German texts explain the two switches, and a translation never fills a hint that is empty in English.
    void GiveGermanHints()
    {
        for (auto* check : {&chkLatest, &chkRegister})
            check->SetHint(Loc::Text(ClassName() + "." + check->Name() + ".Hint", ""));
    }

    void Browse()
    {
        // What was typed so far goes in as the file name; a cancelled prompt returns nothing and
        // leaves the field untouched.
        const auto file = PromptOpenFile({.Title = Loc::Text("Restore.Title", "Restore a saved product state"),
                                          .Filter = SnapshotFileFilter(),
                                          .FileName = Trim(edtFile.Text())});
        if (file)
            edtFile.SetText(*file);
    }
};

} // namespace

std::string SnapshotFileFilter()
{
    return Loc::Text("Snapshot.Filter", "TMS SmartSetup snapshot (*.yaml)|*.yaml|All files (*.*)|*.*");
}

bool ShowRestoreDialog(TComponent* AOwner, std::string& AFileName, bool& ALatest, bool& ARegister)
{
    // Set before the dialog opens, so a cancelled call leaves these defaults and not the caller's
    // earlier values.
    AFileName.clear();
    ALatest = false;
    ARegister = true;
    TfrmSmartSetupRestore dialog(AOwner);
    // An owner that is null or no form yields null here, and the dialog then gets no popup parent.
    if (auto* form = dynamic_cast<TForm*>(AOwner))
        dialog.SetPopupParent(form);
    if (dialog.ShowModal() != mrOk)
        return false;
    AFileName = Trim(dialog.edtFile.Text());
    ALatest = dialog.chkLatest.Checked();
    ARegister = dialog.chkRegister.Checked();
    return !AFileName.empty();
}

} // namespace Kelm::SmartSetup
