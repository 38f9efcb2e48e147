/*
 * Signs and checks against a local signing server with its own certificates, timestamp server and
 * keyring. The fixture prepares settings and a stored token; tests then sign files, run
 * InksealConfigCLI and parse its report, or drive the dialogs built on the same functions. Signing
 * takes its settings from the saved file, whereas the checks get FSettings directly. A stale token
 * sits in the environment throughout, so a login that ignored the stored token would fail.
 */
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "host/tests/support/TestHost.h"
#include "platform/os/Certificates.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/testing/UiTest.h"
#include "signing/core/Kelm.Inkseal.InksealServer.h"
#include "signing/core/Kelm.Inkseal.ServerCheck.h"
#include "signing/core/Kelm.Inkseal.SignTool.h"
#include "signing/core/Kelm.Inkseal.TokenStore.h"
#include "signing/dialogs/Kelm.Inkseal.Form.ServerCheck.h"
#include "signing/dialogs/Kelm.Inkseal.Form.Token.h"
#include "signing/run/Kelm.Inkseal.Signer.h"
#include "tests/support/SigningFixtures.h"

#include <gmock/gmock.h>

namespace Kelm::Inkseal {
namespace {

using ::testing::HasSubstr;

// The members depend on each other in the order of their declaration: the folder comes first, then
// the keyring and certificates in it, then the servers that use those certificates. Moving one
// above what it is built from would hand it an object not yet constructed.
class SigningServer : public Testing::TUiTest
{
protected:
    SigningServer()
    {
        // The user folders are redirected before anything is stored, so that settings and token do
        // not end up in those of the person running the tests.
        Testing::UsePrivateUserFolders(FFolder);
        FServer.Register();
        FSettings.Provider = ispInksealServer;
        FSettings.SignToolPath = Testing::BinPath("signtool");
        FSettings.TimestampUrl = FTimestamps.Url();
        FSettings.TimeoutSeconds = 300;
        // The slash at the end is deliberate: the token is stored under the address without it,
        // and the lookup has to find it all the same.
        FSettings.InksealServerUrl = FServer.Url() + "/";
        FSettings.InksealServerAlias = std::string(Testing::TSigningServer::Alias);
        StoreToken(FServer.Url(), Testing::TSigningServer::Token);
        FPki.TrustRoot();
    }

    // Builds the command line, runs the tool to its end and parses the report from its output and
    // exit code. The variables in removed must be passed to Start, or the tool would see the stale
    // token.
    TServerCheckReport Check(TServerCliCommand ACommand, bool ASignTest = false)
    {
        std::string line;
        Loc::TBilingual error;
        std::vector<std::string> removed;
        EXPECT_TRUE(BuildServerCliCommand(FSettings, ACommand, ASignTest, line, removed, error)) << error.English;
        TSignToolProcess process("InksealConfigCLI");
        EXPECT_TRUE(process.Start(line, 60, removed));
        EXPECT_TRUE(Testing::SleepUntil([&] { return !process.Poll(); }));
        TServerCheckReport report;
        const auto result = process.ResultInfo();
        EXPECT_TRUE(ParseServerCheckReport(result.Output, result.ExitCode, report, error))
            << error.English << result.Output;
        return report;
    }

    /// The status in a word that stays the same in every language.
    static std::string StatusWord(TServerStageStatus AStatus)
    {
        switch (AStatus) {
        case sssOk:
            return "OK";
        case sssWarning:
            return "WARNING";
        case sssSkipped:
            return "SKIPPED";
        default:
            return "FAILED";
        }
    }

    // Gives one line to compare, such as "address=OK dns=OK ". The blank after the last stage is
    // part of the expected texts too.
    static std::string Stages(const TServerCheckReport& AReport)
    {
        std::string text;
        for (const auto& stage : AReport.Stages)
            text += stage.Name + "=" + StatusWord(stage.Status) + " ";
        return text;
    }

    Testing::TTestHost FHost;
    Testing::TScratchFolder FFolder;
    Testing::TPrivateKeyring FKeyring{FFolder};
    Testing::TTestPki FPki{FFolder};
    Testing::TTimestampServer FTimestamps{FPki};
    Testing::TSigningServer FServer{FPki};
    TInksealSettings FSettings = TInksealSettings::Defaults();
    // A stored token wins: the run keeps this one from the library.
    const TScopedEnvironmentVariable FStaleToken{"KELM_INKSEAL_TOKEN", "stale.token"};
};

TEST_F(SigningServer, SignsThroughTheServerWithTheStoredToken)
{
    // The two calls below take no settings, so what they are to use must be saved first. The same
    // holds for the changed alias further down.
    FSettings.Save();
    Loc::TBilingual readiness;
    EXPECT_TRUE(InksealIsConfigured(readiness)) << readiness.English;
    std::string reason;
    const auto program = Testing::BuildWindowsProgram(FFolder, "Served");
    EXPECT_EQ(InksealSignFileUnattended(program, "Served", "", reason), isoSigned) << reason;
    EXPECT_EQ(RunAndCapture({.Program = "osslsigncode",
                             .Arguments = {"verify", "-CAfile", FPki.RootCertificate(), "-TSA-CAfile",
                                           FPki.RootCertificate(), "-in", program}})
                  .ExitCode,
              0);

    // The server knows this alias but does not let the login sign with it. This reaches the
    // server's refusal, where an unknown alias might fail for another reason.
    FSettings.InksealServerAlias = "Kelm-Audit";
    FSettings.Save();
    const auto other = Testing::BuildWindowsProgram(FFolder, "Refused");
    EXPECT_EQ(InksealSignFileUnattended(other, "", "", reason), isoFailed);
    EXPECT_EQ(reason, "Brassquill: the server refused the signature (HTTP 403): The login has no right to sign with "
                      "this alias. - the file is unchanged.");
}

TEST_F(SigningServer, TheCheckWalksTheWayAndListsTheCertificates)
{
    // The sign test adds a tenth stage to the nine of the plain check. TLS is skipped because the
    // test server speaks plain HTTP, and a skipped stage does not count as failed.
    const auto check = Check(sccCheck, true);
    EXPECT_EQ(Stages(check), "address=OK dns=OK tcp=OK tls=SKIPPED api=OK clock=OK login=OK list=OK certificate=OK "
                             "sign-test=OK ");
    EXPECT_EQ(check.FailedStage, "");
    const auto list = Check(sccCertificates);
    ASSERT_EQ(list.Certificates.size(), 2u);
    EXPECT_EQ(list.Certificates[1].Alias, "Kelm-Audit");

    FSettings.InksealServerAlias = "Kelm-Audit";
    const auto refused = Check(sccCheck);
    EXPECT_EQ(refused.FailedStage, "certificate");
    // With the stored token gone, the tool is left with the one in the environment. The login is
    // then refused, a stage earlier than the certificate.
    DeleteToken(FServer.Url());
    const auto stale = Check(sccCheck);
    EXPECT_EQ(stale.FailedStage, "login") << "the variable's token is not valid";
}

TEST_F(SigningServer, BuildsTheToolsCommandLine)
{
    std::string line;
    Loc::TBilingual error;
    std::vector<std::string> removed;
    ASSERT_TRUE(BuildServerCliCommand(FSettings, sccCertificates, true, line, removed, error));
    EXPECT_THAT(line, HasSubstr(" certificates --server \"" + FServer.Url() + "/\" --timeout 120 --json"));
    // A token is stored for this server, so the variable has to be kept from the tool.
    EXPECT_EQ(removed, std::vector<std::string>{"KELM_INKSEAL_TOKEN"});
    FSettings.InksealServerAlias = "a\"b";
    EXPECT_FALSE(BuildServerCliCommand(FSettings, sccCheck, false, line, removed, error));
    EXPECT_EQ(error.Shown, Loc::Format("ServerCheck.QuoteInValue",
                                       "This value contains a double quote, which cannot be passed to InksealConfigCLI "
                                       "unchanged: %s",
                                       "a\"b"));

    TServerCheckReport report;
    // Usage text with exit code 2 is how a tool that does not know the command answers; it is
    // reported as too old and not as a broken report.
    EXPECT_FALSE(ParseServerCheckReport("Usage: InksealConfigCLI ...", 2, report, error));
    EXPECT_EQ(error.Shown,
              Loc::Format("ServerCheck.CliTooOld",
                          "The InksealConfigCLI on this machine does not know this command yet (Kelm Inkseal "
                          "Buildhost %s). Update the Buildhost setup.",
                          "1.0 (test)"));
    // The parser has to pass over an earlier report and a line of noise, and accept a blank before
    // the last one. The unknown status "odd" counts as failed, so a word it does not know cannot
    // pass for a success.
    ASSERT_TRUE(
        ParseServerCheckReport("{\"stages\":[]}\nnoise\n {\"stages\":[{\"stage\":\"tls\",\"status\":\"WARNING\"},"
                               "{\"stage\":\"x\",\"status\":\"odd\"}],\"failedStage\":\"tls\"}",
                               0, report, error));
    EXPECT_TRUE(report.HasWarnings);
    EXPECT_EQ(report.Stages[1].Status, sssFailed);
    EXPECT_EQ(StageDisplayName(report.FailedStage), "TLS");
}

TEST(SignToken, IsWellFormedWithTextOnBothSidesOfItsFirstPoint)
{
    // Blanks around the token are ignored, and further points belong to the second part: "a.b.c"
    // splits into "a" and "b.c".
    for (const auto* token : {"a.b", " id.secret ", "a.b.c"})
        EXPECT_TRUE(IsWellFormedToken(token)) << token;
    // In " . " both sides hold nothing but blanks, which counts as empty.
    for (const auto* token : {"nodot", ".secret", "id.", "", " . "})
        EXPECT_FALSE(IsWellFormedToken(token)) << token;
}

TEST_F(SigningServer, TheTokenDialogStoresOnlyAWellFormedToken)
{
    const Testing::TModalAnswer answer([](TForm& AForm) {
        auto& token = Testing::Named<TEdit>(AForm, "edtToken");
        auto& store = Testing::Named<TButton>(AForm, "btnOK");
        EXPECT_FALSE(store.Enabled());
        token.SetText("no-point");
        EXPECT_FALSE(store.Enabled());
        token.SetText(" id.secret ");
        EXPECT_TRUE(store.Enabled());
        EXPECT_THAT(Testing::Named<TLabel>(AForm, "lblInfo").Caption(), HasSubstr("KelmInkseal:http://127.0.0.1:"));
        Testing::SaveScreenshot(AForm, "inkseal-token");
        store.Click();
    });
    std::string token;
    EXPECT_TRUE(AskSignToken(FServer.Url() + "/", token));
    // The dialog accepted the text with its blanks but hands it back trimmed.
    EXPECT_EQ(token, "id.secret");
}

TEST_F(SigningServer, TheCheckDialogShowsTheStages)
{
    const Testing::TModalAnswer answer([](TForm& AForm) {
        auto& stages = Testing::Named<TListView>(AForm, "lvStages");
        // The stages arrive while the dialog is open, so messages are pumped until all nine are
        // listed. This check runs without the sign test, which would be the tenth.
        ASSERT_TRUE(Testing::PumpUntil([&] { return stages.Count() == 9; }));
        EXPECT_EQ(stages.Item(8).Caption(), Loc::Text("ServerCheck.StageCertificate", "Alias and right"));
        Testing::SaveScreenshot(AForm, "inkseal-server-check");
        const auto opened = AForm.BoundsRect();
        // Asking for one by one pixel makes the window fall back to its smallest allowed size,
        // which must equal the size it opened with.
        AForm.SetBounds(opened.Left, opened.Top, 1, 1);
        Testing::Pump();
        EXPECT_EQ(AForm.Width(), opened.Width()) << "it opens as small as it may be made";
        EXPECT_EQ(AForm.Height(), opened.Height());
    });
    CheckServerConnection(FSettings);
    std::string alias;
    const auto validTo = ReadCertificate(Testing::ReadBytes(FPki.SignerCertificate())).value().ValidTo.value();
    const Testing::TModalAnswer select([&](TForm& AForm) {
        auto& list = Testing::Named<TListView>(AForm, "lvCertificates");
        ASSERT_TRUE(Testing::PumpUntil([&] { return list.Count() == 2; }));
        EXPECT_EQ(list.ItemIndex(), 0) << "the configured alias is selected";
        EXPECT_EQ(list.Item(0).Cell(3), Loc::ShortDate(validTo)) << "the server's time, as a date of the window";
        // The second row is chosen because the configured alias is already selected; the returned
        // alias then shows that the choice was used.
        list.SetItemIndex(1);
        Testing::SaveScreenshot(AForm, "inkseal-select-certificate");
        AForm.SetModalResult(mrOk);
    });
    EXPECT_TRUE(SelectServerCertificate(FSettings, alias));
    EXPECT_EQ(alias, "Kelm-Audit");
}

TEST_F(SigningServer, TheCheckDialogShowsTheLongerGermanResultsWhole)
{
    // The language is switched before the dialog is created, so that its captions and results come
    // up in German.
    Loc::SetGerman(true);
    const Testing::TModalAnswer answer([](TForm& AForm) {
        auto& stages = Testing::Named<TListView>(AForm, "lvStages");
        ASSERT_TRUE(Testing::PumpUntil([&] { return stages.Count() == 9; }));
        EXPECT_EQ(stages.Item(3).Cell(1), "Übersprungen") << "plain HTTP skips TLS";
        // CutCellAt gives the text of a cell that is too narrow for it, so an empty text means the
        // cell shows its content whole. The name and result columns are checked in each row.
        for (int row = 0; row < stages.Count(); ++row)
            for (const int column : {0, 1})
                EXPECT_EQ(stages.CutCellAt(stages.Item(row).CellRect(column).CenterPoint()).Text, "")
                    << stages.Item(row).Cell(column);
        Testing::SaveScreenshot(AForm, "inkseal-server-check-de");
    });
    CheckServerConnection(FSettings);
}

} // namespace
} // namespace Kelm::Inkseal
