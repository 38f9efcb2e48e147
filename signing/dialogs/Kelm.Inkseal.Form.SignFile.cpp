/*
 * Asks for a file to sign together with its description and address, and returns the trimmed
 * entries to the caller; nothing is signed here. The form shows once, when it is built, whether
 * signing is configured, but that status does not block the button: only an empty file name does.
 * The description and address fields come from the shared TSignedContentFields, which also decides
 * in Accept whether the entries are acceptable.
 */
#include "signing/dialogs/Kelm.Inkseal.Form.SignFile.h"

#include "common/ide/Kelm.OTAHelper.BaseDialog.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "signing/dialogs/Kelm.Inkseal.ContentFields.h"
#include "signing/run/Kelm.Inkseal.Signer.h"

namespace Kelm::Inkseal {
namespace {

class TfrmInksealSignFile : public TBaseDialog
{
public:
    TfrmInksealSignFile() : TBaseDialog("frmInksealSignFile")
    {
        SetCaption("Sign file");
        SetBorderStyle(bsDialog);
        edtFile.SetTextHint("the file to be signed");
        lblStatus.SetWordWrap(true);
        btnOK.SetCaption("Sign");
        SetLayout(Column({Grid(2, {lblFileCaption, Row({Grow(edtFile), btnBrowse}), FContent.lblDescriptionCaption,
                                   FContent.edtDescription, FContent.lblUrlCaption, FContent.edtUrl}),
                          FContent.lblSignHint, bvlStatus, lblStatus, Stretch(), Row({Stretch(), btnOK, btnCancel})}));
        SetClientSize(520, 0);
        Localize();
        Loc::TBilingual reason;
        // Set after Localize so that this text is the final one. The call to InksealIsConfigured
        // fills reason before the second branch reads it.
        lblStatus.SetCaption(
            InksealIsConfigured(reason)
                ? Loc::Text("SignFile.Ready", "Signing is configured on this machine.")
                : Loc::Format("SignFile.NotReady", "Signing is not possible right now: %s", reason.Shown));
        edtFile.OnChange = [this] { UpdateButtons(); };
        btnBrowse.OnClick = [this] { Browse(); };
        // Called once by hand because the edit starts empty and no change has been reported yet:
        // Sign is disabled from the beginning.
        UpdateButtons();
    }

    std::string FileName() const { return Trim(edtFile.Text()); }
    std::string Description() const { return Trim(FContent.edtDescription.Text()); }
    std::string Url() const { return Trim(FContent.edtUrl.Text()); }

    TEdit& edtFile = Make<TEdit>("edtFile");

private:
    void UpdateButtons() { btnOK.SetEnabled(!FileName().empty()); }
    // Leaves the decision to the shared fields. Whether the file exists is not checked in this
    // form.
    bool Accept() override { return FContent.Acceptable(); }

    // Starts the file dialog from what is already typed. For "C:\build\app.exe" the folder
    // "C:\build" becomes the initial one, but only if it exists; a bare name such as "app.exe"
    // sets no folder. When the dialog is cancelled the edit keeps its text.
    void Browse()
    {
        TFileDialogOptions options{
            .Filter =
                Loc::Text("SignFile.Filter", "Signable files|*.exe;*.dll;*.bpl;*.ocx;*.sys;*.msi;*.cab|All files|*.*")};
        if (const auto file = FileName(); !file.empty()) {
            options.FileName = file;
            if (const auto folder = ExtractFileDir(file); !folder.empty() && DirectoryExists(folder))
                options.InitialDir = folder;
        }
        if (const auto chosen = PromptOpenFile(options))
            edtFile.SetText(*chosen);
    }

    TLabel& lblFileCaption = Make<TLabel>("lblFileCaption", "File:");
    TButton& btnBrowse = Make<TButton>("btnBrowse", "...");
    TSignedContentFields FContent{*this};
    TBevel& bvlStatus = Make<TBevel>("bvlStatus");
    TLabel& lblStatus = Make<TLabel>("lblStatus");
};

} // namespace

// The three strings are output only: they are cleared first, so earlier values are not offered as
// defaults and a cancelled dialog leaves them empty.
bool ShowSignFileDialog(std::string& AFileName, std::string& ADescription, std::string& AUrl)
{
    AFileName.clear();
    ADescription.clear();
    AUrl.clear();
    TfrmInksealSignFile form;
    if (form.ShowModal() != mrOk)
        return false;
    AFileName = form.FileName();
    ADescription = form.Description();
    AUrl = form.Url();
    return !AFileName.empty();
}

} // namespace Kelm::Inkseal
