/*
 * Builds the options page that edits the signing settings and moves them between the stored
 * configuration and the controls. LoadSettings fills the controls and then keeps a snapshot read
 * back from them; SettingsFromControls is the one way back, used for saving, validation, the
 * connection dialogs and the login display. The two certificate lists show names, while the chosen
 * thumbprints live in separate fields, so a selection survives a certificate that is absent at the
 * moment. The source radio buttons decide which group is visible, and the server group re-reads
 * its login state whenever one of its inputs changes. The two functions at the end hook the page
 * into the IDE and take it out again.
 */
#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.FileField.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.Options.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/os/Files.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "platform/ui/core/WindowRegistry.h"
#include "signing/core/Kelm.Inkseal.Certificates.h"
#include "signing/core/Kelm.Inkseal.InksealServer.h"
#include "signing/core/Kelm.Inkseal.Secrets.h"
#include "signing/core/Kelm.Inkseal.SignTool.h"
#include "signing/core/Kelm.Inkseal.TokenStore.h"
#include "signing/dialogs/Kelm.Inkseal.Form.ServerCheck.h"
#include "signing/dialogs/Kelm.Inkseal.Form.Token.h"
#include "signing/options/Kelm.Inkseal.Options.Hints.h"
#include "signing/options/Kelm.Inkseal.Options.h"

namespace Kelm::Inkseal {
namespace {

namespace Hints = OptionHints;

/// An item of the list when it is one, ignoring case; otherwise the text, so a value this machine does not know stays.
void SetComboText(TComboBox& ACombo, const std::string& AText)
{
    // The first match wins and the combo then shows the list's own spelling: with an item "ABC",
    // the text "abc" selects that item and reads back as "ABC".
    for (int index = 0; index < ACombo.Items().Count(); ++index)
        if (SameText(ACombo.Items()[index], AText)) {
            ACombo.SetItemIndex(index);
            return;
        }
    // Reached when no item matches, which includes an empty list. This is what keeps a stored
    // provider or container name alive while its token is unplugged.
    ACombo.SetText(AText);
}

// The controls are reference members created by their initializers, so they all exist before the
// constructor body runs. Everything the page edits passes through LoadSettings and
// SettingsFromControls; a new setting needs a line in both, otherwise it is shown but not saved,
// or saved but not shown.
class TfrmInksealFrame : public TBaseFrame, public IKelmOptionsFrame
{
public:
    // The order of the steps matters: texts and hints are set before localization and the hint
    // attachment see the controls, and the event handlers come last, so nothing done while
    // building the page can run them. No settings are read here; that is left to LoadSettings.
    explicit TfrmInksealFrame(TComponent* AOwner) : TBaseFrame(AOwner)
    {
        SetName("frmInksealFrame");
        // The page writes inkseal.json: the program that signs, what it is handed, and where the files go.
        WindowRegistry::ReserveForPerson(Handle());
        PrepareControls();
        LayOut();
        LocalizeComponents(*this);
        AlignFields({this});
        AttachMdHint(*this);
        // From here on a change to a control can run a handler, and those handlers read nearly the
        // whole page through SettingsFromControls.
        Wire();
    }

    // Fills the controls from the stored settings. The plain fields come first, then the lists
    // that depend on them, then visibility, and last the snapshot. A provider value that matches
    // none of the three tested ones selects the hardware token, the same fallback
    // SettingsFromControls uses.
    void LoadSettings() override
    {
        const auto settings = LoadInksealSettings();
        (settings.Provider == ispCertificateFile       ? rbProviderCertFile
         : settings.Provider == ispAzureTrustedSigning ? rbProviderAzure
         : settings.Provider == ispInksealServer       ? rbProviderServer
                                                       : rbProviderToken)
            .SetChecked(true);
        SignTool.Edit.SetText(settings.SignToolPath);
        edtTimestamp.SetText(settings.TimestampUrl);
        edtTimeout.SetText(std::to_string(settings.TimeoutSeconds));
        chkVerify.SetChecked(settings.VerifyAfterSign);
        CertFile.Edit.SetText(settings.TokenCertFile);
        edtPin.SetText(settings.TokenPin);
        edtFilePassword.SetText(settings.CertFilePassword);
        AzureDlib.Edit.SetText(settings.AzureDlib);
        AzureMetadata.Edit.SetText(settings.AzureMetadata);
        edtServerUrl.SetText(settings.InksealServerUrl);
        edtServerAlias.SetText(settings.InksealServerAlias);
        // Must be set before FillCertificates, which uses it to find the entry to select.
        FSelectedThumbprint = settings.TokenSha1;
        (settings.InksealServerAuth == isaClientCertificate ? rbAuthClientCert : rbAuthToken).SetChecked(true);
        // Needed by FillClientCertificates further down, which selects by this thumbprint or adds
        // a placeholder for it.
        FSelectedClientCert = settings.InksealServerClientCert;
        // Zero and negative values both show as an empty field; SettingsFromControls turns empty
        // back into 0. A stored 30 shows as "30", a stored -1 as "".
        edtServerTimeout.SetText(settings.InksealServerTimeout > 0 ? std::to_string(settings.InksealServerTimeout)
                                                                   : "");
        edtAdditional.SetText(settings.AdditionalParams);
        FillCertificates();
        FillProviders();
        // The provider has to be in place before FillContainers runs, because the containers are
        // listed for the provider the combo shows. The stored container name follows only after
        // that, so it can be matched against the right list.
        SetComboText(cbxCsp, settings.TokenCsp);
        FillContainers();
        SetComboText(cbxContainer, settings.TokenContainer);
        FillClientCertificates();
        // The list holds lower-case names, so " SHA384 " is trimmed and lowered to "sha384" and
        // found at index 1. An unknown algorithm falls back to index 0, sha256.
        const auto digest = cbxDigest.Items().IndexOf(LowerCase(Trim(settings.DigestAlgorithm)));
        cbxDigest.SetItemIndex(digest >= 0 ? digest : 0);
        // Runs after every field is filled, so the visible groups and the login line reflect the
        // complete settings and not a half-loaded page.
        UpdateSourceGroups();
        // Taken from the controls and not from the loaded settings, because loading normalizes
        // values: blanks are trimmed, an unknown digest becomes sha256, a combo takes the list's
        // spelling. Comparing with the raw settings would report an untouched page as changed.
        FLoaded = SettingsFromControls();
    }

    // Does no checking of its own. A number that does not parse is saved as the substitute
    // SettingsFromControls chooses, which is why ValidateContents tests the number fields first.
    void SaveSettings() override { SettingsFromControls().Save(); }

    // Returns false with a message for the person when the page must not be accepted. The number
    // fields are checked as text before anything else, since SettingsFromControls replaces
    // unreadable numbers and the original input would be lost. It relies on the snapshot
    // LoadSettings took.
    bool ValidateContents(std::string& AError) override
    {
        // Tested for each source, because this field sits in the general group, which is not
        // hidden by the choice of source.
        if (!TryStrToInt(Trim(edtTimeout.Text()))) {
            AError = Loc::Text("Options.TimeoutNotNumber", "The timeout must be a number of seconds.");
            return false;
        }
        // The request timeout counts only while the server is the selected source, and empty is
        // allowed because it means the default. "abc" is rejected here; "" and "30" pass.
        if (rbProviderServer.Checked() && !Trim(edtServerTimeout.Text()).empty() &&
            !TryStrToInt(Trim(edtServerTimeout.Text()))) {
            AError = Loc::Text("Options.ServerTimeoutNotNumber",
                               "The request timeout must be a number of seconds, or empty.");
            return false;
        }
        const auto settings = SettingsFromControls();
        // A page left as it was loaded keeps what is stored: a person who does not sign must still be able to press
        // OK for the other pages of the dialog. What the person changed must leave signing ready.
        Loc::TBilingual error;
        // The full check applies only to a changed page. A server source without the server setup
        // gets the general check as well, because its fields are hidden then and the person could
        // not correct them.
        const bool valid = settings == FLoaded || (settings.Provider == ispInksealServer && !IsServerSetupInstalled())
                               ? settings.ValidateGeneral(error)
                               : settings.Validate(error);
        AError = error.Shown;
        return valid;
    }

private:
    // Sets up what the control initializers cannot express: list styles, password masking,
    // placeholder texts and the Markdown hints. Called once, before the layout and localization.
    void PrepareControls()
    {
        // These three can only be picked from, not typed into. The provider and container combos
        // are left out on purpose of SetComboText, which must be able to show a name that is not
        // in their lists.
        for (auto* combo : {&cbxCertificate, &cbxClientCert, &cbxDigest})
            combo->SetStyle(csDropDownList);
        // LoadSettings looks up the stored algorithm in this list in lower case, so entries must
        // be lower case, and the first one doubles as the fallback for an unknown value.
        cbxDigest.Items().Assign(std::vector<std::string>{"sha256", "sha384", "sha512"});
        edtPin.SetPasswordChar('*');
        edtPin.SetTextHint("empty = the provider asks");
        edtFilePassword.SetPasswordChar('*');
        edtFilePassword.SetTextHint("empty = the file needs none");
        edtServerUrl.SetTextHint("https://sign.example.com");
        edtServerTimeout.SetTextHint("seconds, empty = 120");
        edtServerTimeout.SetMinSize(170, 0);
        SignTool.Edit.SetTextHint("empty = search the Windows SDK");
        for (auto* label : {&lblLoginState, &lblBrassquill, &lblServerNotInstalled})
            label->SetWordWrap(true);
        // Pairs each control with its text so that a new control needs one more row. The file
        // fields contribute their edit, which is the part that takes the hint.
        const std::pair<TControl*, const char*> hints[] = {{&rbProviderToken, Hints::ProviderToken},
                                                           {&rbProviderCertFile, Hints::ProviderCertFile},
                                                           {&rbProviderAzure, Hints::ProviderAzure},
                                                           {&rbProviderServer, Hints::ProviderServer},
                                                           {&cbxCertificate, Hints::Certificate},
                                                           {&edtPin, Hints::Pin},
                                                           {&CertFile.Edit, Hints::CertFile},
                                                           {&cbxCsp, Hints::Csp},
                                                           {&cbxContainer, Hints::Container},
                                                           {&edtFilePassword, Hints::FilePassword},
                                                           {&AzureDlib.Edit, Hints::AzureDlib},
                                                           {&AzureMetadata.Edit, Hints::AzureMetadata},
                                                           {&edtServerUrl, Hints::ServerUrl},
                                                           {&edtServerAlias, Hints::ServerAlias},
                                                           {&rbAuthToken, Hints::AuthToken},
                                                           {&rbAuthClientCert, Hints::AuthClientCert},
                                                           {&btnStoreToken, Hints::StoreToken},
                                                           {&btnRemoveToken, Hints::RemoveToken},
                                                           {&cbxClientCert, Hints::ClientCert},
                                                           {&lblLoginState, Hints::LoginState},
                                                           {&edtServerTimeout, Hints::ServerTimeout},
                                                           {&btnSelectAlias, Hints::SelectAlias},
                                                           {&btnCheckConnection, Hints::CheckConnection},
                                                           {&SignTool.Edit, Hints::SignTool},
                                                           {&edtTimestamp, Hints::Timestamp},
                                                           {&cbxDigest, Hints::Digest},
                                                           {&edtTimeout, Hints::Timeout},
                                                           {&chkVerify, Hints::Verify},
                                                           {&edtAdditional, Hints::Additional}};
        for (const auto& [control, hint] : hints)
            control->SetHint(hint);
    }

    // Arranges the controls into groups and stacks the groups in one column. Groups for sources
    // that are not selected stay part of the column; UpdateSourceGroups decides which of them are
    // visible.
    void LayOut()
    {
        gbProvider.SetLayout(Row({rbProviderToken, rbProviderCertFile, rbProviderAzure, rbProviderServer, Stretch()}));
        gbToken.SetLayout(Grid(2, {CaptionOf(cbxCertificate), Row({Grow(cbxCertificate), btnRefreshCertificates}),
                                   CaptionOf(edtPin), edtPin}));
        gbCertFile.SetLayout(
            Grid(2, {CertFile.Label, CertFile.EditAndButton(), CaptionOf(cbxCsp), cbxCsp, CaptionOf(cbxContainer),
                     cbxContainer, CaptionOf(edtFilePassword), edtFilePassword}));
        gbAzure.SetLayout(
            Grid(2, {AzureDlib.Label, AzureDlib.EditAndButton(), AzureMetadata.Label, AzureMetadata.EditAndButton()}));
        // A grid of two columns, filled pair by pair as caption and field. Space() takes the
        // caption cell where a row has no caption; leaving one out would shift each later pair by
        // one cell.
        gbInksealServer.SetLayout(
            Grid(2, {CaptionOf(edtServerUrl), Row({Grow(edtServerUrl), btnCheckConnection}), CaptionOf(edtServerAlias),
                     Row({Grow(edtServerAlias), btnSelectAlias}), lblServerAuth,
                     Row({rbAuthToken, rbAuthClientCert, Stretch()}), lblServerToken,
                     Row({btnStoreToken, btnRemoveToken, Stretch()}), CaptionOf(cbxClientCert), cbxClientCert, Space(),
                     lblLoginState, CaptionOf(edtServerTimeout), AtLeft(edtServerTimeout), Space(), lnkServerProduct,
                     Space(), lblBrassquill}));
        gbServerNotInstalled.SetLayout(Column({lblServerNotInstalled, lnkServerNotInstalledProduct}));
        gbGeneral.SetLayout(
            Grid(2, {SignTool.Label, SignTool.EditAndButton(), CaptionOf(edtTimestamp), edtTimestamp,
                     CaptionOf(cbxDigest), AtLeft(cbxDigest), CaptionOf(edtTimeout),
                     Row({edtTimeout, chkVerify, Stretch()}), CaptionOf(edtAdditional), edtAdditional}));
        SetLayout(Column(
            {gbProvider, gbToken, gbCertFile, gbAzure, gbInksealServer, gbServerNotInstalled, gbGeneral, Stretch()}));
    }

    // Connects the controls to their handlers. The lambdas capture this, so they are valid only as
    // long as the frame is. Handlers that change what the server login depends on end in
    // UpdateServerGroup.
    void Wire()
    {
        for (auto* radio : {&rbProviderToken, &rbProviderCertFile, &rbProviderAzure, &rbProviderServer})
            radio->OnClick = [this] { UpdateSourceGroups(); };
        for (auto* radio : {&rbAuthToken, &rbAuthClientCert})
            radio->OnClick = [this] { UpdateServerGroup(); };
        // Runs with each edit of the address, so the buttons and the login line follow while the
        // person types. UpdateServerGroup looks up a login only once the address is usable.
        edtServerUrl.OnChange = [this] { UpdateServerGroup(); };
        // Stores the thumbprint of the picked entry, since the display name alone does not
        // identify a certificate. The list and FCertificates share their indexes; with nothing
        // selected the index is -1 and the previous thumbprint stays.
        cbxCertificate.OnSelect = [this] {
            if (const auto index = cbxCertificate.ItemIndex();
                index >= 0 && index < static_cast<int>(FCertificates.size()))
                FSelectedThumbprint = FCertificates[static_cast<std::size_t>(index)].Thumbprint;
        };
        cbxClientCert.OnSelect = [this] {
            // The upper bound also shuts out the placeholder that FillClientCertificates appends.
            // With two certificates the placeholder has index 2, and 2 < 2 fails, so picking it
            // leaves the stored thumbprint as it is.
            if (const auto index = cbxClientCert.ItemIndex();
                index >= 0 && index < static_cast<int>(FClientCertificates.size()))
                FSelectedClientCert = FClientCertificates[static_cast<std::size_t>(index)].Thumbprint;
            UpdateServerGroup();
        };
        // Containers belong to a provider, so another provider needs another list. The container
        // text is carried over by FillContainers.
        cbxCsp.OnChange = [this] { FillContainers(); };
        // Providers are read before the containers, because the containers are listed for the
        // provider shown. The thumbprint, provider and container set on the page survive the
        // reload.
        btnRefreshCertificates.OnClick = [this] {
            FillCertificates();
            FillProviders();
            FillContainers();
        };
        // Passes the settings as the page shows them, so a connection can be tested before it is
        // saved.
        btnCheckConnection.OnClick = [this] { CheckServerConnection(SettingsFromControls()); };
        btnSelectAlias.OnClick = [this] {
            // Starts with the alias in the field and is written back only when the selection
            // reports success; a dialog that is cancelled leaves the field untouched.
            std::string alias = Trim(edtServerAlias.Text());
            if (SelectServerCertificate(SettingsFromControls(), alias))
                edtServerAlias.SetText(alias);
        };
        for (auto* link : {&lnkServerProduct, &lnkServerNotInstalledProduct}) {
            // The prefix is localized while the address serves both as the shown text and as the
            // target.
            link->SetLink(Loc::Text("Options.ProductInformation", "Product information: "), Hints::ProductUrl,
                          Hints::ProductUrl);
            link->OnLinkClick = [](const std::string& AUrl) {
                // Only https addresses are handed to the desktop; a link with another scheme does
                // nothing when clicked.
                if (StartsWithText(AUrl, "https://"))
                    OpenWithDesktop(AUrl);
            };
        }
        btnStoreToken.OnClick = [this] { StoreTokenClicked(); };
        btnRemoveToken.OnClick = [this] { RemoveTokenClicked(); };
    }

    // Builds a settings object from what the page shows, without changing any control. It starts
    // from the defaults, so a value the page has no control for leaves here with its default and
    // not with the stored one. The snapshot, the comparison in ValidateContents and saving all
    // depend on it giving equal results for equal input.
    TInksealSettings SettingsFromControls() const
    {
        auto settings = TInksealSettings::Defaults();
        // With none of the three tested buttons checked, the hardware token is the result,
        // matching the fallback in LoadSettings.
        settings.Provider = rbProviderCertFile.Checked() ? ispCertificateFile
                            : rbProviderAzure.Checked()  ? ispAzureTrustedSigning
                            : rbProviderServer.Checked() ? ispInksealServer
                                                         : ispHardwareToken;
        settings.SignToolPath = Trim(SignTool.Edit.Text());
        settings.TimestampUrl = Trim(edtTimestamp.Text());
        settings.DigestAlgorithm = Trim(cbxDigest.Text());
        // Text that is not a number leaves the default timeout in place; ValidateContents has to
        // reject such text before the settings are saved.
        if (const auto timeout = TryStrToInt(Trim(edtTimeout.Text())))
            settings.TimeoutSeconds = *timeout;
        settings.VerifyAfterSign = chkVerify.Checked();
        settings.TokenCsp = Trim(cbxCsp.Text());
        settings.TokenContainer = Trim(cbxContainer.Text());
        settings.TokenCertFile = Trim(CertFile.Edit.Text());
        // Taken from the field and not from the combo, which shows nothing when the token is
        // unplugged. Reading the combo would lose the stored choice.
        settings.TokenSha1 = FSelectedThumbprint;
        // Both passwords are taken exactly as typed, unlike the other texts, because a blank can
        // be part of a password.
        settings.TokenPin = edtPin.Text();
        settings.CertFilePassword = edtFilePassword.Text();
        settings.AzureDlib = Trim(AzureDlib.Edit.Text());
        settings.AzureMetadata = Trim(AzureMetadata.Edit.Text());
        settings.InksealServerUrl = Trim(edtServerUrl.Text());
        settings.InksealServerAlias = Trim(edtServerAlias.Text());
        const auto serverTimeout = Trim(edtServerTimeout.Text());
        // Keeps "left empty" and "unreadable" apart: "" gives 0, "45" gives 45 and "4x" gives -1.
        settings.InksealServerTimeout = serverTimeout.empty() ? 0 : TryStrToInt(serverTimeout).value_or(-1);
        settings.InksealServerAuth = rbAuthClientCert.Checked() ? isaClientCertificate : isaToken;
        settings.InksealServerClientCert = FSelectedClientCert;
        settings.AdditionalParams = Trim(edtAdditional.Text());
        return settings;
    }

    // Shows the group of the selected source and hides the others. For the server source it is
    // either the settings group or the notice that the setup is missing, never both. The
    // installation is asked for on each call, so a setup that was added meanwhile shows at the
    // next click on a source.
    void UpdateSourceGroups()
    {
        gbToken.SetVisible(rbProviderToken.Checked());
        gbCertFile.SetVisible(rbProviderCertFile.Checked());
        gbAzure.SetVisible(rbProviderAzure.Checked());
        const bool installed = IsServerSetupInstalled();
        gbInksealServer.SetVisible(rbProviderServer.Checked() && installed);
        gbServerNotInstalled.SetVisible(rbProviderServer.Checked() && !installed);
        // The login is looked up only when the person can see the result; with another source
        // selected this work is skipped.
        if (gbInksealServer.Visible())
            UpdateServerGroup();
    }

    // Brings the server group in line with its current input: which login controls show, which
    // buttons are enabled, and what the two status labels say. It has to run after anything that
    // can change the address, the kind of login, the client certificate or the stored token.
    void UpdateServerGroup()
    {
        const auto settings = SettingsFromControls();
        const bool clientCert = settings.InksealServerAuth == isaClientCertificate;
        for (TControl* control : std::initializer_list<TControl*>{&lblServerToken, &btnStoreToken, &btnRemoveToken})
            control->SetVisible(!clientCert);
        // The caption is a control of its own, so it must be hidden together with its combo.
        CaptionOf(cbxClientCert).SetVisible(clientCert);
        cbxClientCert.SetVisible(clientCert);
        // The API path must not be part of the address: an address ending in /api can be well
        // formed and still leaves the three buttons disabled.
        const bool usable = IsValidServerUrl(settings.InksealServerUrl) && !HasApiPath(settings.InksealServerUrl);
        TServerLoginKind kind = slkNone;
        Loc::TBilingual loginError;
        // The test for a usable address comes first and short-circuits, so a half-typed address
        // causes no lookup. In that case kind stays slkNone and loginError stays empty.
        const bool loginRead = usable && ServerLogin(settings, kind, loginError);
        for (auto* button : {&btnStoreToken, &btnSelectAlias, &btnCheckConnection})
            button->SetEnabled(usable);
        // Removal is offered only for a token that is really stored. One that comes from the
        // environment variable cannot be deleted here, so the button stays disabled for it.
        btnRemoveToken.SetEnabled(loginRead && kind == slkTokenStored);
        Loc::TBilingual error;
        // The first problem wins: an incomplete connection is reported before a failed login
        // lookup, and the kind of login shows only when both went well. This order also keeps an
        // empty loginError from being shown for an unusable address.
        if (!settings.ValidateServerConnection(error))
            lblLoginState.SetCaption(error.Shown);
        else if (!loginRead)
            lblLoginState.SetCaption(loginError.Shown);
        else
            lblLoginState.SetCaption(LoginText(settings, kind));
        // Three outcomes are told apart: no library registered, registered and present, registered
        // but the file is gone. The last one names the path, so the person can see where it was
        // expected.
        const auto library = BrassquillLibraryPath();
        lblBrassquill.SetCaption(
            library.empty()
                ? Loc::Text("Options.BrassquillMissing", "The Kelm Inkseal Buildhost is installed, but registers no "
                                                         "Brassquill.dll - repair or reinstall the Buildhost.")
            : FileExists(library)
                ? Loc::Format("Options.BrassquillFound", "Brassquill.dll: %s", library)
                : Loc::Format("Options.BrassquillNotFound",
                              "The Brassquill.dll registered by the Buildhost setup was not found: %s", library));
    }

    // Turns the kind of login into the text for the status label. It expects a kind that
    // ServerLogin has reported successfully. A token shows only by its origin, not by its value.
    static std::string LoginText(const TInksealSettings& ASettings, TServerLoginKind AKind)
    {
        switch (AKind) {
        case slkClientCertificate: {
            Loc::TBilingual error;
            // The certificate is checked before it is looked up for its name, so a certificate
            // that cannot be used yields its error text instead of a login message.
            if (!CheckClientCertificate(ASettings.InksealServerClientCert, error))
                return error.Shown;
            TKelmCertificate certificate;
            FindCertificateByThumbprint(ASettings.InksealServerClientCert, certificate);
            return Loc::Format("Options.LoginClientCert",
                               "Login with the client certificate \"%s\" - no token is read. The server address must "
                               "be the mTLS port of the server.",
                               certificate.DisplayName());
        }
        case slkTokenStored:
            return Loc::Format("Options.TokenStored", "Token stored for %s", Trim(ASettings.InksealServerUrl));
        case slkTokenFromEnvironment:
            return Loc::Text("Options.TokenFromEnvironment", "Token from environment variable KELM_INKSEAL_TOKEN");
        default:
            return Loc::Text("Options.NoToken", "No token");
        }
    }

    // Reloads the signing certificates and restores the selection. FSelectedThumbprint is read but
    // not assigned, so a certificate missing from the list does not erase the stored choice.
    void FillCertificates()
    {
        const auto shown = cbxCertificate.Text();
        // The first flag is the difference to FillClientCertificates, where it is false: this list
        // is limited to code signing, the other takes certificates for a login.
        FCertificates = EnumCertificates("MY", true, true);
        std::vector<std::string> names;
        for (const auto& certificate : FCertificates)
            names.push_back(certificate.DisplayName());
        cbxCertificate.Items().Assign(names);
        // Selects by the name shown before, or nothing when the name is gone. The loop below
        // overrides this with the thumbprint, which stays unambiguous when two certificates share
        // a name.
        cbxCertificate.SetItemIndex(cbxCertificate.Items().IndexOf(shown));
        for (std::size_t index = 0; index < FCertificates.size(); ++index)
            if (SameText(FCertificates[index].Thumbprint, Trim(FSelectedThumbprint)))
                cbxCertificate.SetItemIndex(static_cast<int>(index));
    }

    // Replaces the provider list while keeping the text. The text is saved first, because
    // assigning new items may disturb what the combo shows, and SetComboText puts it back even if
    // the provider is no longer listed.
    void FillProviders()
    {
        const auto shown = cbxCsp.Text();
        std::vector<std::string> names;
        for (const auto& provider : EnumCryptoProviders())
            names.push_back(provider.Name);
        cbxCsp.Items().Assign(names);
        SetComboText(cbxCsp, shown);
    }

    // Lists the key containers of the provider in cbxCsp, so that combo must be up to date first.
    // The container name shown before is kept even if the new provider does not have it.
    void FillContainers()
    {
        const auto shown = cbxContainer.Text();
        cbxContainer.Items().Assign(KeyContainersOf(cbxCsp.Text(), false));
        SetComboText(cbxContainer, shown);
    }

    // Loads the certificates for the mTLS login and selects the stored one by thumbprint. An empty
    // thumbprint leaves nothing selected; one that is not found gets a visible placeholder, so the
    // person sees that a choice is stored but not available.
    void FillClientCertificates()
    {
        FClientCertificates = EnumCertificates("MY", false, true);
        std::vector<std::string> names;
        for (const auto& certificate : FClientCertificates)
            names.push_back(certificate.DisplayName());
        cbxClientCert.Items().Assign(names);
        cbxClientCert.SetItemIndex(-1);
        if (Trim(FSelectedClientCert).empty())
            return;
        for (std::size_t index = 0; index < FClientCertificates.size(); ++index)
            if (SameText(FClientCertificates[index].Thumbprint, Trim(FSelectedClientCert))) {
                cbxClientCert.SetItemIndex(static_cast<int>(index));
                return;
            }
        // The placeholder goes into the combo but not into FClientCertificates, so its index
        // equals the size of that vector. The OnSelect handler depends on it being the last entry.
        cbxClientCert.Items().Add(
            Loc::Text("Options.ClientCertMissing", "(stored certificate not found in the personal store)"));
        cbxClientCert.SetItemIndex(cbxClientCert.Items().Count() - 1);
    }

    // Asks for a token and stores it under the address in the field, which need not be saved yet.
    // A cancelled prompt changes nothing.
    void StoreTokenClicked()
    {
        const auto address = Trim(edtServerUrl.Text());
        // The address becomes part of the name the token is stored under, so one that is malformed
        // or carries the API path must not get that far.
        if (!IsValidServerUrl(address) || HasApiPath(address))
            return;
        std::string token;
        if (!AskSignToken(address, token))
            return;
        try {
            // A failure is reported and then execution goes on below the catch, so the token is
            // wiped and the group refreshed in that case too.
            StoreToken(address, token);
        } catch (const ETokenStoreError& error) {
            MessageDlg(Loc::Format("Server.StoreFailed",
                                   "The sign token could not be stored in the Windows Credential Manager as %s: %s",
                                   error.Target, Loc::SysErrorText(static_cast<int>(error.ErrorCode)).Shown),
                       mtError);
        }
        // The text is needed until StoreToken returns; after that it is overwritten so that the
        // secret does not linger in memory.
        WipeString(token);
        UpdateServerGroup();
    }

    // Deletes the stored token for the address in the field after a confirmation that names the
    // exact entry. Here an address only has to be non-empty.
    void RemoveTokenClicked()
    {
        const auto address = Trim(edtServerUrl.Text());
        if (address.empty())
            return;
        if (!Confirm(Loc::Format("Options.ConfirmRemoveToken",
                                 "Remove the sign token %s from the Windows Credential Manager?",
                                 TokenTargetName(address))))
            return;
        try {
            DeleteToken(address);
        } catch (const ETokenStoreError& error) {
            MessageDlg(Loc::Format("Server.DeleteFailed",
                                   "The Windows Credential Manager entry %s could not be removed: %s", error.Target,
                                   Loc::SysErrorText(static_cast<int>(error.ErrorCode)).Shown),
                       mtError);
        }
        // Runs after success and failure alike. If the environment variable supplies a token, the
        // login line can change to that one instead of reporting none.
        UpdateServerGroup();
    }

    /// The settings as the controls showed them when they were loaded.
    TInksealSettings FLoaded;
    // Same order as the items of cbxCertificate; the selection handler uses the combo's index
    // here, so both must be replaced together.
    std::vector<TKelmCertificate> FCertificates;
    // The choice that gets saved. It changes when settings are loaded or an entry is picked, not
    // when the list is refilled.
    std::string FSelectedThumbprint;
    // Parallel to the items of cbxClientCert, except for the placeholder that may follow as one
    // extra item.
    std::vector<TKelmCertificate> FClientCertificates;
    // Holds the stored thumbprint even while the combo shows the placeholder for a certificate
    // that was not found.
    std::string FSelectedClientCert;

    // Members are initialized in the order they are declared, so the controls below are created in
    // this order too.
    TGroupBox& gbProvider = Make<TGroupBox>("gbProvider", "Signature source");
    TRadioButton& rbProviderToken = Make<TRadioButton>("rbProviderToken", "Hardware token / HSM");
    TRadioButton& rbProviderCertFile = Make<TRadioButton>("rbProviderCertFile", "Certificate file");
    TRadioButton& rbProviderAzure = Make<TRadioButton>("rbProviderAzure", "Azure Artifact Signing");
    TRadioButton& rbProviderServer = Make<TRadioButton>("rbProviderServer", "Kelm Inkseal Server");
    TGroupBox& gbToken = Make<TGroupBox>("gbToken", "Hardware token / HSM");
    TComboBox& cbxCertificate = Labeled<TComboBox>(*this, {"lblCertificate", "Certificate:"}, "cbxCertificate");
    TButton& btnRefreshCertificates = Make<TButton>("btnRefreshCertificates", "Reload");
    TEdit& edtPin = Labeled<TEdit>(*this, {"lblPin", "Token password:"}, "edtPin");
    TGroupBox& gbCertFile = Make<TGroupBox>("gbCertFile", "Certificate file");
    // File fields are members held by value, each bundling a label, an edit and a button. Their
    // filter texts list pairs of description and pattern, separated by bars.
    TFileField CertFile{
        *this,
        {"lblCertFile", "edtCertFile", "btnCertFile"},
        "Certificate file:",
        "Filter.Certificates",
        "Certificates (*.cer;*.crt;*.spc;*.pfx;*.p12)|*.cer;*.crt;*.spc;*.pfx;*.p12|All files (*.*)|*.*"};
    TComboBox& cbxCsp = Labeled<TComboBox>(*this, {"lblCsp", "Crypto provider (CSP):"}, "cbxCsp");
    TComboBox& cbxContainer = Labeled<TComboBox>(*this, {"lblContainer", "Key container:"}, "cbxContainer");
    TEdit& edtFilePassword = Labeled<TEdit>(*this, {"lblFilePassword", "File password:"}, "edtFilePassword");
    TGroupBox& gbAzure = Make<TGroupBox>("gbAzure", "Azure Artifact Signing (prepared)");
    TFileField AzureDlib{*this,
                         {"lblDlib", "edtAzureDlib", "btnAzureDlib"},
                         "Signing library:",
                         "Filter.Libraries",
                         "Libraries (*.dll)|*.dll|All files (*.*)|*.*"};
    TFileField AzureMetadata{*this,
                             {"lblMetadata", "edtAzureMetadata", "btnAzureMetadata"},
                             "Metadata file:",
                             "Filter.Metadata",
                             "Metadata (*.json)|*.json|All files (*.*)|*.*"};
    TGroupBox& gbInksealServer = Make<TGroupBox>("gbInksealServer", "Kelm Inkseal Server");
    TEdit& edtServerUrl = Labeled<TEdit>(*this, {"lblServerUrl", "Server address:"}, "edtServerUrl");
    TButton& btnCheckConnection = Make<TButton>("btnCheckConnection", "Check connection...");
    TEdit& edtServerAlias = Labeled<TEdit>(*this, {"lblServerAlias", "Certificate alias:"}, "edtServerAlias");
    TButton& btnSelectAlias = Make<TButton>("btnSelectAlias", "Select...");
    TLabel& lblServerAuth = Make<TLabel>("lblServerAuth", "Login with:");
    TRadioButton& rbAuthToken = Make<TRadioButton>("rbAuthToken", "Sign token");
    TRadioButton& rbAuthClientCert = Make<TRadioButton>("rbAuthClientCert", "Client certificate (mTLS)");
    TLabel& lblServerToken = Make<TLabel>("lblServerToken", "Sign token:");
    TButton& btnStoreToken = Make<TButton>("btnStoreToken", "Store token...");
    TButton& btnRemoveToken = Make<TButton>("btnRemoveToken", "Remove token");
    TComboBox& cbxClientCert = Labeled<TComboBox>(*this, {"lblClientCert", "Client certificate:"}, "cbxClientCert");
    // Has no caption here because UpdateServerGroup writes it each time the login state is read.
    TLabel& lblLoginState = Make<TLabel>("lblLoginState");
    TEdit& edtServerTimeout = Labeled<TEdit>(*this, {"lblServerTimeout", "Request timeout:"}, "edtServerTimeout");
    TLinkLabel& lnkServerProduct = Make<TLinkLabel>("lnkServerProduct");
    TLabel& lblBrassquill = Make<TLabel>("lblBrassquill");
    TGroupBox& gbServerNotInstalled = Make<TGroupBox>("gbServerNotInstalled", "Kelm Inkseal Server");
    TLabel& lblServerNotInstalled = Make<TLabel>(
        "lblServerNotInstalled", "Signing via the Kelm Inkseal Server needs the Kelm Inkseal Buildhost on this "
                                 "computer, and it is not installed. Once it is, the settings for the server appear "
                                 "here.");
    TLinkLabel& lnkServerNotInstalledProduct = Make<TLinkLabel>("lnkServerNotInstalledProduct");
    TGroupBox& gbGeneral = Make<TGroupBox>("gbGeneral", "General");
    TFileField SignTool{*this,
                        {"lblSignTool", "edtSignTool", "btnSignTool"},
                        "signtool.exe:",
                        "Filter.Programs",
                        "Programs (*.exe)|*.exe|All files (*.*)|*.*"};
    TEdit& edtTimestamp = Labeled<TEdit>(*this, {"lblTimestamp", "Timestamp services:"}, "edtTimestamp");
    TComboBox& cbxDigest = Labeled<TComboBox>(*this, {"lblDigest", "Hash algorithm:"}, "cbxDigest");
    TEdit& edtTimeout = Labeled<TEdit>(*this, {"lblTimeout", "Timeout (sec.):"}, "edtTimeout");
    TCheckBox& chkVerify = Make<TCheckBox>("chkVerify", "Verify the signature after signing");
    TEdit& edtAdditional = Labeled<TEdit>(*this, {"lblAdditional", "Extra parameters:"}, "edtAdditional");
};

// Tells the IDE which frame to create and under which caption. It holds no settings; those live in
// the frame.
class TInksealOptionsPage : public TKelmOptionsPageBase
{
public:
    TFrameClass GetFrameClass() override { return FrameClassOf<TfrmInksealFrame>; }
    std::string PageCaption() override { return "Inkseal"; }
};

} // namespace

// A failed registration is logged and does not stop the plugin; the settings page is then simply
// missing.
void RegisterInksealOptionsPage()
{
    if (!RegisterOptionsPage(MakeRef<TInksealOptionsPage>()))
        PluginLogError(
            Loc::FormatBoth("Options.RegisterFailed",
                            "Could not register the options page - the IDE options service was not reachable."));
}

// Has to run before the plugin is unloaded, since the registered page and its frame class live in
// the plugin's code. A failure can only be logged here; the caller gets no result.
void UnregisterInksealOptionsPage()
{
    if (!UnregisterOptionsPages())
        PluginLogError(
            Loc::FormatBoth("Options.UnregisterFailed",
                            "Could not unregister the options page - the IDE options service was not reachable; "
                            "the page stays registered and unloading the plugin is not safe."));
}

} // namespace Kelm::Inkseal
