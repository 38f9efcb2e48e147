// The page "Inkseal" of the options dialog, driven through its controls: the checks that keep the user on the page,
// the lists that "Reload" reads again, the file buttons and the sign-token buttons, which act at once.
#include "platform/os/OsError.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/SyntheticInput.h"
#include "signing/core/Kelm.Inkseal.TokenStore.h"
#include "signing/tests/InksealPluginFixture.h"
#include "tests/support/ShownText.h"

#include <gmock/gmock.h>

#include <list>

namespace Kelm::Testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A dialog that refuses to close is answered again: each case fills the page and presses OK, and the next answer
// takes the refusal. The dialog checks its pages only once the answer has returned.
TEST_F(InksealPlugin, TheNumberChecksKeepTheUserOnThePageAndComeFirst)
{
    // One press of OK: the radio button to click, the texts of the two timeout edits and the
    // refusal that must follow.
    struct TCase
    {
        const char* Source;
        const char* Timeout;
        const char* ServerTimeout;
        std::string Refusal;
    };
    const auto timeout = ShownText("Options.TimeoutNotNumber", "The timeout must be a number of seconds.");
    // In the first case both texts are wrong and only the timeout is named, which shows the order
    // of the checks. " 60s" shows that digits with a letter behind them are no number. The third
    // case has a good timeout, so the request timeout is reached.
    const TCase cases[] = {
        {"rbProviderServer", "soon", "later", timeout},
        {"rbProviderCertFile", " 60s", "", timeout},
        {"rbProviderServer", "60", "two minutes",
         ShownText("Options.ServerTimeoutNotNumber", "The request timeout must be a number of seconds, or empty.")},
    };
    // A list keeps its elements in place while it grows, so each answer stays where it was made.
    // The answers have to be ready beforehand, because Execute returns only after the dialog has
    // closed.
    std::list<TModalAnswer> answers;
    for (const auto& check : cases) {
        // Holding check by reference is fine, as cases outlives the dialog.
        answers.emplace_back([&check](TForm& ADialog) {
            TurnToInksealPage(ADialog);
            ClickOn(Named<TRadioButton>(ADialog, check.Source));
            Named<TEdit>(ADialog, "edtTimeout").SetText(check.Timeout);
            Named<TEdit>(ADialog, "edtServerTimeout").SetText(check.ServerTimeout);
            Named<TButton>(ADialog, "OKButton").Click();
        });
        // Closes the message box of the refusal and keeps its texts for the checks below.
        answers.emplace_back(mrOk);
    }
    // Another source does not read the request timeout: the page takes it and stores it as not valid.
    answers.emplace_back([](TForm& ADialog) {
        // It is still the same dialog, so the edits hold "60" and "two minutes" from the third
        // case.
        ClickOn(Named<TRadioButton>(ADialog, "rbProviderCertFile"));
        Named<TButton>(ADialog, "OKButton").Click();
    });
    FIde.Execute("ToolsOptionsCommand");
    // The answers alternate between filling the page and closing a refusal, so the refusals are at
    // 1, 3 and 5. The last step of two goes from 5 to 7, the end of the seven answers.
    auto refusal = std::next(answers.begin());
    for (const auto& check : cases) {
        EXPECT_THAT(Join(refusal->Texts, "\n"), HasSubstr(check.Refusal)) << check.Timeout;
        std::advance(refusal, 2);
    }
    const auto settings = Inkseal::LoadInksealSettings();
    EXPECT_EQ(settings.TimeoutSeconds, 60);
    // "two minutes" is stored as -1, which the page shows as an empty edit when it opens again.
    EXPECT_EQ(settings.InksealServerTimeout, -1);
    OnInksealPage([](TForm& ADialog) { EXPECT_EQ(Named<TEdit>(ADialog, "edtServerTimeout").Text(), ""); });
}

TEST_F(InksealPlugin, APageLeftAsItWasLoadedLetsTheDialogCloseButAChangeMustBeReadyToSign)
{
    Inkseal::TInksealSettings::Defaults().Save();
    Loc::TBilingual missing;
    // The test means something only if the stored settings would not pass the check, so this is
    // asserted first.
    ASSERT_FALSE(Inkseal::LoadInksealSettings().Validate(missing)) << "a token source without its certificate";
    {
        // The block ends the watch over message boxes before the second part, where a TModalAnswer
        // has to take the refusal.
        const TMessageBoxes boxes;
        OnInksealPage([](TForm& ADialog) { Named<TButton>(ADialog, "OKButton").Click(); });
        EXPECT_THAT(boxes.Shown, ElementsAre()) << "the page was not touched";
    }
    std::list<TModalAnswer> answers;
    // The click on another source is the change: from here on OK checks the page, and the missing
    // certificate file is refused.
    answers.emplace_back([](TForm& ADialog) {
        TurnToInksealPage(ADialog);
        ClickOn(Named<TRadioButton>(ADialog, "rbProviderCertFile"));
        Named<TButton>(ADialog, "OKButton").Click();
    });
    answers.emplace_back(mrOk);
    FIde.Execute("ToolsOptionsCommand");
    // The last answer closed the refusal, so its texts are those of the message box.
    EXPECT_THAT(Join(answers.back().Texts, "\n"),
                HasSubstr(ShownText("Settings.NoCertFile", "No certificate file is specified.")));
    // The refused choice must not reach the stored settings, which still name the token source of
    // the defaults.
    EXPECT_EQ(Inkseal::LoadInksealSettings().Provider, Inkseal::ispHardwareToken);
}

TEST_F(InksealPlugin, ReloadFindsATokenPluggedInLaterAndKeepsWhatThisMachineDoesNotKnow)
{
    // These settings name a token that is not there yet, and a provider and container that no list
    // on this machine offers.
    auto settings = Inkseal::LoadInksealSettings();
    settings.Provider = Inkseal::ispHardwareToken;
    settings.TokenSha1 = FPki.SignerThumbprint();
    settings.TokenCsp = "Vendor CSP";
    settings.TokenContainer = "box 7";
    settings.Save();
    // Lives outside the lambda because the second dialog at the end needs the token still plugged
    // in.
    std::optional<TSoftToken> token;
    OnInksealPage([&](TForm& ADialog) {
        auto& certificates = Named<TComboBox>(ADialog, "cbxCertificate");
        auto& providers = Named<TComboBox>(ADialog, "cbxCsp");
        auto& containers = Named<TComboBox>(ADialog, "cbxContainer");
        // The list is empty, yet the stored provider and container are shown; opening the page
        // must not drop them.
        EXPECT_EQ(certificates.Items().Count(), 0);
        EXPECT_EQ(providers.Text(), "Vendor CSP");
        EXPECT_EQ(containers.Text(), "box 7");

        // The token appears while the dialog is open, so only the button can bring it into the
        // list.
        token.emplace(FFolder, FPki);
        ClickOn(Named<TButton>(ADialog, "btnRefreshCertificates"));
        // A failed ASSERT leaves this lambda only; the checks after the dialog still run.
        ASSERT_EQ(certificates.Items().Count(), 1);
        EXPECT_EQ(certificates.ItemIndex(), 0) << "the stored thumbprint selects the token's certificate";
        EXPECT_THAT(certificates.Text(), ::testing::StartsWith("Kelm Test Signer  ("));
        EXPECT_THAT(providers.Items().ToVector(), Contains("softhsm2"));
        // Reload adds to the lists and leaves the chosen texts alone.
        EXPECT_EQ(providers.Text(), "Vendor CSP");
        EXPECT_EQ(containers.Text(), "box 7");

        // Emptied first, so that the typed text does not join "Vendor CSP". Typing a known
        // provider, here in other letter case, fills the list of containers but does not replace
        // the text "box 7".
        providers.SetText("");
        SendText(providers, "SoftHSM2");
        EXPECT_THAT(containers.Items().ToVector(), ElementsAre("pkcs11:token=Kelm%20Test%20Token;id=%01"));
        EXPECT_EQ(containers.Text(), "box 7");
        // The blanks are there to be trimmed: the settings must hold "Vendor CSP" afterwards.
        providers.SetText("  Vendor CSP ");
        Named<TButton>(ADialog, "OKButton").Click();
    });
    settings = Inkseal::LoadInksealSettings();
    EXPECT_EQ(settings.TokenSha1, FPki.SignerThumbprint());
    EXPECT_EQ(settings.TokenCsp, "Vendor CSP");
    EXPECT_EQ(settings.TokenContainer, "box 7");
    // A fresh dialog lists the token without a press of Reload.
    OnInksealPage([](TForm& ADialog) {
        EXPECT_EQ(Named<TComboBox>(ADialog, "cbxCertificate").ItemIndex(), 0) << "a token that is there is listed";
    });
}

TEST_F(InksealPlugin, EachFileButtonOffersItsFilterAndFillsItsEdit)
{
    // A button with the source to select before it, the edit it fills, the filter its file dialog
    // must start with and the file to choose.
    struct TCase
    {
        const char* Source;
        const char* Button;
        const char* Edit;
        std::string Filter;
        const char* File;
    };
    // The name of each filter as the dialog lists it: a filter's text is pairs of name and masks.
    const auto names = [](std::string_view AKey, std::string_view AEnglish) {
        // "Programs (*.exe)|*.exe|All files (*.*)|*.*" splits into four parts, with the names at 0
        // and 2. The language of the run may word them differently, so they are taken from the
        // shown text.
        const auto parts = Split(ShownText(AKey, AEnglish), '|');
        return std::vector<std::string>{parts[0], parts[2]};
    };
    // The second name, for all files, is expected as the last filter of every button.
    const auto programs = names("Filter.Programs", "Programs (*.exe)|*.exe|All files (*.*)|*.*");
    const TCase cases[] = {
        {"rbProviderCertFile", "btnSignTool", "edtSignTool", programs[0], "signtool.exe"},
        {"rbProviderCertFile", "btnCertFile", "edtCertFile",
         names("Filter.Certificates",
               "Certificates (*.cer;*.crt;*.spc;*.pfx;*.p12)|*.cer;*.crt;*.spc;*.pfx;*.p12|All files (*.*)|*.*")[0],
         "signer.pfx"},
        {"rbProviderAzure", "btnAzureDlib", "edtAzureDlib",
         names("Filter.Libraries", "Libraries (*.dll)|*.dll|All files (*.*)|*.*")[0], "Signing.Dlib.dll"},
        {"rbProviderAzure", "btnAzureMetadata", "edtAzureMetadata",
         names("Filter.Metadata", "Metadata (*.json)|*.json|All files (*.*)|*.*")[0], "metadata.json"},
    };
    OnInksealPage([&](TForm& ADialog) {
        for (const auto& button : cases) {
            SCOPED_TRACE(button.Button);
            // The file is written first, so the dialog is given one that exists.
            const auto chosen = FFolder.Write(std::string("files/") + button.File, "x");
            ClickOn(Named<TRadioButton>(ADialog, button.Source));
            auto& edit = Named<TEdit>(ADialog, button.Edit);
            // Sets where the file dialog starts: its folder and the name "earlier.file". The
            // second round types a bare file name and relies on that folder.
            edit.SetText(FFolder.Path("files/earlier.file"));
            {
                // First round: Cancel must leave the edit as it was. The block drops this answer
                // before the next one is set up.
                const TModalAnswer cancelled([&](TForm& AFiles) {
                    EXPECT_EQ(Named<TEdit>(AFiles, "edtFileName").Text(), "earlier.file");
                    ClickOn(Named<TButton>(AFiles, "btnCancel"));
                });
                ClickOn(Named<TButton>(ADialog, button.Button));
            }
            EXPECT_EQ(edit.Text(), FFolder.Path("files/earlier.file"));
            {
                const TModalAnswer files([&](TForm& AFiles) {
                    auto& filter = Named<TComboBox>(AFiles, "cmbFilter");
                    EXPECT_EQ(filter.Text(), button.Filter);
                    EXPECT_EQ(filter.Items()[filter.Items().Count() - 1], programs[1]);
                    // The line break at the end acts as the Enter key, which accepts the dialog.
                    SendText(Named<TEdit>(AFiles, "edtFileName"), std::string(button.File) + "\n");
                });
                ClickOn(Named<TButton>(ADialog, button.Button));
            }
            // The bare name has become the full path in the folder of the earlier file.
            EXPECT_EQ(edit.Text(), chosen);
        }
    });
}

TEST_F(InksealPlugin, TheTokenButtonsActAtOnceAndSayWhyTheyFail)
{
    TPrivateKeyring keyring(FFolder);
    const TSigningServer server(FPki);
    server.Register();
    // A second source for the token, which has to show up once the stored one is removed.
    const TScopedEnvironmentVariable environment("KELM_INKSEAL_TOKEN", "from.environment");
    OnInksealPage([&](TForm& ADialog) {
        ClickOn(Named<TRadioButton>(ADialog, "rbProviderServer"));
        // The closing slash is deliberate: the caption repeats the address as typed, while the
        // entry is stored and found under the address without it.
        Named<TEdit>(ADialog, "edtServerUrl").SetText(server.Url() + "/");
        auto& login = Named<TLabel>(ADialog, "lblLoginState");
        auto& store = Named<TButton>(ADialog, "btnStoreToken");
        auto& remove = Named<TButton>(ADialog, "btnRemoveToken");
        {
            const TModalAnswer ill([](TForm& AForm) {
                // A text without a "." is not accepted as a token, so nothing may be stored.
                Named<TEdit>(AForm, "edtToken").SetText("no point in it");
                ClickOn(Named<TButton>(AForm, "btnOK"));
            });
            ClickOn(store);
        }
        EXPECT_FALSE(Inkseal::HasStoredToken(server.Url()));
        {
            const TModalAnswer asked([](TForm& AForm) {
                Named<TEdit>(AForm, "edtToken").SetText(std::string(TSigningServer::Token));
                SaveScreenshot(AForm, "inkseal-store-token");
                ClickOn(Named<TButton>(AForm, "btnOK"));
            });
            ClickOn(store);
        }
        // Stored as soon as the small dialog closes; OK of the options dialog has not been
        // pressed.
        EXPECT_TRUE(Inkseal::HasStoredToken(server.Url()));
        EXPECT_EQ(login.Caption(), ShownFormat("Options.TokenStored", "Token stored for %s", server.Url() + "/"));
        ASSERT_TRUE(remove.Enabled());
        {
            // Answering No keeps the token. The question names the entry by its full key, without
            // the slash that was typed.
            const TModalAnswer no(mrNo);
            ClickOn(remove);
            EXPECT_THAT(no.Texts, Contains(ShownFormat("Options.ConfirmRemoveToken",
                                                       "Remove the sign token %s from the Windows Credential Manager?",
                                                       "KelmInkseal:" + server.Url())));
        }
        EXPECT_TRUE(Inkseal::HasStoredToken(server.Url()));
        {
            // Yes removes the entry at once, again without OK of the options dialog.
            const TModalAnswer yes(mrYes);
            ClickOn(remove);
        }
        EXPECT_FALSE(Inkseal::HasStoredToken(server.Url()));
        // With the entry gone, the variable supplies the token. The button goes off, since it
        // removes stored entries and there is none left.
        EXPECT_EQ(login.Caption(),
                  ShownText("Options.TokenFromEnvironment", "Token from environment variable KELM_INKSEAL_TOKEN"));
        EXPECT_FALSE(remove.Enabled());

        // Locked only now, because storing and removing above need the keyring open.
        keyring.Lock();
        {
            const TModalAnswer asked([](TForm& AForm) {
                Named<TEdit>(AForm, "edtToken").SetText(std::string(TSigningServer::Token));
                ClickOn(Named<TButton>(AForm, "btnOK"));
            });
            // Two windows follow one click, so both answers must wait beforehand: the first gives
            // the token, the second closes the message about the failure.
            const TModalAnswer failed(mrOk);
            ClickOn(store);
            // A locked keyring refuses access, which the box words in the run's language too.
            EXPECT_THAT(Join(failed.Texts, "\n"),
                        HasSubstr(ShownFormat("Server.StoreFailed",
                                              "The sign token could not be stored in the Windows Credential Manager "
                                              "as %s: %s",
                                              "KelmInkseal:" + server.Url(),
                                              RunInGerman() ? GermanSysErrorMessage(ErrorAccessDenied)
                                                            : SysErrorMessage(ErrorAccessDenied))));
        }
        // A failed store must not close the options dialog.
        EXPECT_TRUE(ADialog.Visible());
    });
}

} // namespace
} // namespace Kelm::Testing
