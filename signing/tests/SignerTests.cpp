/*
 * Runs the signing from end to end on a scratch program, with a test PKI and a local timestamp
 * server, and compares outcome, reason, log and file bytes. The fixture saves settings that sign
 * with a test PFX, and a test that changes FSettings must save again before the run, because the
 * run reads the saved file. Signing works on a copy beside the program, so the recurring checks
 * are that a failed run leaves the original bytes and that no copy stays behind. The tests at the
 * end cover the service interfaces and the German wording of reasons.
 */
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "common/plugin/Kelm.Plugin.WorkWindow.h"
#include "host/tests/support/TestHost.h"
#include "platform/os/Certificates.h"
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/testing/UiTest.h"
#include "signing/core/Kelm.Inkseal.ConfigWordings.h"
#include "signing/core/Kelm.Inkseal.ReasonWordings.h"
#include "signing/core/Kelm.Inkseal.Settings.h"
#include "signing/run/Kelm.Inkseal.Service.h"
#include "signing/run/Kelm.Inkseal.Signer.h"
#include "signing/tests/support/InksealTestSettings.h"
#include "tests/support/SigningFixtures.h"
#include "tests/support/WordingChecks.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Kelm::Inkseal {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Records the outcome events that runs publish, so a test can compare them with the returned
// outcome and reason. The subscription holds this object's address, hence it is removed in the
// destructor before the memory goes.
struct TOutcomes
{
    TOutcomes() { SubscribeEventHandler<&TOutcomes::Heard>(this, "Heard"); }
    ~TOutcomes() { UnsubscribeEventHandlers(this); }
    void Heard(IInksealOutcomeEvent& AEvent)
    {
        // Takes the values out of the event at once, so the tests can still read them after the
        // run.
        Events.push_back({AEvent.GetRunName(), AEvent.GetOutcome(), AEvent.GetReason(), AEvent.GetUnattended()});
    }

    struct TEvent
    {
        std::string RunName;
        TInksealOutcome Outcome;
        std::string Reason;
        bool Unattended;
    };
    std::vector<TEvent> Events;
};

class Signer : public Testing::TUiTest
{
protected:
    Signer()
    {
        // Comes first, so that the settings saved below land in the scratch folder and not in the
        // user's own.
        Testing::UsePrivateUserFolders(FFolder);
        FPki.TrustRoot();
        // The path must be set before Save, since a run sees only what is in the settings file.
        FSettings.SignToolPath = Testing::BinPath("signtool");
        FSettings.Save();
        FProgram = Testing::BuildWindowsProgram(FFolder, "Demo");
        // The bytes before a run are the measure for every later check that the file is unchanged.
        FOriginal = Testing::ReadBytes(FProgram);
    }

    // Asks osslsigncode instead of the signtool that made the signature, so the tool does not
    // judge its own work. The test root is given as the authority for both the signer and the
    // timestamp.
    bool Verified()
    {
        return RunAndCapture({.Program = "osslsigncode",
                              .Arguments = {"verify", "-CAfile", FPki.RootCertificate(), "-TSA-CAfile",
                                            FPki.RootCertificate(), "-in", FProgram}})
                   .ExitCode == 0;
    }

    // The pattern is wider than the names a run gives its copies, so it also finds similar files
    // that the clean-up has to leave alone.
    std::vector<std::string> WorkingCopies() const { return ListFiles(FFolder.Path(), "Demo.signing-*"); }
    /// What the signtool keeps beside a file while it signs it.
    std::vector<std::string> HiddenEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : ListDirectory(FFolder.Path()))
            if (entry.Name.starts_with("."))
                names.push_back(entry.Name);
        return names;
    }

    // The declaration order matters here, because members are built from top to bottom. The PKI
    // needs the folder, the timestamp server needs the PKI, and the settings need both.
    Testing::TTestHost FHost;
    Testing::TScratchFolder FFolder;
    Testing::TTestPki FPki{FFolder};
    Testing::TTimestampServer FTimestamps{FPki};
    TInksealSettings FSettings = Testing::PfxSigningSettings(FPki, FTimestamps.Url());
    std::string FProgram;
    std::string FOriginal;
    // Declared last, so it is destroyed first and stops listening while the rest of the fixture
    // still exists.
    TOutcomes FOutcomes;
};

TEST_F(Signer, SignsAWorkingCopyFallingOverToTheNextTimestampService)
{
    // The first address refuses the connection, so the run can succeed only by moving on to the
    // second.
    const auto refused = Testing::TTimestampServer::Refused();
    FSettings.TimestampUrl = refused + ";" + FTimestamps.Url();
    FSettings.Save();
    // An unusual mode makes it visible if the signed copy took the program's place with default
    // permissions.
    std::filesystem::permissions(FProgram, std::filesystem::perms{0751});
    // Starts with leftover text to show that a successful run clears the reason.
    std::string reason = "old";
    EXPECT_EQ(InksealSignFileUnattended(FProgram, "Demo", "https://example.com", reason), isoSigned) << reason;
    EXPECT_EQ(reason, "");
    EXPECT_TRUE(Verified());
    EXPECT_EQ(std::filesystem::status(FProgram).permissions(), std::filesystem::perms{0751});
    EXPECT_TRUE(WorkingCopies().empty());
    ASSERT_EQ(FOutcomes.Events.size(), 1u);
    // The run is named after the file with its extension, not after the "Demo" passed to the call.
    EXPECT_EQ(FOutcomes.Events[0].RunName, "Demo.exe");
    EXPECT_TRUE(FOutcomes.Events[0].Unattended);
    const auto log = Join(FHost.EnglishLog(), "\n");
    EXPECT_THAT(log, HasSubstr("timestamp service(s) did not respond: " + refused));
    EXPECT_THAT(log, HasSubstr("Demo.exe: timestamp from " + FTimestamps.Url()));
    // The PFX password goes into the signing, so the log is checked for not repeating it.
    EXPECT_THAT(log, ::testing::Not(HasSubstr(std::string(Testing::TTestPki::PfxPassword))));
}

TEST_F(Signer, AFailedVerificationLeavesTheFileAsItWas)
{
    // Signing works with this certificate, but its chain does not lead to the trusted root. The
    // run therefore fails only at verification, when the copy has already been signed.
    FSettings.TokenCertFile = FPki.UntrustedPfx();
    FSettings.Save();
    std::string reason;
    EXPECT_EQ(InksealSignFileUnattended(FProgram, "", "", reason), isoFailed);
    EXPECT_THAT(reason, HasSubstr("the file is unchanged."));
    EXPECT_EQ(Testing::ReadBytes(FProgram), FOriginal);
    EXPECT_TRUE(WorkingCopies().empty());
    ASSERT_EQ(FOutcomes.Events.size(), 1u);
    EXPECT_EQ(FOutcomes.Events[0].Reason, reason);
}

TEST_F(Signer, RefusesBeforeAnyCopyWhenNotReadyOrWithoutTarget)
{
    std::string reason;
    // The missing target is reported although the settings are valid at this point.
    EXPECT_EQ(InksealSignFileUnattended(FFolder.Path("missing.exe"), "", "", reason), isoTargetMissing);
    EXPECT_EQ(reason, "target file not found: " + FFolder.Path("missing.exe"));
    FSettings.TokenCertFile = FFolder.Path("none.pfx");
    FSettings.Save();
    EXPECT_EQ(InksealSignFileUnattended(FProgram, "", "", reason), isoNotConfigured);
    EXPECT_EQ(reason, "The certificate file was not found: " + FFolder.Path("none.pfx"));
    // The log shows the reason in the display language, so the expected text is built through Loc,
    // while the returned reason above is English.
    EXPECT_THAT(FHost.Log().back(), HasSubstr("Demo.exe: " + Loc::Format("SignTool.CertFileMissing",
                                                                         "The certificate file was not found: %s",
                                                                         FFolder.Path("none.pfx"))));
    // Asking for readiness alone gives the same reason as the refused run but publishes no event,
    // which is why only two events are counted below.
    Loc::TBilingual readiness;
    EXPECT_FALSE(InksealIsConfigured(readiness));
    EXPECT_EQ(readiness.English, reason);
    EXPECT_EQ(FOutcomes.Events.size(), 2u);
    EXPECT_EQ(FOutcomes.Events[1].Outcome, isoNotConfigured);
    EXPECT_EQ(FOutcomes.Events[1].Reason, reason);
    // The path exists but is a device that delivers bytes without end, so it has to be refused by
    // its file type before its content is read.
    FSettings.TokenCertFile = "/dev/zero";
    FSettings.Save();
    EXPECT_EQ(InksealSignFileUnattended(FProgram, "", "", reason), isoNotConfigured);
    EXPECT_EQ(reason, "The certificate file is no regular file (a folder, device or pipe): /dev/zero");
    EXPECT_TRUE(WorkingCopies().empty());

    // The settings' own checks come first, and reach agents in English too.
    FSettings.TimeoutSeconds = 0;
    FSettings.Save();
    EXPECT_EQ(InksealSignFileUnattended(FProgram, "", "", reason), isoNotConfigured);
    // The certificate path still names the device, yet the timeout is what gets reported, which
    // shows that the settings are checked before the file.
    EXPECT_EQ(reason, "The timeout must be greater than 0 seconds.");
    EXPECT_THAT(FHost.Log().back(),
                HasSubstr(Loc::Text("Settings.TimeoutPositive", "The timeout must be greater than 0 seconds.")));
    EXPECT_THAT(FHost.EnglishLog().back(), HasSubstr("Demo.exe: " + reason));
}

TEST_F(Signer, ADamagedCertificateFileIsNamedInTheReason)
{
    const auto pfx = Testing::ReadBytes(FPki.SignerPfx());
    // Half of a real PFX starts like a good file and then breaks off, so the fault appears only
    // when signtool reads it.
    FSettings.TokenCertFile = FFolder.Write("cut.pfx", pfx.substr(0, pfx.size() / 2));
    FSettings.Save();
    std::string reason;
    EXPECT_EQ(InksealSignFileUnattended(FProgram, "", "", reason), isoFailed);
    EXPECT_EQ(reason, "signtool exited with code 1: The file is not a valid PFX file, or it is truncated or damaged: " +
                          FSettings.TokenCertFile + " - the file is unchanged.");
    EXPECT_EQ(Testing::ReadBytes(FProgram), FOriginal);
}

TEST_F(Signer, ACertificateFileWithoutAPrivateKeyIsNamedInTheReason)
{
    FSettings.TokenCertFile = FFolder.Path("nokey.pfx");
    // Exports the certificate without its key but with the expected password. The file opens
    // normally, and the missing key is all that can go wrong.
    ASSERT_EQ(RunAndCapture({.Program = "openssl",
                             .Arguments = {"pkcs12", "-export", "-nokeys", "-in", FPki.SignerCertificate(), "-out",
                                           FSettings.TokenCertFile, "-passout",
                                           "pass:" + std::string(Testing::TTestPki::PfxPassword)}})
                  .ExitCode,
              0);
    FSettings.Save();
    std::string reason;
    EXPECT_EQ(InksealSignFileUnattended(FProgram, "", "", reason), isoFailed);
    EXPECT_EQ(reason, "signtool exited with code 1: The PFX file holds no private key, only certificates: " +
                          FSettings.TokenCertFile + " - the file is unchanged.");
    // Guards against a missing text being formatted into a log line.
    EXPECT_THAT(FHost.EnglishLog(), ::testing::Not(::testing::Contains(HasSubstr("(null)"))));
    EXPECT_EQ(Testing::ReadBytes(FProgram), FOriginal);
}

TEST_F(Signer, ASignCallThatNeverStartsLogsNoEmptyLine)
{
    const auto store = CertificateStoreFolder("MY");
    ForceDirectories(store);
    // Only the certificate goes into the personal store. The run finds it by its thumbprint, but
    // no private key belongs to it.
    CopyFile(FPki.SignerCertificate(), CombinePath(store, "signer.crt"));
    FSettings.Provider = ispHardwareToken;
    FSettings.TokenSha1 = FPki.SignerThumbprint();
    // The PIN can be handed on only together with a provider and a container, and without a key
    // there is neither, so the run ends before the sign call.
    FSettings.TokenPin = "1234";
    FSettings.Save();
    std::string reason;
    EXPECT_EQ(InksealSignFileUnattended(FProgram, "", "", reason), isoFailed);
    EXPECT_EQ(reason, "No private key is associated with the certificate - without provider and container the "
                      "password cannot be passed on. - the file is unchanged.");
    // A line that ends right after its level tag was logged with an empty message.
    for (const auto& line : FHost.Log())
        EXPECT_FALSE(Trim(line).ends_with("[Debug]")) << "a line without its text";
}

TEST_F(Signer, AnAttendedFailureWaitsWithItsMarkWithdrawn)
{
    FSettings.TokenCertFile = FPki.UntrustedPfx();
    FSettings.Save();
    bool sawWork = false;
    // InksealSignFile returns only once its dialog is closed, so everything about the open dialog
    // is checked in this callback, which must be installed before the call.
    const Testing::TModalAnswer answer([&](TForm& AForm) {
        // Taken while the run is still working, because the mark is withdrawn once it has failed.
        sawWork = IsWorkWindow(AForm.Handle());
        auto& close = Testing::Named<TButton>(AForm, "btnCancel");
        // Handles messages until the button reads Close, the sign that the run is over and the
        // dialog merely waits for the user.
        ASSERT_TRUE(Testing::PumpUntil([&] { return close.Caption() == Loc::Text("Progress.Close", "Close"); }));
        EXPECT_TRUE(IsWithdrawnWorkWindow(AForm.Handle()));
        EXPECT_FALSE(IsWorkWindow(AForm.Handle()));
        EXPECT_EQ(Testing::Named<TLabel>(AForm, "lblStep").Caption(),
                  Loc::Text("Progress.VerifyFailed", "Verifying the signature failed - the file is unchanged."));
        Testing::SaveScreenshot(AForm, "inkseal-progress-failed");
        close.Click();
    });
    EXPECT_EQ(InksealSignFile(FProgram, "", ""), isoFailed);
    // Checked outside the callback, so the test also fails if no dialog ever appeared.
    EXPECT_TRUE(sawWork);
    EXPECT_EQ(Testing::ReadBytes(FProgram), FOriginal);
}

TEST_F(Signer, ATimestampServiceThatNeverAnswersIsCutOffOrCancelled)
{
    // The silent service comes first and the working one second. Unlike a refused connection,
    // silence uses up the time limit, so the run ends without trying the second.
    FSettings.TimestampUrl = FTimestamps.Silent() + ";" + FTimestamps.Url();
    FSettings.TimeoutSeconds = 2;
    FSettings.Save();
    std::string reason;
    EXPECT_EQ(InksealSignFileUnattended(FProgram, "", "", reason), isoFailed);
    EXPECT_EQ(reason, "signtool was aborted after 2 seconds. - the file is unchanged.") << "a time-out falls not over";
    EXPECT_THAT(
        Join(FHost.Log(), "\n"),
        HasSubstr(Loc::Format("Signer.Unchanged", "%s - the file is unchanged.",
                              Loc::Format("SignTool.Timeout", "%s was aborted after %d seconds.", "signtool", 2))));
    // No request arrived, so the working service was not asked after the time-out.
    EXPECT_EQ(FTimestamps.Requests(), 0);
    EXPECT_THAT(HiddenEntries(), ::testing::IsEmpty());

    // Long enough that the time limit cannot end the run before the test cancels it.
    FSettings.TimeoutSeconds = 180;
    FSettings.Save();
    // The window manager gives the dialog a close box, which must cancel as the button does.
    const std::function<void(TForm&)> cancels[] = {
        [](TForm& AForm) { Testing::Named<TButton>(AForm, "btnCancel").Click(); },
        [](TForm& AForm) { AForm.Close(); },
    };
    for (const auto& cancel : cancels) {
        const Testing::TModalAnswer answer([&](TForm& AForm) {
            auto& output = Testing::Named<TMemo>(AForm, "memOutput");
            // Waits for the sign command to appear in the output, so that the cancel meets a
            // running signtool and not the preparation before it.
            ASSERT_TRUE(Testing::PumpUntil([&] { return Contains(output.Text(), "sign /fd"); }));
            cancel(AForm);
        });
        // The unattended call shows a dialog too, and cancelling there gives an outcome of its own
        // instead of a failure.
        EXPECT_EQ(InksealSignFileUnattended(FProgram, "", "", reason), isoCancelled);
        EXPECT_EQ(reason, "signing was cancelled - the file is unchanged.");
        EXPECT_EQ(Testing::ReadBytes(FProgram), FOriginal);
        EXPECT_TRUE(WorkingCopies().empty());
        EXPECT_THAT(HiddenEntries(), ::testing::IsEmpty());
    }
}

TEST_F(Signer, ReplacesTheFileOnlyWithACopyThatWasSignedFromItsCurrentBytes)
{
    std::string reason;
    // Signs the program once for real, to have a file that already carries a signature for the
    // second case.
    ASSERT_EQ(InksealSignFileUnattended(FProgram, "", "", reason), isoSigned) << reason;
    const auto signedProgram = Testing::ReadBytes(FProgram);
    const auto signtool = Testing::BinPath("signtool");
    // Stands in for signtool. When the first argument is "sign" it overwrites the program itself,
    // not the copy, and then hands all arguments to the real tool. Other calls, such as verify,
    // pass straight through.
    const auto rebuild = "[ \"$1\" = sign ] && printf rebuilt > '" + FProgram + "'\nexec '" + signtool + "' \"$@\"";
    // A tool that only exits with 0 changes nothing. For an unsigned file that is a failure, but a
    // file that already has a valid signature still counts as signed. In the third case the copy
    // is signed properly, but the program has changed meanwhile, so the newer bytes must win.
    const struct
    {
        std::string Before;
        std::string Script;
        TInksealOutcome Outcome;
        std::string Reason;
        std::string After;
    } cases[] = {
        {FOriginal, "exit 0", isoFailed,
         "signtool reported success, but the working copy is unchanged - nothing was signed and the file is "
         "unchanged.",
         FOriginal},
        {signedProgram, "exit 0", isoSigned, "", signedProgram},
        {FOriginal, rebuild, isoFailed,
         "the file was changed while its copy was being signed - the newer file is left unsigned.", "rebuilt"},
    };
    for (const auto& each : cases) {
        // Each round starts from its own bytes, because an earlier round may have left others.
        Testing::WriteBytes(FProgram, each.Before);
        FSettings.SignToolPath = FFolder.Write("tool/signtool", "#!/bin/sh\n" + each.Script + "\n");
        // The script is written as a plain file and needs the execute permission before it can be
        // run.
        std::filesystem::permissions(FSettings.SignToolPath, std::filesystem::perms{0700});
        FSettings.Save();
        EXPECT_EQ(InksealSignFileUnattended(FProgram, "", "", reason), each.Outcome) << each.Script;
        EXPECT_EQ(reason, each.Reason);
        EXPECT_EQ(Testing::ReadBytes(FProgram), each.After) << each.Script;
        EXPECT_TRUE(WorkingCopies().empty());
    }
}

TEST_F(Signer, RemovesOnlyWorkingCopiesThatARunNamed)
{
    // Only the first name fits, with eight hexadecimal digits and the program's own extension. The
    // word "original" also has eight characters but is not hexadecimal, the last name ends in a G,
    // and the .dll has another extension.
    for (const auto* name : {"Demo.signing-1A2B3C4D.exe", "Demo.signing-original.exe", "Demo.signing-old.exe",
                             "Demo.signing-1A2B3C4D.dll", "Demo.signing-1a2b3c4G.exe"})
        FFolder.Write(name, "x");
    RemoveStaleWorkingCopies("Demo", FProgram);
    // The expected order is by byte value, so upper case comes before lower case and "old" before
    // "original".
    EXPECT_THAT(WorkingCopies(),
                ElementsAre(FFolder.Path("Demo.signing-1A2B3C4D.dll"), FFolder.Path("Demo.signing-1a2b3c4G.exe"),
                            FFolder.Path("Demo.signing-old.exe"), FFolder.Path("Demo.signing-original.exe")));
}

TEST_F(Signer, TheServiceAnswersAllThreeInterfaces)
{
    const auto service = NewInksealService();
    // The other two interfaces are asked of the same service object, as a caller that holds only
    // the first one would do.
    const auto unattended = Supports<IInksealUnattended>(service);
    const auto config = Supports<IInksealProjectConfig>(service);
    ASSERT_TRUE(unattended && config);
    // Leftover text shows that a positive answer empties the reason.
    std::string reason = "stale";
    EXPECT_TRUE(service->IsConfigured(reason)) << reason;
    EXPECT_EQ(reason, "");
    EXPECT_EQ(unattended->SignFileUnattended(FFolder.Path("x.exe"), "", "", reason), isoTargetMissing);
    // A missing project name comes back as an error inside the JSON answer, not as an exception.
    EXPECT_THAT(config->GetConfig(""), HasSubstr("\"error\":\"project is required"));
    FSettings.TokenCertFile = FFolder.Path("none.pfx");
    FSettings.Save();
    EXPECT_FALSE(service->IsConfigured(reason));
    EXPECT_EQ(reason, "The certificate file was not found: " + FFolder.Path("none.pfx"));
}

/// Each reason that a run hands on has its German text with the same values, and a reason made from it is read back by
/// that wording rather than by a wider one that would also fit it, as a receiving plug-in reads it.
TEST(SigningReasons, EveryOneReadsBackInGerman)
{
    // Goes through the whole table, so a wording added to it is checked without a change here.
    Testing::ExpectEachWordingReadsBackInGerman(SigningReasons::All, SigningReasonText);
}

/// The same for the refusals of a change of the signing settings, as the options page and inkseal_set_config give them.
TEST(SigningConfigErrors, EveryOneReadsBackInGerman)
{
    // These wordings have a table and a reader of their own, so a new refusal belongs in
    // ConfigErrors and must be readable by ConfigErrorText.
    Testing::ExpectEachWordingReadsBackInGerman(ConfigErrors::All, ConfigErrorText);
}

} // namespace
} // namespace Kelm::Inkseal
