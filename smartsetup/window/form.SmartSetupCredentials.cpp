/*
 * Lets the user pick a server, see whether a code is stored for it, and store a new login. Showing
 * the dialog fills the server box and then loads the chosen server's state; a change of server
 * loads again, and Save sends the fields and then reloads them. Each step waits for its request to
 * return, and failures end up as text in lblInfo. The code field is emptied on every load, so a
 * code typed for one server is not sent for another.
 */
#include "smartsetup/window/form.SmartSetupCredentials.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.BaseForm.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "smartsetup/engine/Kelm.SmartSetup.Reasons.h"
#include "smartsetup/window/Kelm.SmartSetup.InfoLine.h"
#include "smartsetup/window/Kelm.SmartSetup.UIRequest.h"

#include <algorithm>

namespace Kelm::SmartSetup {
namespace {

constexpr char DefaultServer[] = "tms";

class TfrmSmartSetupCredentials : public TBaseForm
{
public:
    TfrmSmartSetupCredentials(TComponent* AOwner, std::string AInitialServer)
        : TBaseForm(AOwner), FInitialServer(std::move(AInitialServer))
    {
        SetName("frmSmartSetupCredentials");
        SetCaption("Credentials");
        SetBorderStyle(bsDialog);
        SetClientSize(560, 300);
        Position = poOwnerFormCenter;
        cmbServer.SetStyle(csDropDownList);
        edtCode.SetPasswordChar('*');
        chkCheck.SetChecked(true);
        lblInfo.SetWordWrap(true);
        btnClose.MakeCancel();
        btnSave.OnClick = [this] { Save(); };
        cmbServer.OnChange = [this] { LoadCredentials(); };
        // The box must be filled first, because LoadCredentials asks for the server selected in
        // it.
        OnShow = [this] {
            FillServers();
            LoadCredentials();
        };
        SetLayout(Column({Fields({cmbServer, edtEmail, edtCode, {Space(), lblCodeState}}), chkCheck, Grow(lblInfo),
                          Row({Stretch(), btnSave, btnClose})}));
        LocalizeComponents(*this);
        AttachMdHint(*this);
    }

    TComboBox& cmbServer = Labeled<TComboBox>(*this, {"lblServer", "Server:"}, "cmbServer");
    TEdit& edtEmail = Labeled<TEdit>(*this, {"lblEmail", "E-mail:"}, "edtEmail");
    TEdit& edtCode = Labeled<TEdit>(*this, {"lblCode", "Code:"}, "edtCode");
    TLabel& lblCodeState = Make<TLabel>("lblCodeState");
    TCheckBox& chkCheck = Make<TCheckBox>("chkCheck", "Verify with the server before saving (goes online)");
    TLabel& lblInfo = Make<TLabel>("lblInfo");
    TButton& btnSave = Make<TButton>("btnSave", "Save");
    TButton& btnClose = Make<TButton>("btnClose", "Close");

private:
    void FillServers()
    {
        cmbServer.Items().Clear();
        std::vector<TServerInfo> servers;
        std::string message;
        if (RequestServerList(servers, message))
            for (const auto& server : servers)
                cmbServer.Items().Add(server.Name);
        else
            ShowInfo(lblInfo, Loc::Format("Servers.ListFailed", "The server list could not be read: %s",
                                          RequestErrorText(message)));
        // Added when missing, so the box has an entry even after a failed request and index 0
        // below is valid.
        if (cmbServer.Items().IndexOf(DefaultServer) < 0)
            cmbServer.Items().Add(DefaultServer);
        // A wanted name that is not listed falls back to the first entry: with "x" wanted and "y",
        // "tms" listed, "y" is selected.
        const auto wanted = Trim(FInitialServer).empty() ? std::string(DefaultServer) : Trim(FInitialServer);
        const int index = cmbServer.Items().IndexOf(wanted);
        cmbServer.SetItemIndex(index >= 0 ? index : 0);
    }

    std::string SelectedServer() const
    {
        const auto server = Trim(cmbServer.Text());
        return server.empty() ? DefaultServer : server;
    }

    void LoadCredentials()
    {
        // Emptied before the request, so nothing typed or loaded earlier remains when it fails.
        edtCode.SetText("");
        edtEmail.SetText("");
        TCredentialsInfo info;
        std::string message;
        if (RequestCredentials(SelectedServer(), info, message)) {
            edtEmail.SetText(info.Email);
            lblCodeState.SetCaption(
                info.HasCode ? Loc::Text("Credentials.HasCode", "A code is stored. Leave the field empty to keep it.")
                             : Loc::Text("Credentials.NoCode", "No code is stored yet."));
            ShowInfo(lblInfo, "");
        } else {
            lblCodeState.SetCaption("");
            ShowInfo(lblInfo, Loc::Format("Credentials.ReadFailed", "The stored credentials could not be read: %s",
                                          RequestErrorText(message)));
        }
    }

    void Save()
    {
        // An address without a code is a valid save. The code is tested untrimmed, so blanks count
        // as entered.
        if (Trim(edtEmail.Text()).empty() && edtCode.Text().empty()) {
            ShowInfo(lblInfo,
                     Loc::Text("Credentials.NothingToDo", "Nothing to save - enter an e-mail address or a code."));
            return;
        }
        btnSave.SetEnabled(false);
        ShowInfo(lblInfo, Loc::Text("Credentials.Saving", "Saving..."));
        // Painted at once, because the request below holds this thread and no paint message is
        // handled until it returns.
        lblInfo.Repaint();
        std::string result;
        {
            // Enables the button again on every way out of the block, an exception included.
            const TScopeGuard reenable([this] { btnSave.SetEnabled(true); });
            const auto server = SelectedServer();
            std::string message;
            result = RequestSetCredentials(server, edtEmail.Text(), edtCode.Text(), chkCheck.Checked(), message)
                         ? Loc::Format("Credentials.Saved", "Saved for %s. %s", server, message)
                         : Loc::Format("Credentials.SaveFailed", "Not saved: %s", RequestErrorText(message));
            // Runs after a failed save too, so the fields go back to what is stored. It also
            // writes lblInfo, which is why the result is kept in a variable and shown afterwards.
            LoadCredentials();
        }
        ShowInfo(lblInfo, result);
    }

    const std::string FInitialServer;
};

} // namespace

void ShowCredentialsDialog(TComponent* AOwner, const std::string& AServer)
{
    TfrmSmartSetupCredentials dialog(AOwner, AServer);
    // An owner that is null or not a form leaves the dialog without a popup parent, since the cast
    // then yields null.
    if (auto* form = dynamic_cast<TForm*>(AOwner))
        dialog.SetPopupParent(form);
    dialog.ShowModal();
}

} // namespace Kelm::SmartSetup
