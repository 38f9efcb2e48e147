/*
 * Runs the built signtool as a child process on a small Windows program and judges it by its exit
 * code, its output and the bytes it leaves in that program. The first two tests need no process:
 * they call the secret hand-over and the argument reader directly. The others share a fixture that
 * gives each test its own folder, test certificates and freshly built program. Keys, certificates
 * and timestamp servers are made locally. A test that signs the same program again first writes
 * the original bytes back, so that an earlier signature cannot satisfy a later check.
 */
#include "platform/os/Authenticode.h"
#include "platform/os/Certificates.h"
#include "platform/os/Directory.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/runtime/Text.h"
#include "signing/shared/Kelm.Inkseal.SecretHandOver.h"
#include "signing/signtool/Kelm.SignTool.Request.h"
#include "tests/support/SigningFixtures.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>

#include <sys/stat.h>

namespace Kelm::SignTool {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Testing::TTestPki;

TEST(SecretHandOver, CarriesWholeArgumentsAndRefusesDamage)
{
    // The password holds quotes, a line break and "}}]", so the hand-over must carry arguments
    // byte for byte and cannot rely on a separator that never occurs in them.
    const std::vector<std::string> real{"sign", "/p", "a \"b\"\n}}]", "/kc", "[{{1}}]=c", "file"};
    const std::vector<std::string> masked{"sign", "/p", "***", "/kc", "[{{***}}]=c", "file"};
    const auto secrets = Inkseal::SecretArguments(real, masked);
    // Arguments 2 and 4 differ from their masked form. The second is masked only in part, yet
    // comes back whole.
    ASSERT_EQ(secrets.size(), 2u);
    auto restored = masked;
    EXPECT_TRUE(Inkseal::RestoreSecrets(restored, Inkseal::DecodeSecrets(Inkseal::EncodeSecrets(secrets))));
    EXPECT_EQ(restored, real);
    for (const auto* damaged : {"1", "1 5\nabc", "x 1\na", "1 -1\n"})
        EXPECT_TRUE(Inkseal::DecodeSecrets(damaged).empty()) << damaged;
    // The six arguments have the indexes 0 to 5, so 6 is the first one that nothing can be
    // restored to.
    EXPECT_FALSE(Inkseal::RestoreSecrets(restored, {{6, "x"}}));
}

TEST(SignRequest, ReadsTheOptionsOfWindowsSigntool)
{
    // "/FD" and "SHA384" check that the case of options and digests does not matter: the "/td"
    // here agrees with the "/fd" although they are spelled differently.
    const auto request =
        ReadSignRequest({"/FD", "sha384", "/tr", "http://t", "/td", "SHA384", "/f", "c.cer", "/csp", "softhsm2", "/kc",
                         "[{{p}}]=in}}]=ner}}]=uri", "/d", "Demo", "/du", "u", "a.exe", "b.exe"});
    EXPECT_EQ(request.Digest, "sha384");
    EXPECT_EQ(request.TimestampUrl, "http://t");
    // "}}]=" occurs three times in the value. The split at the last one leaves the first two
    // inside the PIN and only "uri" as the container.
    EXPECT_EQ(request.Pin, "p}}]=in}}]=ner");
    EXPECT_EQ(request.Container, "uri");
    EXPECT_THAT(request.Files, ::testing::ElementsAre("a.exe", "b.exe"));
    EXPECT_EQ(SplitContainer("plain"), std::make_pair(std::optional<std::string>(), std::string("plain")));
    // In turn: no file to sign, the unknown option "/x", an option without its value, a file but
    // no certificate, and a "/td" that differs from "/fd" and comes without "/tr".
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"/f", "c.pfx"}, {"/x", "a.exe"}, {"/f"}, {"a.exe"}, {"/f", "c", "/fd", "sha256", "/td", "sha1", "a"}})
        EXPECT_THROW(ReadSignRequest(bad), ESignToolError) << Join(bad, " ");
}

class SignTool : public ::testing::Test
{
protected:
    SignTool()
    {
        // Done before a test puts keys or roots into the user's certificate stores or starts a
        // signtool, so that neither touches the real ones.
        Testing::UsePrivateUserFolders(FFolder);
        FProgram = Testing::BuildWindowsProgram(FFolder, "Demo");
        // An unusual mode, so that one set by osslsigncode or by a fresh copy would hardly match
        // it by chance.
        std::filesystem::permissions(FProgram, std::filesystem::perms{0751});
        FOriginal = Testing::ReadBytes(FProgram);
    }

    /// Our signtool, with the secrets in their arguments handed over through the pipe.
    TProcessResult Run(std::vector<std::string> AArguments, const std::vector<std::string>& AMasked = {})
    {
        TProcessOptions options{.Program = Testing::BinPath("signtool")};
        if (!AMasked.empty()) {
            // The secrets are the difference between the two lists, so they are taken while
            // AArguments still holds the real values; only then do the masked ones become the
            // command line. The first inherited input is the child's descriptor 3, the number that
            // its main reads from the variable.
            options.InheritedInputs = {Inkseal::EncodeSecrets(Inkseal::SecretArguments(AArguments, AMasked))};
            options.Environment = {std::string(Inkseal::SecretsVariable) + "=3"};
            AArguments = AMasked;
        }
        options.Arguments = std::move(AArguments);
        return RunAndCapture(options, {.Timeout = std::chrono::seconds(60)});
    }

    /// The signtools' scratch folders in the temporary folder of the moment.
    static std::vector<std::string> ScratchFolders() { return ListDirectories(UserTemporaryFolder(), "signtool-*"); }

    /// osslsigncode's own verdict, trusting our root for the signature and the timestamp.
    bool Verified(bool AStamped)
    {
        const auto result = RunAndCapture({.Program = "osslsigncode",
                                           .Arguments = {"verify", "-CAfile", FPki.RootCertificate(), "-TSA-CAfile",
                                                         FPki.RootCertificate(), "-in", FProgram}});
        // The exit code alone does not tell whether there is a timestamp, so the output is
        // searched too. Verified(false) therefore demands that no verified timestamp is there; it
        // does not merely tolerate its absence.
        return result.ExitCode == 0 &&
               Contains(result.Output, "Timestamp Server Signature verification: ok") == AStamped;
    }

    // Declared before FPki, which is built from it; members are constructed in this order and
    // destroyed in reverse.
    Testing::TScratchFolder FFolder;
    TTestPki FPki{FFolder};
    std::string FProgram;
    std::string FOriginal;
};

TEST_F(SignTool, SignsFromAPfxWithATimestampAndKeepsTheMode)
{
    const Testing::TTimestampServer timestamps(FPki);
    const std::string password(TTestPki::PfxPassword);
    // Both lists must match argument for argument except for the password, since each difference
    // is handed over as a secret.
    const auto result = Run({"sign", "/fd", "sha256", "/tr", timestamps.Url(), "/td", "sha256", "/f", FPki.SignerPfx(),
                             "/p", password, "/d", "Demo", "/du", "https://example.com", FProgram},
                            {"sign", "/fd", "sha256", "/tr", timestamps.Url(), "/td", "sha256", "/f", FPki.SignerPfx(),
                             "/p", "***", "/d", "Demo", "/du", "https://example.com", FProgram});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_THAT(result.Output, HasSubstr("Successfully signed: " + FProgram));
    EXPECT_TRUE(Verified(true));
    // The signed copy starts with a mode of osslsigncode's choosing, so this fails if that mode
    // reaches the program.
    EXPECT_EQ(std::filesystem::status(FProgram).permissions(), std::filesystem::perms{0751});
    EXPECT_EQ(timestamps.Requests(), 1);
    for (const auto& entry : std::filesystem::directory_iterator(FFolder.Path()))
        EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr(".signing"))) << "a leftover";

    // The same command runs before and after the root is added. Only the trust changes in between,
    // so the first failure cannot come from the signature or its timestamp.
    EXPECT_EQ(Run({"verify", "/pa", "/tw", FProgram}).ExitCode, 1) << "our root is not trusted yet";
    FPki.TrustRoot();
    const auto verified = Run({"verify", "/pa", "/tw", FProgram});
    EXPECT_EQ(verified.ExitCode, 0) << verified.Output;
}

TEST_F(SignTool, SignsFromAPfxThatNeedsNoPassword)
{
    const auto pfx = FFolder.Path("open.pfx");
    Testing::RunChecked("openssl", {"pkcs12", "-export", "-in", FPki.SignerCertificate(), "-inkey", FPki.SignerKey(),
                                    "-out", pfx, "-passout", "pass:"});
    // Neither "/p" nor "/tr" is given, so the run must get by without a password, and the
    // signature is expected without a timestamp.
    const auto result = Run({"sign", "/fd", "sha256", "/f", pfx, FProgram});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Verified(false));
}

TEST_F(SignTool, SaysWhatIsWrongWithACertificateFile)
{
    const auto good = Testing::ReadBytes(FPki.SignerPfx());
    const std::string password(TTestPki::PfxPassword);
    // Nobody writes to this FIFO, so a plain open for reading would block, and reading "/dev/zero"
    // would never reach an end. Both cases finish only if the kind of file is checked before its
    // content is read.
    const auto fifo = FFolder.Path("fifo.pfx");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Each error is the beginning of the expected message. The large file is a valid PFX with 2 <<
    // 20 = 2097152 bytes appended, which puts it over the limit of 1048576 whatever the size of
    // the PFX itself.
    const struct
    {
        std::string File, Password, Error;
    } cases[] = {
        {FFolder.Write("short.pfx", good.substr(0, good.size() / 2)), password,
         "The file is not a valid PFX file, or it is truncated or damaged: "},
        {FFolder.Write("garbage.pfx", "no certificate at all"), "", "The file is not a valid PFX file"},
        {FFolder.Write("large.pfx", good + std::string(2 << 20, '\0')), password,
         "The file is too large for a PFX file (" + std::to_string(good.size() + (2 << 20)) +
             " bytes, at most 1048576): "},
        {FPki.SignerPfx(), "wrong", "The specified PFX password is not correct: "},
        {fifo, "", "Not a regular file: "},
        {"/dev/zero", "", "Not a regular file: "},
    };
    for (const auto& [file, secret, error] : cases) {
        const auto result = Run({"sign", "/fd", "sha256", "/f", file, "/p", secret, FProgram},
                                {"sign", "/fd", "sha256", "/f", file, "/p", "***", FProgram});
        EXPECT_EQ(result.ExitCode, 1) << file;
        EXPECT_THAT(result.Output, HasSubstr("SignTool Error: " + error)) << file;
    }
    // Checked once after the loop: one write by any of the runs would show here.
    EXPECT_EQ(Testing::ReadBytes(FProgram), FOriginal);
}

TEST_F(SignTool, TheNextRunRemovesTheScratchFolderOfAKilledOne)
{
    ForceDirectories(FFolder.Path("tmp"));
    // A temporary folder of the test's own, inherited by the signtools, so that the counts below
    // see no folder of another run.
    const TScopedEnvironmentVariable temporary("TMPDIR", FFolder.Path("tmp"));
    // Named after the test's own process, which lives throughout, so the cleanup must take this
    // folder for one in use.
    const auto ours = CombinePath(UserTemporaryFolder(), fmt::format("signtool-{}-inuse", CurrentProcessId()));
    ForceDirectories(ours);
    const Testing::TTimestampServer timestamps(FPki);
    {
        // The timestamp server never answers, which holds the signtool in the middle of signing
        // with its scratch folder in place.
        TChildProcess killed({.Program = Testing::BinPath("signtool"),
                              .Arguments = {"sign", "/fd", "sha256", "/tr", timestamps.Silent(), "/td", "sha256", "/f",
                                            FPki.Path("signer.der"), "/csp", std::string(KeyFileProvider), "/kc",
                                            FPki.SignerKey(), FProgram}});
        // Two folders: ours and that of the signtool about to be killed.
        ASSERT_TRUE(Testing::SleepUntil([&] { return ScratchFolders().size() == 2; }));
        killed.Kill();
        // Waited for, so that the process is gone before the next signtool asks whether the maker
        // is alive.
        killed.Wait(std::chrono::seconds(10));
    }
    const auto left = ScratchFolders();
    ASSERT_EQ(left.size(), 2u);
    // Any command clears old folders before its own work, so a verify that fails serves as well as
    // a successful run. Its own scratch folder is gone too by the time it exits.
    EXPECT_EQ(Run({"verify", "/pa", FProgram}).ExitCode, 1) << "not signed";
    EXPECT_THAT(ScratchFolders(), ::testing::ElementsAre(ours)) << "a folder whose signtool runs stays";
    DeleteTree(ours);
    EXPECT_EQ(Testing::ReadBytes(FProgram), FOriginal);
}

TEST_F(SignTool, RefusesATimestampThatWasMadeForOtherData)
{
    // A genuine reply from the test's own timestamp authority, but over the root certificate
    // instead of the program's signature. Only a comparison with the signed data can tell that it
    // is wrong.
    const auto query = FFolder.Path("other.tsq"), reply = FFolder.Path("other.tsr");
    Testing::RunChecked("openssl",
                        {"ts", "-query", "-data", FPki.RootCertificate(), "-sha256", "-cert", "-out", query});
    Testing::RunChecked("openssl", {"ts", "-reply", "-config", FPki.Path("tsa.cnf"), "-queryfile", query, "-inkey",
                                    FPki.Path("tsa.key"), "-signer", FPki.Path("tsa.crt"), "-chain",
                                    FPki.RootCertificate(), "-out", reply});
    // Sends the prepared reply whatever the query asks for.
    const Testing::TLoopbackHttpServer stale([&](const Testing::TLoopbackRequest&) {
        return Testing::TLoopbackResponse{.Body = Testing::ReadBytes(reply),
                                          .ContentType = "application/timestamp-reply"};
    });
    const auto sign = [&](const std::string& AService) {
        return Run({"sign", "/fd", "sha256", "/tr", AService, "/td", "sha256", "/f", FPki.Path("signer.der"), "/csp",
                    std::string(KeyFileProvider), "/kc", FPki.SignerKey(), FProgram});
    };
    const auto refused = sign(stale.Url());
    // The refusal may come from osslsigncode or from SignFile's own look at the signed copy. Both
    // give this message, and both come before the copy is put over the program.
    EXPECT_EQ(refused.ExitCode, 1) << refused.Output;
    EXPECT_THAT(refused.Output, HasSubstr("The specified timestamp server either could not be reached or returned an "
                                          "invalid response: " +
                                          stale.Url()));
    EXPECT_EQ(stale.Requests(), 1);
    // Compared inside EXPECT_TRUE, so that a failure does not print two whole programs.
    EXPECT_TRUE(Testing::ReadBytes(FProgram) == FOriginal) << "the file is unchanged";
    // The result has three states: true, false, and none for a file without a timestamped
    // signature. SignFile refuses only on false.
    EXPECT_EQ(TimestampMatchesSignature(FProgram), std::nullopt) << "unsigned";

    // The same command with a server that answers the actual query succeeds, so the refusal above
    // was due to the reply alone.
    const Testing::TTimestampServer timestamps(FPki);
    const auto signedFile = sign(timestamps.Url());
    EXPECT_EQ(signedFile.ExitCode, 0) << signedFile.Output;
    EXPECT_EQ(TimestampMatchesSignature(FProgram), true);
}

TEST_F(SignTool, SignsWithATokenKeyAndItsPinAndWithAStoreKey)
{
    const Testing::TSoftToken token(FFolder, FPki);
    const std::string pin(Testing::TSoftToken::Pin);
    // In a PKCS #11 URI "%20" is a space and "%01" the single byte 1, so this names the key with
    // id 1 on the token "Kelm Test Token".
    const std::string uri = "pkcs11:token=Kelm%20Test%20Token;id=%01";
    const auto result = Run({"sign", "/fd", "sha256", "/f", FPki.Path("signer.der"), "/csp", "softhsm2", "/kc",
                             "[{{" + pin + "}}]=" + uri, FProgram},
                            {"sign", "/fd", "sha256", "/f", FPki.Path("signer.der"), "/csp", "softhsm2", "/kc",
                             "[{{***}}]=" + uri, FProgram});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Verified(false));

    // Without the original bytes, the signature made with the token would satisfy the last check
    // even if the store key had signed nothing.
    Testing::WriteBytes(FProgram, FOriginal);
    const auto folder = CertificateStoreFolder("MY");
    ForceDirectories(folder);
    // The certificate and its key lie side by side in the store "MY" under the same base name; the
    // command then names only the thumbprint and no key.
    CopyFile(FPki.SignerCertificate(), CombinePath(folder, "signer.crt"));
    CopyFile(FPki.SignerKey(), CombinePath(folder, "signer.key"));
    const auto byThumbprint = Run({"sign", "/fd", "sha256", "/sha1", LowerCase(FPki.SignerThumbprint()), FProgram});
    EXPECT_EQ(byThumbprint.ExitCode, 0) << byThumbprint.Output;
    EXPECT_TRUE(Verified(false));
}

TEST_F(SignTool, NamesTheTimestampServerForItsFailureAlone)
{
    const auto dead = Run({"sign", "/fd", "sha256", "/tr", Testing::TTimestampServer::Refused(), "/f", FPki.SignerPfx(),
                           "/p", std::string(TTestPki::PfxPassword), FProgram});
    EXPECT_EQ(dead.ExitCode, 1);
    EXPECT_THAT(LowerCase(dead.Output), HasSubstr("timestamp server"));
    // Here both the password and the server are bad. The key fails first, and the output must not
    // mention the timestamp server, or a caller would blame the service for a wrong password.
    const auto wrongPassword = Run({"sign", "/fd", "sha256", "/tr", Testing::TTimestampServer::Refused(), "/f",
                                    FPki.SignerPfx(), "/p", "wrong", FProgram});
    EXPECT_EQ(wrongPassword.ExitCode, 1);
    EXPECT_THAT(LowerCase(wrongPassword.Output), Not(HasSubstr("timestamp server")));
    EXPECT_EQ(Testing::ReadBytes(FProgram), FOriginal);
}

TEST_F(SignTool, VerifiesTrustAndTimestampAndRefusesElf)
{
    FPki.TrustRoot();
    EXPECT_EQ(Run({"sign", "/fd", "sha256", "/f", FPki.SignerPfx(), "/p", std::string(TTestPki::PfxPassword), FProgram})
                  .ExitCode,
              0);
    EXPECT_EQ(Run({"verify", "/pa", FProgram}).ExitCode, 0);
    EXPECT_EQ(Run({"verify", "/pa", "/tw", FProgram}).ExitCode, 1) << "no timestamp";

    Testing::WriteBytes(FProgram, FOriginal);
    // Signing does not ask whether the certificate's root is trusted; only the verify that follows
    // does.
    EXPECT_EQ(
        Run({"sign", "/fd", "sha256", "/f", FPki.UntrustedPfx(), "/p", std::string(TTestPki::PfxPassword), FProgram})
            .ExitCode,
        0);
    EXPECT_EQ(Run({"verify", "/pa", FProgram}).ExitCode, 1) << "an untrusted root";

    const auto elf = FFolder.Path("tool");
    CopyFile("/bin/true", elf);
    // No password is given, and none is missed: the ELF check comes before the key is looked up.
    const auto refused = Run({"sign", "/fd", "sha256", "/f", FPki.SignerPfx(), elf});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_THAT(refused.Output, HasSubstr("cannot be signed"));
    EXPECT_EQ(Testing::ReadBytes(elf), Testing::ReadBytes("/bin/true"));

    Testing::WriteBytes(FProgram, FOriginal);
    // The ELF file comes first, so its failure must not keep the program after it from being
    // signed. One success and one error still make the exit code 1.
    const auto signedOne =
        Run({"sign", "/fd", "sha256", "/f", FPki.SignerPfx(), "/p", std::string(TTestPki::PfxPassword), elf, FProgram});
    EXPECT_EQ(signedOne.ExitCode, 1);
    EXPECT_THAT(signedOne.Output, HasSubstr("Number of files successfully Signed: 1\nNumber of errors: 1"));
    // Now the good file comes first: a later failure must count as well.
    const auto verifiedOne = Run({"verify", "/pa", FProgram, elf});
    EXPECT_EQ(verifiedOne.ExitCode, 1);
    EXPECT_THAT(verifiedOne.Output, HasSubstr("Number of files successfully Verified: 1\nNumber of errors: 1"));
}

TEST_F(SignTool, RemovesItsScratchFolderWhenAskedToStop)
{
    // Stopped while osslsigncode waits for a timestamp that never comes.
    ForceDirectories(FFolder.Path("tmp"));
    const TScopedEnvironmentVariable temporary("TMPDIR", FFolder.Path("tmp"));
    const Testing::TTimestampServer timestamps(FPki);
    TChildProcess tool({.Program = Testing::BinPath("signtool"),
                        .Arguments = {"sign", "/fd", "sha256", "/tr", timestamps.Silent(), "/f", FPki.SignerPfx(), "/p",
                                      std::string(TTestPki::PfxPassword), FProgram}});
    // Once the folder exists, signing has begun, and main has installed its stop handler before
    // that. An earlier signal could end the process without any cleanup.
    ASSERT_TRUE(Testing::SleepUntil([&] { return !ScratchFolders().empty(); }));
    ::kill(tool.Id(), SIGTERM);
    std::string output;
    // Reads until the output ends, waiting up to ten seconds for each piece, so the signtool
    // cannot stall on a full pipe.
    while (const auto piece = tool.Read(std::chrono::seconds(10)))
        output += piece->Output;
    // An exit code of 1 shows an orderly return instead of death by the signal: the stop leaves
    // the file loop as an exception, which removes the scratch folder on its way to RunSignTool.
    EXPECT_EQ(tool.Wait(std::chrono::seconds(10)), 1) << output;
    EXPECT_THAT(output, HasSubstr("SignTool Error: The signtool was stopped."));
    // Looked at only after the process has ended, when its cleanup must be complete.
    EXPECT_THAT(ScratchFolders(), ::testing::IsEmpty());
    EXPECT_EQ(Testing::ReadBytes(FProgram), FOriginal);
}

} // namespace
} // namespace Kelm::SignTool
