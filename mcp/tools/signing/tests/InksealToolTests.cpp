// The signing tools through the real registry, with the code-signing plug-in and our signtool behind them.
#include "common/plugin/Kelm.Plugin.SettingsFiles.h"
#include "host/tests/support/HostInstallation.h"
#include "mcp/tests/support/ProjectFixture.h"
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "signing/core/Kelm.Inkseal.Settings.h"
#include "signing/tests/support/InksealTestSettings.h"
#include "tests/support/SigningFixtures.h"

#include <filesystem>

namespace Kelm::Testing {
namespace {

using ::testing::HasSubstr;

// Fixture with an open project group, a private test PKI, a timestamp server and saved signing
// settings. The constructor completes the settings and saves them; a test that alters a field of
// FSettings saves again before its next call.
class InksealTools : public TProjectToolTest
{
protected:
    InksealTools() : TProjectToolTest({}, TOpening::Group)
    {
        FPki.TrustRoot();
        FSettings.SignToolPath = BinPath("signtool");
        FSettings.Save();
    }

    // Checks with osslsigncode, not with the signtool under test, so that an error shared by
    // signing and verifying cannot hide. The test root stands as CA for both the signature and its
    // timestamp, and only exit code 0 counts as verified.
    bool Verified(const std::string& AFile) const
    {
        return RunAndCapture({.Program = "osslsigncode",
                              .Arguments = {"verify", "-CAfile", FPki.RootCertificate(), "-TSA-CAfile",
                                            FPki.RootCertificate(), "-in", AFile}})
                   .ExitCode == 0;
    }

    // The order of these members matters, since they initialise from top to bottom: FPki takes the
    // folder, FTimestamps takes the PKI, and FSettings takes the PKI and the server's address.
    // Destruction runs the other way, so the folder outlives everything built on it.
    TScratchFolder FFolder;
    TTestPki FPki{FFolder};
    TTimestampServer FTimestamps{FPki};
    Inkseal::TInksealSettings FSettings = PfxSigningSettings(FPki, FTimestamps.Url());
    const std::string FProgram = BuildWindowsProgram(FFolder, "Tool");
};

// Walks the tool through targetMissing, signed, failed and notConfigured. The steps build on each
// other: the settings saved for one step stay in force until the next one changes them.
TEST_F(InksealTools, SignFileAnswersTheOutcome)
{
    const auto missing = Answer("inkseal_sign_file", TJson::Object({{"filePath", "Win64/none.exe"}}));
    EXPECT_EQ(missing["outcome"].AsString(), "targetMissing");
    EXPECT_FALSE(missing["signed"].AsBool());
    EXPECT_EQ(missing["filePath"].AsString(), Path("Win64/none.exe"));
    EXPECT_EQ(missing["reason"].AsString(), "File not found");
    EXPECT_TRUE(missing.Has("hint"));

    // The first address of the semicolon-separated list refuses the connection, so signing
    // succeeds only if it moves on to the second.
    FSettings.TimestampUrl = TTimestampServer::Refused() + ";" + FTimestamps.Url();
    FSettings.Save();
    const auto signedFile =
        Answer("inkseal_sign_file", TJson::Object({{"filePath", FProgram}, {"description", "Tool"}}));
    // Comparing the whole text also proves that a success carries neither a "reason" nor a "hint".
    EXPECT_EQ(signedFile.ToString(),
              TJson::Object({{"outcome", "signed"}, {"signed", true}, {"filePath", FProgram}}).ToString());
    EXPECT_TRUE(Verified(FProgram));

    // Takes a second program, because FProgram already carries a signature by now. The certificate
    // comes from an untrusted PFX, so the failure shows up in verifying, after signing; the bytes
    // must still be those from before.
    const auto untouched = BuildWindowsProgram(FFolder, "Other");
    const auto before = ReadBytes(untouched);
    FSettings.TokenCertFile = FPki.UntrustedPfx();
    FSettings.Save();
    const auto failed = Answer("inkseal_sign_file", TJson::Object({{"filePath", untouched}}));
    EXPECT_EQ(failed["outcome"].AsString(), "failed");
    EXPECT_THAT(failed["reason"].AsString(), HasSubstr("verifying the signature failed"));
    EXPECT_EQ(ReadBytes(untouched), before);

    // A certificate file that is missing counts as a matter of configuration: the outcome is
    // notConfigured, not failed, and the reason names the path.
    FSettings.TokenCertFile = FFolder.Path("gone.pfx");
    FSettings.Save();
    const auto notConfigured = Answer("inkseal_sign_file", TJson::Object({{"filePath", untouched}}));
    EXPECT_EQ(notConfigured["outcome"].AsString(), "notConfigured");
    EXPECT_EQ(notConfigured["reason"].AsString(), "The certificate file was not found: " + FFolder.Path("gone.pfx"));
}

// Signing writes a working copy beside the file and then replaces it: no name of a settings file that only a person
// changes is signed, not even of one that holds a program.
TEST_F(InksealTools, NoSettingsFileIsSignedByAnyName)
{
    // The settings file receives the bytes of a real program, so that a refusal can rest only on
    // which file it is and not on content that could not be signed.
    const auto settings = SuiteSettingsFile("smartsetup.json");
    const auto folder = ExtractFileDir(settings);
    WriteBytes(settings, ReadBytes(FProgram));
    ForceDirectories(folder + "/beside");
    // Both links lead to the settings file under an .exe name: the symbolic one by its path, the
    // hard one as a second directory entry for the same file.
    std::filesystem::create_symlink(settings, FFolder.Path("link.exe"));
    std::filesystem::create_hard_link(settings, FFolder.Path("hard.exe"));
    // Makes "up/../smartsetup.json" reach the settings file: the system follows "up" to the folder
    // "beside", whose parent holds the settings. Shortening the path as mere text would give
    // smartsetup.json in the scratch folder instead, which is a different place.
    std::filesystem::create_directory_symlink(folder + "/beside", FFolder.Path("up"));
    const auto before = ReadBytes(settings);
    // Counted after the links exist, so that a working copy left behind in either folder by one of
    // the attempts below raises the sum.
    const auto files = ListDirectory(folder).size() + ListDirectory(FFolder.Path()).size();
    // The last name differs from the real one only in case. Where file names are case-sensitive it
    // names no existing file, and it must be refused all the same.
    for (const auto& name : {settings, FFolder.Path("link.exe"), FFolder.Path("hard.exe"),
                             FFolder.Path("up/../smartsetup.json"), folder + "/SmartSetup.JSON"}) {
        // The error must name the settings file by its real path, whichever alias the call used.
        EXPECT_THAT(Fail("inkseal_sign_file", TJson::Object({{"filePath", name}})).Json()["error"].AsString(),
                    HasSubstr(settings + " holds"))
            << name;
        EXPECT_EQ(ReadBytes(settings), before) << name;
        EXPECT_EQ(ListDirectory(folder).size() + ListDirectory(FFolder.Path()).size(), files) << name;
    }
}

TEST_F(InksealTools, SignFileSignsFromATokenWithItsStoredPin)
{
    // Stays alive until the end of the test, since the signing call below needs the token. The
    // settings choose the certificate by its thumbprint and bring the PIN along.
    const TSoftToken token(FFolder, FPki);
    FSettings.Provider = Inkseal::ispHardwareToken;
    FSettings.TokenSha1 = FPki.SignerThumbprint();
    FSettings.TokenPin = std::string(TSoftToken::Pin);
    FSettings.Save();
    const auto answer = Answer("inkseal_sign_file", TJson::Object({{"filePath", FProgram}}));
    EXPECT_EQ(answer["outcome"].AsString(), "signed") << answer.ToString();
    EXPECT_TRUE(Verified(FProgram));
    EXPECT_THAT(Join(Ide.MessageLines("Kelm"), "\n"), ::testing::Not(HasSubstr("12}}]34")));
}

TEST_F(InksealTools, TheStatusToolReportsWhetherThisMachineCanSign)
{
    EXPECT_EQ(Answer("mcp_server_status")["inkseal"].ToString(), R"({"available":true,"canSign":true})");
    // With no certificate file the plug-in is still loaded, so "available" stays true while
    // "canSign" turns false and a "reason" joins the answer. The two flags must not be merged.
    FSettings.TokenCertFile.clear();
    FSettings.Save();
    EXPECT_EQ(Answer("mcp_server_status")["inkseal"].ToString(),
              R"({"available":true,"canSign":false,"reason":"No certificate file is specified."})");
}

TEST_F(InksealTools, ConfigIsReadAndChangedThroughThePlugin)
{
    // These are the values of a project whose signing nobody has set up: signing is off, yet
    // Release is already listed, so that switching "enabled" on is enough for a Release build.
    const auto config = Answer("inkseal_get_config", TJson::Object({{"project", "Invoice"}}));
    EXPECT_EQ(config["enabled"].ToString(), "false");
    EXPECT_EQ(config["configurations"].ToString(), "[\"Release\"]");
    EXPECT_EQ(config["available"]["configs"].ToString(), "[\"Debug\",\"Release\"]");
    EXPECT_TRUE(config["canSign"].AsBool()) << config.ToString();

    // Passes "release" in lower case and gets "Release" back: names match regardless of case and
    // return in the project's spelling. The list keeps the order of the call, Release before
    // Debug, although "available" lists Debug first.
    const auto changed =
        Answer("inkseal_set_config", TJson::Object({{"project", "Invoice"},
                                                    {"enabled", true},
                                                    {"description", ""},
                                                    {"configurations", TJson::Array({"release", "Debug"})}}));
    EXPECT_TRUE(changed["pendingSave"].AsBool());
    EXPECT_EQ(changed["configurations"].ToString(), "[\"Release\",\"Debug\"]");
    EXPECT_EQ(Answer("inkseal_get_config", TJson::Object({{"project", "Invoice.dproj"}}))["enabled"].ToString(),
              "true");

    EXPECT_THAT(Refusal("inkseal_set_config", TJson::Object({{"project", "Invoice"}})), HasSubstr("Nothing to change"));
    EXPECT_THAT(Refusal("inkseal_set_config", TJson::Object({{"project", "Invoice"}, {"configurations", "Release"}})),
                HasSubstr("configurations must be an array of strings, not a string"));
    // Neither Base nor Nope is among the available configurations, Debug and Release. Both are
    // reported in one answer, so the caller need not find the problems one call at a time.
    const auto several =
        Fail("inkseal_set_config",
             TJson::Object({{"project", "Invoice"}, {"configurations", TJson::Array({"Base", "Nope"})}}))
            .Json();
    EXPECT_EQ(several["error"].AsString(), "Nothing was changed - 2 problems, see \"errors\".");
    EXPECT_EQ(several["errors"].Count(), 2u);
    // A text that reads "true" is no Boolean: it is refused before the plug-in is asked.
    EXPECT_THAT(Refusal("inkseal_set_config", TJson::Object({{"project", "Invoice"}, {"enabled", "false"}})),
                HasSubstr("enabled must be true or false, not a string"));
    // Still true from the successful change above: none of the refused calls in between, the one
    // with the text "false" included, has altered the setting.
    EXPECT_EQ(Answer("inkseal_get_config", TJson::Object({{"project", "Invoice"}}))["enabled"].ToString(), "true");
    EXPECT_THAT(Refusal("inkseal_get_config", TJson::Object({{"project", " "}})), HasSubstr("project is required"));
    // A relative path with either separator and a name in another case all lead to the same
    // project, which the answer gives by its full path.
    for (const auto* name : {"Invoice\\Invoice.dproj", "Invoice/Invoice.dproj", "invoice"})
        EXPECT_EQ(Answer("inkseal_get_config", TJson::Object({{"project", name}}))["project"].AsString(),
                  Example.Project())
            << name;
    // The refusal lists the projects of the open group, so that the caller can pick a right name
    // without another call.
    EXPECT_EQ(Refusal("inkseal_get_config", TJson::Object({{"project", "Nope"}})),
              "Project \"Nope\" is not in the open project group. Projects: Invoice, InvoiceTests");
}

TEST_F(InksealTools, TheDescriptionAndAddressOfTheSignedContentKeepTheirLimitsOnEveryRoute)
{
    const auto project = TJson::Object({{"project", "Invoice"}});
    // The whole answer is kept, to be compared once every refused change below has run.
    const auto before = Answer("inkseal_get_config", project);
    // Two fields break their limits in one call. Both must be reported, the description before the
    // address, because the comparison covers the order too.
    const auto refused =
        Fail("inkseal_set_config",
             TJson(project).Set("description", std::string(5000, 'd')).Set("url", "javascript:alert(1)"))
            .Json();
    EXPECT_EQ(refused["errors"],
              TJson::Array({"The description of the signed content has 5000 characters - at most 4096 are allowed.",
                            "The address of the signed content must be an http:// or https:// address, not "
                            "\"javascript:alert(1)\"."}));
    // Four ways to miss the rule: no scheme at all, a scheme without a host, another scheme, and a
    // blank inside the host.
    for (const auto* url : {"not a url", "https://", "ftp://example.com/a", "https://exa mple.com"})
        EXPECT_THAT(Refusal("inkseal_set_config", TJson(project).Set("url", url)),
                    HasSubstr("must be an http:// or https:// address"))
            << url;
    // The project file could not hold the first, and the prompt shows the description on one line.
    for (const auto* description : {"Sig\x01ned", "Two\nlines", "Tab\tbed"})
        EXPECT_EQ(Refusal("inkseal_set_config", TJson(project).Set("description", description)),
                  "Nothing was changed: The description of the signed content must not contain a control character.")
            << description;
    EXPECT_EQ(Answer("inkseal_get_config", project), before);

    // The accepted side of the limits: 4096 characters are exactly the maximum, and a scheme in
    // capitals is valid and comes back as it was written.
    const auto taken =
        Answer("inkseal_set_config",
               TJson(project).Set("description", std::string(4096, 'd')).Set("url", "HTTP://localhost:8080/product"));
    EXPECT_EQ(taken["url"], "HTTP://localhost:8080/product");
    // Signing on demand passes them to the prompt of the signed program as well.
    const auto untouched = ReadBytes(FProgram);
    // On this route a bad value comes back as the outcome "failed" with its reason, whereas the
    // settings tool refuses the call.
    const auto failed =
        Answer("inkseal_sign_file", TJson::Object({{"filePath", FProgram}, {"url", "javascript:alert(1)"}}));
    EXPECT_EQ(failed["outcome"], "failed");
    EXPECT_THAT(failed["reason"].AsString(), HasSubstr("must be an http:// or https:// address"));
    // The escape in "one\x01two" ends at the t, which is no hexadecimal digit. A letter from a to
    // f in that place would be read as part of the character code.
    EXPECT_THAT(
        Answer("inkseal_sign_file", TJson::Object({{"filePath", FProgram}, {"description", "one\x01two"}}))["reason"]
            .AsString(),
        HasSubstr("must not contain a control character"));
    EXPECT_EQ(ReadBytes(FProgram), untouched);
}

/// Pins German: it checks the Kelm tab's German beside the English that agents read.
class InksealToolsInGerman : public TProjectToolTest
{
protected:
    InksealToolsInGerman() : TProjectToolTest({.Language = Workbench::TLanguage::lgGerman}, TOpening::Group) {}
};

TEST_F(InksealToolsInGerman, ARefusalShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    // Each case holds the arguments without the project, which the loop adds, then the English
    // error for the agent and the German text awaited in the log. The empty object of the last
    // case thus becomes a call that names a project and nothing to change.
    const std::tuple<TJson, const char*, const char*> cases[] = {
        {TJson::Object({{"configurations", TJson::Array()}}),
         "Nothing was changed: \"configurations\" must not be empty - the Inkseal would load an empty list as "
         "\"Release\". To switch signing off, set enabled=false.",
         "ms) - Nichts wurde geändert: \"configurations\" darf nicht leer sein"},
        {TJson::Object({{"url", "ftp://example.com"}}),
         "Nothing was changed: The address of the signed content must be an http:// or https:// address, not "
         "\"ftp://example.com\".",
         "ms) - Nichts wurde geändert: Die Adresse des signierten Inhalts muss eine http://- oder https://-Adresse "
         "sein, nicht \"ftp://example.com\"."},
        {TJson::Object({{"configurations", TJson::Array({"Nightly"})}}),
         "Nothing was changed: The project has no buildable configuration \"Nightly\" (buildable: Debug, Release).",
         "ms) - Nichts wurde geändert: Das Projekt hat keine erzeugbare Konfiguration \"Nightly\" (erzeugbar: Debug, "
         "Release)."},
        {TJson::Object({{"description", "Sig\x01ned"}}),
         "Nothing was changed: The description of the signed content must not contain a control character.",
         "ms) - Nichts wurde geändert: Die Beschreibung des signierten Inhalts darf kein Steuerzeichen enthalten."},
        // The tool's own, before the plug-in is asked.
        {TJson::Object(), "Nothing to change - pass at least one of enabled, description, url, configurations.",
         "ms) - Nichts zu ändern - geben Sie mindestens eines von enabled, description, url, configurations an."}};
    for (const auto& [data, english, german] : cases) {
        EXPECT_EQ(Fail("inkseal_set_config", TJson(data).Set("project", "Invoice")).Json()["error"].AsString(),
                  english);
        EXPECT_TRUE(AwaitLogLine(german)) << german;
    }
    // The settings tools' own check of the project.
    ExpectShownErrors({{"inkseal_set_config", TJson::Object({{"project", " "}, {"enabled", true}}),
                        "project is required - a project of the open project group.",
                        "ms) - project ist erforderlich - ein Projekt der offenen Projektgruppe."}});
    // Read after all the cases, so that one look covers every refusal above. "Nothing was changed"
    // opens the first four English errors and "Nothing to change" the fifth.
    const auto tab = Join(Ide.MessageLines("Kelm"), "\n");
    for (const auto* english : {"Nothing was changed", "Nothing to change", "control character"})
        EXPECT_THAT(tab, testing::Not(HasSubstr(english)));
}

TEST_F(InksealTools, AChangeThatTheProjectCannotHoldLeavesItAsItWas)
{
    const auto before = ReadBytes(Example.Project());
    const auto refused = Fail("inkseal_set_config", TJson::Object({{"project", "Invoice"},
                                                                   {"enabled", true},
                                                                   {"description", "Signed"},
                                                                   {"url", "https://" + std::string(2 << 20, 'u')}}))
                             .Json();
    EXPECT_THAT(refused["error"].AsString(), HasSubstr("did not take effect"));
    const auto config = Answer("inkseal_get_config", TJson::Object({{"project", "Invoice"}}));
    EXPECT_EQ(config["enabled"].ToString(), "false");
    EXPECT_EQ(config["description"].ToString(), "\"\"");
    // Saving everything first would carry a remainder of the change from the IDE to the disk,
    // where the comparison of the bytes finds it.
    Answer("editor_save_all", TJson::Object());
    EXPECT_EQ(ReadBytes(Example.Project()), before);
}

TEST_F(InksealTools, ACompiledReleaseIsSignedAndTheAnswerSaysSo)
{
    // Only "enabled" is set; the configurations keep their default, Release, which is the one
    // compiled next.
    Answer("inkseal_set_config", TJson::Object({{"project", "Invoice"}, {"enabled", true}}));
    const auto answer =
        Answer("project_compile",
               TJson::Object({{"project", "Invoice"}, {"platform", "Win64"}, {"configuration", "Release"}}));
    EXPECT_EQ(answer["inksealing"]["outcome"].AsString(), "signed") << answer.ToString();
    EXPECT_TRUE(answer["inksealing"]["unattended"].AsBool());
    EXPECT_TRUE(Verified(Path("Win64/Release/Invoice.exe")));
}

/// A host that loaded the code-signing plug-in, unloaded it with the package, and was started again without it: the
/// plug-in's file was taken out of its folder in between. The host frees its plug-ins only with the package.
struct TInksealRemovedAfterUse
{
    TInksealRemovedAfterUse()
    {
        // Holds both plug-ins and lives only as long as this constructor. The member Host, with
        // the MCP plug-in alone, is already built when this body runs.
        const THostInstallation both({"Kelm_McpPlugin", "Kelm_InksealPlugin"});
        const auto module = both.Path("Plugins/Kelm_InksealPlugin.so");
        {
            // The inner block ends the workbench before the module is looked up again. Without it
            // the plug-in would still be in use at the second check.
            const TTestWorkbench ide({.Package = both.Package()});
            WasLoaded = IsModuleMapped(module);
        }
        StillMapped = IsModuleMapped(module);
    }

    // Both flags start with the value that fails the test, so it passes only if the constructor
    // really saw the module mapped and then gone.
    bool WasLoaded = false;
    bool StillMapped = true;
    const THostInstallation Host{{"Kelm_McpPlugin"}};
};

// The order of the bases matters: the first one builds Host, whose package the constructor of the
// second one needs.
class InksealUnloaded : public TInksealRemovedAfterUse, public TMcpWorkbenchTest
{
protected:
    InksealUnloaded() : TMcpWorkbenchTest(TJson::Object(), {.Package = Host.Package()}) {}
};

TEST_F(InksealUnloaded, TheStatusReportsThePluginAbsentAndTheToolsSayWhy)
{
    EXPECT_TRUE(WasLoaded);
    EXPECT_FALSE(StillMapped);
    // Without the plug-in only "available" is reported; there is no "canSign", not even as false.
    EXPECT_EQ(Succeed("mcp_server_status").Json()["inkseal"].ToString(), R"({"available":false})");
    EXPECT_EQ(Fail("inkseal_sign_file", TJson::Object({{"filePath", BinPath("signtool")}})).Json()["error"].AsString(),
              "The Kelm Inkseal plugin is not loaded in this IDE - no signing service available.");
    // The group must be open here, because inkseal_get_config resolves its project before it asks
    // for the plug-in. Otherwise the call would fail on the project and not reach the message
    // under test.
    Ide.Open(Example.Group());
    EXPECT_EQ(Fail("inkseal_get_config", TJson::Object({{"project", "Invoice"}})).Json()["error"].AsString(),
              "The Kelm Inkseal plugin is not loaded in this IDE - no code signing service available.");
}

} // namespace
} // namespace Kelm::Testing
