// The built plug-in in a running workbench: a Win64 Release build of the example is signed and verified.
#include "platform/ide/IdeServices.h"
#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/ide/Services.h"
#include "platform/os/Certificates.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TreeView.h"
#include "signing/core/Kelm.Inkseal.ConfigWordings.h"
#include "signing/core/Kelm.Inkseal.ProjectSettings.h"
#include "signing/core/Kelm.Inkseal.Settings.h"
#include "signing/tests/InksealPluginFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Kelm::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The plug-in's own messages are not taken as proof here: the finished file is checked by
// osslsigncode against the fixture's root certificate, and the dialog text is checked separately
// for the masked password.
TEST_F(InksealPlugin, SignsAWin64ReleaseBuildAndShowsTheMaskedLines)
{
    // The assertions come before any use of the menu items, because the next lines dereference
    // what these lookups return.
    ASSERT_TRUE(SignFileItem());
    ASSERT_TRUE(SignNowItem());
    EXPECT_FALSE(SignNowItem()->Enabled());
    FIde.Open(FExample.Group());
    // The item becomes usable some time after the project group opens, so the message loop is
    // pumped until then instead of reading the state once.
    ASSERT_TRUE(PumpUntil([&] { return SignNowItem()->Enabled(); }));
    EXPECT_TRUE(ProjectOptionsItem()->Enabled());

    // Project options are stored as text, so the switch is the word True. It must be set before
    // the build; with it left out, as in the next test, the built file stays unsigned.
    Project()->GetProjectOptions()->SetOptionValue("Inkseal_Enabled", "True");
    FIde.SelectBuild("Release", "Win64");

    // The signing dialog opens inside the build's own modal window and closes itself after a success.
    std::string shown;
    // The watcher can see the dialog several times. The flag keeps the first text that reports
    // success, limits the test to one screenshot and later proves that the dialog was seen at all.
    bool photographed = false;
    // The returned watch has to stay in scope while BuildProject runs, since the dialog opens and
    // closes before that call returns.
    const auto watch = WatchSigningDialog([&](TForm& ADialog) {
        const auto text = Named<TMemo>(ADialog, "memOutput").Text();
        if (Contains(text, "Successfully signed") && !photographed) {
            shown = text;
            SaveScreenshot(ADialog, "inkseal-progress");
            photographed = true;
        }
    });
    ASSERT_TRUE(Project()->GetProjectBuilder()->BuildProject(cmOTABuild, false))
        << Join(FIde.MessageLines(FIde.Messages().BuildGroup().GetGroupName()), "\n")
        << Join(FIde.MessageLines("Kelm"), "\n");
    EXPECT_TRUE(photographed);
    const auto target = FExample.Path("Invoice/Win64/Release/Invoice.exe");
    // This check gives the next one its meaning: a dialog without any command line would also be
    // free of the password, but it would not contain the masked argument.
    EXPECT_THAT(shown, HasSubstr("/p \"***\""));
    EXPECT_THAT(shown, Not(HasSubstr(std::string(TTestPki::PfxPassword))));
    // The test root serves both chains, the signer's through -CAfile and the timestamp server's
    // through -TSA-CAfile.
    const auto verified = RunAndCapture({.Program = "osslsigncode",
                                         .Arguments = {"verify", "-CAfile", FPki.RootCertificate(), "-TSA-CAfile",
                                                       FPki.RootCertificate(), "-in", target}});
    EXPECT_EQ(verified.ExitCode, 0) << verified.Output;
    // The timestamp gets a check of its own, so that a valid signature without one does not pass
    // on the exit code alone.
    EXPECT_THAT(verified.Output, HasSubstr("Timestamp Server Signature verification: ok"));
    EXPECT_THAT(Join(FIde.MessageLines("Kelm"), "\n"),
                HasSubstr(ShownFormat("Signer.Signed", "%s: file signed.", "Invoice")));
}

// Inkseal_Enabled is not set here. The same file is verified before and after the menu command, so
// the change can be put down to Sign now.
TEST_F(InksealPlugin, SignNowSignsAProjectWhoseSigningIsOff)
{
    FIde.Open(FExample.Group());
    FIde.SelectBuild("Release", "Win64");
    ASSERT_TRUE(Project()->GetProjectBuilder()->BuildProject(cmOTABuild, false));
    const auto target = FExample.Path("Invoice/Win64/Release/Invoice.exe");
    // Only the exit code is returned, because the lambda runs once when failure is expected and
    // once when success is expected.
    const auto verify = [&] {
        return RunAndCapture({.Program = "osslsigncode",
                              .Arguments = {"verify", "-CAfile", FPki.RootCertificate(), "-in", target}})
            .ExitCode;
    };
    // Without this check, a build that had already signed the file would make the final
    // verification pass with no help from the menu command.
    EXPECT_NE(verify(), 0) << "signing after the build is off";
    ASSERT_TRUE(PumpUntil([&] { return SignNowItem()->Enabled(); }));
    SignNowItem()->Click();
    // The file is verified straight after Click without pumping, so the command has to finish
    // signing before it returns.
    EXPECT_EQ(verify(), 0);
    EXPECT_THAT(Join(FIde.MessageLines("Kelm"), "\n"),
                HasSubstr(ShownFormat("Signer.Signed", "%s: file signed.", "Invoice")));
}

// Signing is switched on and a Release build is chosen, which leaves the platform as the reason
// for refusing. Both routes to signing are tried, the build itself and the menu command.
TEST_F(InksealPlugin, ABuildForLinuxIsLeftUnsignedAfterTheBuildAndBySignNow)
{
    FIde.Open(FExample.Group());
    Project()->GetProjectOptions()->SetOptionValue("Inkseal_Enabled", "True");
    FIde.SelectBuild("Release", "Linux64");
    // A signing dialog that opens all the same is closed, so that the test ends.
    bool signingShown = false;
    // This watch lives to the end of the test and so covers the build as well as the later click.
    // Either one opening the dialog sets signingShown.
    const auto watch = WatchSigningDialog([&](TForm& ADialog) {
        signingShown = true;
        Named<TButton>(ADialog, "btnCancel").Click();
    });
    ASSERT_TRUE(Project()->GetProjectBuilder()->BuildProject(cmOTABuild, false))
        << Join(FIde.MessageLines(FIde.Messages().BuildGroup().GetGroupName()), "\n");
    ASSERT_TRUE(PumpUntil([&] { return SignNowItem()->Enabled(); }));
    SignNowItem()->Click();

    // The separate lines are kept for counting, while the joined text serves the searches and the
    // failure output.
    const auto lines = FIde.MessageLines("Kelm");
    const auto log = Join(lines, "\n");
    const auto leftUnsigned = ShownFormat("Signer.PlatformUnsigned",
                                          "%s: the build for platform \"%s\" is left unsigned - only programs and "
                                          "libraries of the Windows platforms can be signed.",
                                          "Invoice", "Linux64");
    // The build writes the line once and Sign now writes it once, which makes two. A count of one
    // would mean that one of the routes said nothing, and three that a route repeated itself.
    EXPECT_EQ(std::ranges::count_if(lines, [&](const std::string& ALine) { return Contains(ALine, leftUnsigned); }), 2)
        << log;
    EXPECT_FALSE(signingShown) << log;
    const auto program = FExample.Path("Invoice/Linux64/Release/Invoice");
    EXPECT_THAT(log, Not(HasSubstr(ShownFormat("Signer.Signing", "%s: signing %s", "Invoice", program))))
        << "signtool never sees the file";
    // A build that produced no program would also leave nothing signed, so the file must be there.
    // On Linux64 its name has no .exe ending.
    EXPECT_TRUE(FileExists(program));
}

TEST_F(InksealPlugin, TheOptionsPageSavesTheSettingsWithTheSecretsProtected)
{
    // An earlier settings file is removed first, so that the values loaded below can only have
    // come from this dialog.
    std::remove(Inkseal::SettingsFileName().c_str());
    // The answer must exist before the command opens the dialog: Execute stays inside the modal
    // loop until the lambda has clicked OK.
    const TModalAnswer answer([&](TForm& ADialog) {
        TurnToInksealPage(ADialog);
        ClickOn(Named<TRadioButton>(ADialog, "rbProviderCertFile"));
        Named<TEdit>(ADialog, "edtCertFile").SetText(FPki.SignerPfx());
        Named<TEdit>(ADialog, "edtFilePassword").SetText("typed password");
        Named<TEdit>(ADialog, "edtTimestamp").SetText(FTimestamps.Url());
        // Choosing the certificate file as provider swaps the groups, so the token fields are
        // hidden while the file fields show.
        EXPECT_FALSE(Named<TGroupBox>(ADialog, "gbToken").Visible());
        EXPECT_TRUE(Named<TGroupBox>(ADialog, "gbCertFile").Visible());
        SaveScreenshot(ADialog, "inkseal-options");
        Named<TButton>(ADialog, "OKButton").Click();
    });
    FIde.Execute("ToolsOptionsCommand");
    const auto settings = Inkseal::LoadInksealSettings();
    EXPECT_EQ(settings.Provider, Inkseal::ispCertificateFile);
    // The path typed into edtCertFile is kept in TokenCertFile, although the provider is the
    // certificate file and not the token.
    EXPECT_EQ(settings.TokenCertFile, FPki.SignerPfx());
    EXPECT_EQ(settings.CertFilePassword, "typed password");
    EXPECT_EQ(settings.TimestampUrl, FTimestamps.Url());
    // Loading gave back the typed password, yet the raw bytes of the file do not hold it. Together
    // the checks show that it is stored in a form that can be read back but is not plain text.
    EXPECT_THAT(ReadBytes(Inkseal::SettingsFileName()), Not(HasSubstr("typed password")));
}

TEST_F(InksealPlugin, TheServerGroupShowsTheLoginThatTheLibraryWillUse)
{
    // A token in the keyring takes precedence over the variable, so the test works on an empty
    // keyring of its own. Otherwise a login stored on the machine could change the label and the
    // buttons.
    const TPrivateKeyring keyring(FFolder);
    const TSigningServer server(FPki);
    server.Register();
    // The value has text on both sides of a point, the form that a token must have to count as
    // well formed.
    const TScopedEnvironmentVariable token("KELM_INKSEAL_TOKEN", "from.environment");
    const TModalAnswer answer([&](TForm& ADialog) {
        TurnToInksealPage(ADialog);
        ClickOn(Named<TRadioButton>(ADialog, "rbProviderServer"));
        EXPECT_TRUE(Named<TGroupBox>(ADialog, "gbInksealServer").Visible());
        auto& url = Named<TEdit>(ADialog, "edtServerUrl");
        auto& login = Named<TLabel>(ADialog, "lblLoginState");
        // An address that already ends in the API path disables both buttons, and the label
        // explains the problem in place of the login state.
        url.SetText(server.Url() + "/api/v1");
        EXPECT_FALSE(Named<TButton>(ADialog, "btnCheckConnection").Enabled());
        EXPECT_FALSE(Named<TButton>(ADialog, "btnStoreToken").Enabled());
        EXPECT_EQ(login.Caption(), ShownFormat("Settings.ServerUrlApiPath",
                                               "Enter the server address without /api or /api/v1 - Brassquill.dll "
                                               "appends the API path itself (%s).",
                                               server.Url() + "/api/v1"));
        // Correcting the text is enough to bring the button and the login state back; the page
        // does not have to be reopened.
        url.SetText(server.Url());
        EXPECT_TRUE(Named<TButton>(ADialog, "btnCheckConnection").Enabled());
        EXPECT_EQ(login.Caption(),
                  ShownText("Options.TokenFromEnvironment", "Token from environment variable KELM_INKSEAL_TOKEN"));
        // Nothing is stored in the keyring, and a token from the environment is not one that this
        // button can remove.
        EXPECT_FALSE(Named<TButton>(ADialog, "btnRemoveToken").Enabled());
        EXPECT_EQ(Named<TLinkLabel>(ADialog, "lnkServerProduct").Url(),
                  "https://www.quarnel.example/kelm-inkseal-server");
        Named<TEdit>(ADialog, "edtServerAlias").SetText(std::string(TSigningServer::Alias));
        SaveScreenshot(ADialog, "inkseal-options-server");
        Named<TButton>(ADialog, "OKButton").Click();
    });
    FIde.Execute("ToolsOptionsCommand");
    const auto settings = Inkseal::LoadInksealSettings();
    EXPECT_EQ(settings.Provider, Inkseal::ispInksealServer);
    EXPECT_EQ(settings.InksealServerUrl, server.Url());
}

TEST_F(InksealPlugin, TheMenuDialogsShowTheProjectAndWhetherTheMachineCanSign)
{
    FIde.Open(FExample.Group());
    ASSERT_TRUE(PumpUntil([&] { return ProjectOptionsItem()->Enabled(); }));
    // Each answer is set up just before the click that opens its dialog, because the click does
    // not return until that dialog has closed.
    const TModalAnswer project([](TForm& AForm) {
        EXPECT_EQ(Named<TCheckListBox>(AForm, "clbConfigurations").Items().Count(), 2);
        SaveScreenshot(AForm, "inkseal-project-options");
    });
    ProjectOptionsItem()->Click();
    const TModalAnswer file([](TForm& AForm) {
        auto& sign = Named<TButton>(AForm, "btnOK");
        EXPECT_FALSE(sign.Enabled());
        // The button depends on the text in the field. Two blanks count as empty and keep it
        // disabled, while a path enables it at once, although this test creates no such file.
        Named<TEdit>(AForm, "edtFile").SetText("  ");
        EXPECT_FALSE(sign.Enabled());
        Named<TEdit>(AForm, "edtFile").SetText("/tmp/x.exe");
        EXPECT_TRUE(sign.Enabled());
        EXPECT_EQ(Named<TLabel>(AForm, "lblStatus").Caption(),
                  ShownText("SignFile.Ready", "Signing is configured on this machine."));
        SaveScreenshot(AForm, "inkseal-sign-file");
    });
    SignFileItem()->Click();
}

TEST_F(InksealPlugin, ProjectSigningSwitchedOnNeedsAConfigurationBeforeOkStoresIt)
{
    FIde.Open(FExample.Group());
    ASSERT_TRUE(PumpUntil([&] { return ProjectOptionsItem()->Enabled(); }));
    // The lambda walks through a refused OK and an accepted one within a single showing of the
    // dialog, which is why the result is checked in between.
    const TModalAnswer project([](TForm& AForm) {
        auto& configurations = Named<TCheckListBox>(AForm, "clbConfigurations");
        Named<TCheckBox>(AForm, "chkEnabled").SetChecked(true);
        for (int index = 0; index < configurations.Items().Count(); ++index)
            configurations.SetChecked(index, false);
        {
            // The warning opens from within Press, so its answer has to be in place first. The
            // inner block ends that answer before OK is pressed again, when no warning is
            // expected.
            const TModalAnswer warning(mrOk);
            Named<TButton>(AForm, "btnOK").Press();
            EXPECT_THAT(warning.Texts, ::testing::Contains(ShownText("ProjectOptions.NoConfiguration",
                                                                     "Select at least one configuration, or switch "
                                                                     "signing after the build off.")));
        }
        EXPECT_EQ(AForm.ModalResult(), mrNone) << "the dialog stays open";
        // One ticked configuration is enough for OK to close the dialog and store the switch.
        configurations.SetChecked(0, true);
        Named<TButton>(AForm, "btnOK").Press();
    });
    ProjectOptionsItem()->Click();
    EXPECT_EQ(Project()->GetProjectOptions()->GetOptionValue("Inkseal_Enabled").value_or(""), "True");
}

TEST_F(InksealPlugin, TheDialogsRefuseADescriptionOrAddressThatSigningWouldRefuse)
{
    // This is the longest text still accepted, 4096 characters. The first case adds one more,
    // which gives the 4097 and 4096 in its warning.
    const std::string longest(Inkseal::LongestDescription, 'd');
    // Each case spoils one field: a description one character too long, an address with a scheme
    // other than http or https, and a web address with no host between its slashes.
    const struct
    {
        const char* Field;
        std::string Text;
        std::string Warning;
    } cases[] = {
        {"edtDescription", longest + "d",
         ShownFormat(Inkseal::ConfigErrors::DescriptionTooLong.Key, Inkseal::ConfigErrors::DescriptionTooLong.English,
                     4097, 4096)},
        {"edtUrl", "ftp://example.com",
         ShownFormat(Inkseal::ConfigErrors::UrlNotWeb.Key, Inkseal::ConfigErrors::UrlNotWeb.English,
                     "ftp://example.com")},
        {"edtUrl", "https:///x",
         ShownFormat(Inkseal::ConfigErrors::UrlNotWeb.Key, Inkseal::ConfigErrors::UrlNotWeb.English, "https:///x")}};
    // Both dialogs use the same field names and have to refuse the same values, so one lambda
    // serves both. AStores says whether it goes on to confirm valid values.
    const auto refuses = [&](TForm& AForm, const std::string& AShot, bool AStores) {
        for (const auto& refused : cases) {
            // Both fields are set to valid values before each case. A bad value left from the
            // round before could otherwise raise its own warning and hide the one under test.
            Named<TEdit>(AForm, "edtDescription").SetText(longest);
            Named<TEdit>(AForm, "edtUrl").SetText("https://www.example.com/product");
            Named<TEdit>(AForm, refused.Field).SetText(refused.Text);
            const TModalAnswer warning([&](TForm& AWarning) {
                // Only the ftp case takes the picture, which leaves one screenshot for each
                // dialog.
                if (refused.Text.starts_with("ftp"))
                    SaveScreenshot(AWarning, AShot);
            });
            Named<TButton>(AForm, "btnOK").Press();
            EXPECT_THAT(warning.Texts, ::testing::Contains(refused.Warning)) << refused.Text;
            EXPECT_EQ(AForm.ModalResult(), mrNone) << refused.Text << ": the dialog stays open";
        }
        // The sign-file dialog stops here and is not confirmed with values it would accept.
        if (!AStores)
            return;
        Named<TEdit>(AForm, "edtDescription").SetText(longest);
        // This address uses http where the loop used https. It shows that both schemes are
        // accepted, and the stored value can be told apart from the one set during the refusals.
        Named<TEdit>(AForm, "edtUrl").SetText("http://www.example.com/product");
        Named<TButton>(AForm, "btnOK").Press();
        EXPECT_EQ(AForm.ModalResult(), mrOk);
    };

    FIde.Open(FExample.Group());
    ASSERT_TRUE(PumpUntil([&] { return ProjectOptionsItem()->Enabled(); }));
    {
        // The block ends this answer before the sign-file dialog gets its own.
        const TModalAnswer project([&](TForm& AForm) { refuses(AForm, "inkseal-project-options-refusal", true); });
        ProjectOptionsItem()->Click();
    }
    // An option that was not stored reads as empty text, so the comparison fails with a plain
    // message instead of an access to an empty value.
    const auto stored = [&](const char* AName) {
        return Project()->GetProjectOptions()->GetOptionValue(AName).value_or("");
    };
    // All 4096 characters must come back, so a shortened description would fail here.
    EXPECT_EQ(stored("Inkseal_Description"), longest);
    EXPECT_EQ(stored("Inkseal_Url"), "http://www.example.com/product");

    const TModalAnswer file([&](TForm& AForm) {
        Named<TEdit>(AForm, "edtFile").SetText("/tmp/x.exe");
        refuses(AForm, "inkseal-sign-file-refusal", false);
    });
    SignFileItem()->Click();
}

// Checks the German wording, whatever language the run asks for.
TEST_F(InksealPluginInGerman, SpeaksGerman)
{
    // The menu item is looked up by its German caption, so finding it already shows that the menu
    // was translated.
    ASSERT_TRUE(MenuItem("Datei signieren..."));
    const TModalAnswer file([](TForm& AForm) {
        EXPECT_EQ(AForm.Caption(), "Datei signieren");
        EXPECT_EQ(Named<TButton>(AForm, "btnOK").Caption(), "Signieren");
        EXPECT_EQ(Named<TLabel>(AForm, "lblStatus").Caption(), "Das Signieren ist auf diesem Rechner eingerichtet.");
        SaveScreenshot(AForm, "inkseal-sign-file-de");
    });
    MenuItem("Datei signieren...")->Click();

    const TModalAnswer options([&](TForm& ADialog) {
        TurnToInksealPage(ADialog);
        EXPECT_EQ(Named<TRadioButton>(ADialog, "rbProviderCertFile").Caption(), "Zertifikatsdatei");
        // Only the start of the hint is compared, which leaves the explanation after its heading
        // free to change.
        EXPECT_THAT(Named<TComboBox>(ADialog, "cbxDigest").Hint(), ::testing::StartsWith("### Hash-Algorithmus"));
        // The two edits sit in different groups, so their positions are compared on the screen;
        // positions relative to each parent would not show whether they line up.
        EXPECT_EQ(Named<TEdit>(ADialog, "edtCertFile").ScreenRect().Left,
                  Named<TEdit>(ADialog, "edtSignTool").ScreenRect().Left)
            << "the fields of the source's group and of the general group start at one left edge";
        SaveScreenshot(ADialog, "inkseal-options-de");
    });
    FIde.Execute("ToolsOptionsCommand");
}

} // namespace
} // namespace Kelm::Testing
