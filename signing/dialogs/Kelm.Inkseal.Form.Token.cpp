/*
 * Asks for a sign token in a masked edit and checks its form before handing it to the caller; the
 * storing itself does not happen here. The same test, IsWellFormedToken, enables the button while
 * the user types and is applied again to the final text after the dialog has closed.
 */
#include "signing/dialogs/Kelm.Inkseal.Form.Token.h"

#include "common/ide/Kelm.OTAHelper.BaseDialog.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "signing/core/Kelm.Inkseal.Secrets.h"
#include "signing/core/Kelm.Inkseal.TokenStore.h"

namespace Kelm::Inkseal {
namespace {

class TfrmInksealToken : public TBaseDialog
{
public:
    explicit TfrmInksealToken(const std::string& AAddress) : TBaseDialog("frmInksealToken")
    {
        SetCaption("Store sign token");
        SetBorderStyle(bsDialog);
        lblServer.SetShowAccelChar(false);
        edtToken.SetPasswordChar('*');
        edtToken.SetTextHint("TokenId.Secret");
        lblInfo.SetWordWrap(true);
        lblInfo.SetShowAccelChar(false);
        btnOK.SetCaption("Store");
        SetLayout(Column({Grid(2, {lblServerCaption, lblServer, lblTokenCaption, Grow(edtToken)}), lblInfo,
                          Row({Stretch(), btnOK, btnCancel})}));
        SetClientSize(480, 0);
        Localize();
        // The server and the target name are filled in after Localize, so these values are the
        // last ones set. Both labels have accelerator characters switched off, which keeps an "&"
        // in an address visible.
        lblServer.SetCaption(Trim(AAddress));
        lblInfo.SetCaption(Loc::Format("Token.Info",
                                       "The token is stored in the Windows Credential Manager of this account as %s "
                                       "- where Brassquill.dll, InksealConfigCLI and build scripts find it as well. "
                                       "The plugin keeps no copy of its own.",
                                       TokenTargetName(AAddress)));
        edtToken.OnChange = [this] { btnOK.SetEnabled(IsWellFormedToken(edtToken.Text())); };
        btnOK.SetEnabled(false);
    }

    // Empties the edit also when an exception leaves AskSignToken before its own call does.
    ~TfrmInksealToken() override { edtToken.SetText(""); }

    TEdit& edtToken = Make<TEdit>("edtToken");

private:
    TLabel& lblServerCaption = Make<TLabel>("lblServerCaption", "Server:");
    TLabel& lblServer = Make<TLabel>("lblServer");
    TLabel& lblTokenCaption = Make<TLabel>("lblTokenCaption", "Sign token:");
    TLabel& lblInfo = Make<TLabel>("lblInfo");
};

} // namespace

// Looks at the first point of the trimmed text. "ab.cd" has it at 2 with a size of 5, and 3 < 5
// passes; ".cd" fails because the point is at 0, and "ab." because 3 < 3 is false. Further points
// count as part of the second half, so "a.b.c" passes.
bool IsWellFormedToken(std::string_view AToken)
{
    const auto token = Trim(AToken);
    const auto point = token.find('.');
    return point != std::string::npos && point >= 1 && point + 1 < token.size();
}

bool AskSignToken(const std::string& AAddress, std::string& AToken)
{
    AToken.clear();
    TfrmInksealToken form(AAddress);
    const bool stored = form.ShowModal() == mrOk && IsWellFormedToken(form.edtToken.Text());
    if (stored)
        AToken = Trim(form.edtToken.Text());
    // Has to follow the copy into AToken, which reads the same edit.
    form.edtToken.SetText("");
    return stored;
}

} // namespace Kelm::Inkseal
