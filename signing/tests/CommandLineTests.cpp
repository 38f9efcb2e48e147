/*
 * Checks the command lines made for signtool, from the quoting of one argument and the masking of
 * secrets to the search for the tool and the options of each signing source. The plain tests call
 * the functions directly. Those on the fixture share settings, a target and test certificates in a
 * scratch folder, and change the settings step by step, so a later expectation in such a test
 * rests on the assignments before it. Where whole lines are compared, the order of the options
 * counts as well.
 */
#include "platform/os/Certificates.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "signing/core/Kelm.Inkseal.SignTool.h"
#include "tests/support/SigningFixtures.h"

#include <gmock/gmock.h>

namespace Kelm::Inkseal {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(SignToolCommandLine, QuotesByTheRuleOfTheCRuntime)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", R"("")"},
        {R"(C:\a b\)", R"("C:\a b\\")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(a\"b)", R"("a\\\"b")"},
        {R"(a\b)", R"("a\b")"},
    };
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(QuoteArgument(text), quoted) << text;
}

TEST(SignToolCommandLine, MasksEachSecretWhole)
{
    // Both secrets hold what could end a mask too early: the PIN has a "}}]" inside, the password
    // an escaped quote before "word". The key name ends in "}}]" too, so a mask that reaches to
    // the last "}}]" of the argument takes the name along.
    const auto line = "\"signtool\" sign /f \"c.cer\" /csp \"p\" /kc " + QuoteArgument("[{{12}}]34}}]=key}}]") +
                      " /p " + QuoteArgument("pa\"ss }}] \\\"word") + " /d \"Demo\" \"file.exe\"";
    const auto masked = MaskCommandLine(line);
    EXPECT_THAT(masked, Not(HasSubstr("12")));
    EXPECT_THAT(masked, Not(HasSubstr("34")));
    EXPECT_THAT(masked, Not(HasSubstr("word")));
    EXPECT_THAT(masked, HasSubstr("/kc \"[{{***}}]\" /p \"***\" /d \"Demo\" \"file.exe\""));
    // /pa must not be read as /p with a password after it.
    const auto plain = "\"signtool\" verify /pa \"file.exe\"";
    EXPECT_EQ(MaskCommandLine(plain), plain);
}

TEST(SignToolCommandLine, FindsTheHighestKitAndThenThePath)
{
    const Testing::TScratchFolder folder;
    const auto tool = [&](const std::string& APath) {
        const auto path = folder.Write(APath, "tool");
        // A file without the right to execute would not do as a tool on the PATH.
        SetFileExecutable(path);
        return path;
    };
    tool("pf/Windows Kits/10/bin/10.0.19041.0/x86/signtool.exe");
    const auto x64 = tool("pf/Windows Kits/10/bin/10.0.22621.0/x64/signtool.exe");
    // A kit folder without a version ranks behind the numbered ones.
    tool("pf/Windows Kits/10/bin/x64/signtool.exe");
    const auto onPath = tool("path/signtool");
    const TScopedEnvironmentVariable programFiles("ProgramFiles", folder.Path("pf"));
    // Unset, so that a value from the surrounding environment cannot bring in another kit.
    const TScopedEnvironmentVariable programFilesX86("ProgramFiles(x86)", std::nullopt);
    // The blank first entry has to be passed over.
    const TScopedEnvironmentVariable path("PATH", "  :" + folder.Path("path") + ":/usr/bin");
    EXPECT_EQ(FindSignTool(""), x64);
    // A configured path that does not exist falls back to the search; one that exists wins over
    // the kits.
    EXPECT_EQ(FindSignTool(folder.Path("missing.exe")), x64);
    EXPECT_EQ(FindSignTool(onPath), onPath);
    // Within the highest version x64 is still preferred, now that x86 is there too.
    tool("pf/Windows Kits/10/bin/10.0.22621.0/x86/signtool.exe");
    EXPECT_EQ(FindSignTool(""), x64);
    const TScopedEnvironmentVariable noKits("ProgramFiles", std::nullopt);
    EXPECT_EQ(FindSignTool(""), onPath);
}

class SignCommand : public ::testing::Test
{
protected:
    SignCommand()
    {
        Testing::UsePrivateUserFolders(FFolder);
        FSettings.SignToolPath = Testing::BinPath("signtool");
    }

    // Uses EXPECT_TRUE because a fatal gtest assertion needs a function that returns void. A
    // caller that passes ACommand gets the list of temporary files with it and deletes them
    // itself.
    std::string Line(const TInksealSettings& ASettings, TSignCommand* ACommand = nullptr)
    {
        TSignCommand command;
        Loc::TBilingual error;
        EXPECT_TRUE(BuildSignCommand(ASettings, FTarget, command, error)) << error.English;
        if (ACommand)
            *ACommand = command;
        return command.CommandLine;
    }

    // Has to stand before FPki, which is built in this folder and must be destroyed first.
    Testing::TScratchFolder FFolder;
    Testing::TTestPki FPki{FFolder};
    TInksealSettings FSettings = TInksealSettings::Defaults();
    // The second path is the one that ends the command line, not the first; the blanks around "
    // Demo " are gone from /d.
    TSignTarget FTarget{"/p/Demo.exe", "/p/Demo.signing-0A1B2C3D.exe", " Demo ", "", "Demo"};
};

TEST_F(SignCommand, BuildsTheLinesOfEachSource)
{
    const auto tool = "\"" + Testing::BinPath("signtool") + "\" ";
    // Only the first of the two addresses goes into the line, without its blanks.
    FSettings.TimestampUrl = " http://t1 ; http://t2";
    FSettings.Provider = ispCertificateFile;
    FSettings.TokenCertFile = " /c/signer.pfx ";
    // A password keeps its blanks, unlike the path and the extra parameters.
    FSettings.CertFilePassword = " pw ";
    FSettings.AdditionalParams = " /v ";
    EXPECT_EQ(Line(FSettings), tool + "sign /fd \"sha256\" /tr \"http://t1\" /td \"sha256\" /f \"/c/signer.pfx\" "
                                      "/p \" pw \" /d \"Demo\" /v \"/p/Demo.signing-0A1B2C3D.exe\"");
    // Without an address both /tr and /td are left out.
    FSettings.TimestampUrl = "";
    FSettings.CertFilePassword = "";
    FSettings.TokenCsp = "softhsm2";
    FSettings.TokenContainer = "uri";
    // The PIN goes in unescaped between "[{{" and "}}]=", so "1}}]" gives "[{{1}}]}}]=uri".
    FSettings.TokenPin = "1}}]";
    EXPECT_EQ(Line(FSettings), tool + "sign /fd \"sha256\" /f \"/c/signer.pfx\" /csp \"softhsm2\" "
                                      "/kc \"[{{1}}]}}]=uri\" /d \"Demo\" /v \"/p/Demo.signing-0A1B2C3D.exe\"");
    std::string verify;
    Loc::TBilingual error;
    ASSERT_TRUE(BuildVerifyCommandLine(FSettings, "/p/x.exe", verify, error));
    EXPECT_EQ(verify, tool + "verify /pa \"/p/x.exe\"");
    // A timestamp address adds /tw to the check.
    FSettings.TimestampUrl = "http://t";
    ASSERT_TRUE(BuildVerifyCommandLine(FSettings, "/p/x.exe", verify, error));
    EXPECT_EQ(verify, tool + "verify /pa /tw \"/p/x.exe\"");
    // Neither the configured path nor the PATH leads to a tool now, so the build must fail with a
    // reason.
    FSettings.SignToolPath = FFolder.Path("none");
    const TScopedEnvironmentVariable path("PATH", FFolder.Path("empty"));
    EXPECT_FALSE(BuildVerifyCommandLine(FSettings, "/p/x.exe", verify, error));
    EXPECT_THAT(error.English, HasSubstr("signtool.exe was not found"));
}

TEST_F(SignCommand, ATokenWithAPinSignsWithTheExportedCertificate)
{
    const Testing::TSoftToken token(FFolder, FPki);
    FSettings.Provider = ispHardwareToken;
    FSettings.TokenSha1 = FPki.SignerThumbprint();
    FSettings.TimestampUrl = "";
    // Without a PIN the thumbprint alone selects the certificate; with one, an exported file, /csp
    // and /kc take its place.
    EXPECT_THAT(Line(FSettings), HasSubstr("sign /fd \"sha256\" /sha1 \"" + FPki.SignerThumbprint() + "\" /d"));
    FSettings.TokenPin = std::string(Testing::TSoftToken::Pin);
    TSignCommand command;
    const auto line = Line(FSettings, &command);
    ASSERT_EQ(command.TempFiles.size(), 1u);
    const auto exported = command.TempFiles.front();
    EXPECT_THAT(exported, ::testing::MatchesRegex(".*/kelm-inkseal-[0-9A-F]{32}\\.cer"));
    EXPECT_EQ(ReadCertificate(Testing::ReadBytes(exported))->Thumbprint, FPki.SignerThumbprint());
    EXPECT_THAT(line, HasSubstr("/f \"" + exported + "\" /csp \"softhsm2\" /kc \"[{{12}}]34}}]=pkcs11:token="));
    // The last "}}]" stands before the container here, so the mask hides the whole PIN and leaves
    // the container readable.
    EXPECT_THAT(MaskCommandLine(line), HasSubstr("/kc \"[{{***}}]=pkcs11:token=Kelm%20Test%20Token;id=%01\""));
    command.DeleteTempFiles();
    EXPECT_FALSE(FileExists(exported));

    // No certificate has this thumbprint. The command of the first build is passed again and must
    // come back without files.
    FSettings.TokenSha1 = "00";
    Loc::TBilingual error;
    EXPECT_FALSE(BuildSignCommand(FSettings, FTarget, command, error));
    EXPECT_THAT(error.English, HasSubstr("thumbprint 00"));
    EXPECT_TRUE(command.TempFiles.empty());
}

TEST_F(SignCommand, ACertificateFileInTheStoreSignsWithItsKeyOnTheToken)
{
    const auto store = CertificateStoreFolder("MY");
    ForceDirectories(store);
    CopyFile(FPki.SignerCertificate(), CombinePath(store, "signer.crt"));
    const Testing::TSoftToken token(FFolder, FPki);
    FSettings.Provider = ispHardwareToken;
    FSettings.TokenSha1 = FPki.SignerThumbprint();
    FSettings.TokenPin = std::string(Testing::TSoftToken::Pin);
    FSettings.TimestampUrl = "";
    // The order matters: the first round needs the certificate on the token, and the second takes
    // it away for good.
    for (const bool tokenKeepsCertificate : {true, false}) {
        if (!tokenKeepsCertificate)
            token.RemoveCertificate();
        TSignCommand command;
        EXPECT_THAT(MaskCommandLine(Line(FSettings, &command)),
                    HasSubstr("/csp \"softhsm2\" /kc \"[{{***}}]=pkcs11:token=Kelm%20Test%20Token;id=%01\""))
            << (tokenKeepsCertificate ? "the token's copy, which has the key" : "the file, paired with the key");
        command.DeleteTempFiles();
    }
}

TEST(SignToolCommandLine, LabelsAServerRequest)
{
    EXPECT_EQ(SignRequestLabel({" /p/Demo.exe ", "", "", "", "Demo"}), "Inkseal Demo Demo.exe");
    // The name equals the file name but for case, so it is shown once, in its own spelling.
    EXPECT_EQ(SignRequestLabel({"/p/Demo.exe", "", "", "", "demo.EXE"}), "Inkseal demo.EXE");
    EXPECT_EQ(SignRequestLabel({"", "", "", "", ""}), "Inkseal");
}

TEST(SignToolCommandLine, TellsX64Programs)
{
    const Testing::TScratchFolder folder;
    EXPECT_TRUE(IsX64Executable(Testing::BuildWindowsProgram(folder, "Demo")));
    // This name has no .exe ending, so the answer cannot rest on the name.
    EXPECT_TRUE(IsX64Executable(Testing::BinPath("signtool")));
    const auto source = folder.Write("x86.c", "int main(void) { return 0; }\n");
    Testing::RunChecked("i686-w64-mingw32-gcc", {"-o", folder.Path("x86.exe"), source});
    EXPECT_FALSE(IsX64Executable(folder.Path("x86.exe")));
    // Two bytes end long before the place where the offset of the PE header would stand; that is a
    // plain false, as is a missing file.
    EXPECT_FALSE(IsX64Executable(folder.Write("short", "MZ")));
    EXPECT_FALSE(IsX64Executable(folder.Path("missing")));
}

} // namespace
} // namespace Kelm::Inkseal
