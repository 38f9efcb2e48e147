// The SBOM settings tools through the real registry, with the SBOM plug-in behind them and the saved project checked.
#include "mcp/tests/support/ProjectFixture.h"
#include "platform/ide/Module.h"
#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/ide/Services.h"
#include "platform/os/WriteSeam.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Menus.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/project/Tool.ProjectSettings.h"
#include "tests/support/ShownText.h"

namespace Kelm::Testing {
namespace {

using ::testing::HasSubstr;

// Opens the example group with a known project default in place. Set and Refused go to
// InvoiceTests, the group's second project, unless a test names another.
class SbomTools : public TMcpWorkbenchTest
{
protected:
    SbomTools()
    {
        Sbom::TConfig config;
        auto defaults = config.ProjectDefaults();
        // A license that no project has of its own accord: where it turns up in a project, it came
        // from the defaults. It is saved before the group is opened, so it is in place for the
        // first call.
        defaults.License = "Apache-2.0";
        config.SetProjectDefaults(defaults);
        config.SaveConfig();
        Ide.Open(Example.Group());
    }

    // Expects the tool to succeed and returns its answer; Refused is the counterpart that expects
    // an error.
    TJson Set(const TJson& AData, std::string_view AProject = "InvoiceTests")
    {
        return Succeed("sbom_set_config", TJson::Object({{"project", AProject}, {"data", AData}})).Json();
    }

    TJson Refused(const TJson& AData, std::string_view AProject = "InvoiceTests")
    {
        return Fail("sbom_set_config", TJson::Object({{"project", AProject}, {"data", AData}})).Json();
    }

    // Reads the .dproj from disk with the engine's own loader, so a test can tell what was really
    // saved from what the tool answered. It reads the second project whatever project Set was
    // given.
    Sbom::TSBOMGenerationSettings Saved() const
    {
        return Sbom::LoadSBOMSettingsFromDproj(Sbom::TProjectContext(Example.SecondProject()));
    }
};

TEST_F(SbomTools, EnablingTakesTheDefaultsSwitchesTheMapFileOnAndSavesTheProject)
{
    // The name is given in lower case on purpose: projects are found regardless of case, and the
    // answer names the full path.
    const auto before = Succeed("sbom_get_config", TJson::Object({{"project", "invoicetests"}})).Json();
    EXPECT_EQ(before["project"].AsString(), Example.SecondProject());
    EXPECT_FALSE(before["enabled"].AsBool());
    EXPECT_EQ(before["mapFile"].Count(), 0u);
    EXPECT_EQ(before["available"]["configs"].ToString(), TJson::Array({"Debug", "Release"}).ToString());

    // The license is left out here, so the one expected below can only come from the project
    // defaults.
    const auto answer = Set(TJson::Object({{"enabled", true}, {"configurations", TJson::Array({"Release"})}}));
    EXPECT_TRUE(answer["saved"].AsBool());
    EXPECT_EQ(answer["license"].AsString(), "Apache-2.0");
    EXPECT_EQ(answer["configurations"].ToString(), TJson::Array({"Release"}).ToString());
    TStringArray marked;
    for (const auto& entry : answer["mapFile"].Items()) {
        EXPECT_EQ(entry["configuration"].AsString(), "Release");
        // Entries are listed for each enabled platform, but "set" marks those where the plug-in
        // wrote the option itself.
        if (entry["set"].AsBool())
            marked.push_back(entry["platform"].AsString() + "=" + entry["value"].AsString() + "@" +
                             entry["source"].AsString());
    }
    // Reads as platform=value@source. Win64 gets DCC_MapFile=1 in Release's own group Cfg_2, while
    // Linux64 needs the switch -G, which goes into the platform's group Cfg_2_Linux64.
    EXPECT_EQ(Join(marked, " "), "Linux64=-G@Cfg_2_Linux64 Win64=1@Cfg_2") << answer.ToString();

    const auto saved = Saved();
    EXPECT_TRUE(saved.Enabled);
    EXPECT_EQ(saved.License, "Apache-2.0");
    EXPECT_EQ(saved.Configurations, "Release");
    // The tool has to save the project itself; a module still marked as modified would mean that
    // the change was left for the user to save.
    EXPECT_FALSE(IdeService<IOTAModuleServices>()->FindModule(Example.SecondProject())->IsModified());
    EXPECT_TRUE(AwaitLogLine(ShownFormat("Log.SettingsChanged", "SBOM settings changed via ISBOMProjectConfig: %s",
                                         Example.SecondProject())));
}

TEST_F(SbomTools, AnswerForAProjectOpenedWithoutAGroup)
{
    // The fixture has opened the group, so it is closed first to leave Invoice as a project opened
    // on its own.
    ASSERT_TRUE(IdeService<IOTAModuleServices>()->CloseAll());
    Ide.Open(Example.Project());
    EXPECT_EQ(Succeed("sbom_get_config", TJson::Object({{"project", "Invoice"}})).Json()["project"].AsString(),
              Example.Project());
    EXPECT_TRUE(Set(TJson::Object({{"enabled", true}}), "Invoice")["saved"].AsBool());
}

TEST_F(SbomTools, RefusesAChangeWithAnyProblemWholeAndWritesNothing)
{
    // Taken before the call, so the comparison at the end proves that not a single byte was
    // written.
    const auto file = ReadBytes(Example.SecondProject());
    // Each member has one mistake. In "configurations" the two spellings of Release are accepted
    // regardless of case and "Base" alone is refused.
    const auto answer = Refused(
        TJson::Object({{"enabled", "true"},
                       {"license", nullptr},
                       {"dependencyCompleteness", "Complete"},
                       {"configurations", TJson::Array({"release", "RELEASE", "Base"})},
                       {"securityUrl", "ftp://example.org"},
                       {"externalReferences",
                        TJson::Array({TJson::Object({{"type", "Security-Contact"}, {"url", "https://x.org"}})})},
                       {"supplier", TJson::Object({{"contacts", TJson::Array({TJson::Object({{"email", "a@b.c"}})})}})},
                       {"mapFile", TJson::Array()}}));
    // The order is part of the check. Findings follow the order of the members, except the one on
    // securityUrl: it was given fifth but comes last, after the unknown member.
    const TStringArray expected = {
        "\"enabled\" must be true or false.",
        "\"license\" must be text (\"\" clears it).",
        "\"dependencyCompleteness\" must be one of: unknown, incomplete, complete.",
        "\"Base\" is the common base of all configurations and is not built on its own (buildable: Debug, Release).",
        "\"externalReferences\": type \"Security-Contact\" has its own members - use securityEmail and securityUrl "
        "(security-contact) or securityTxt (rfc-9116).",
        "\"supplier.contacts\": every contact needs a name.",
        "Unknown member \"mapFile\" - allowed: enabled, includeEvidence, bsiProfile, referenceModuleSboms, autoOpen, "
        "nameFromFileInfo, versionFromFileInfo, copyrightFromFileInfo, companyFromFileInfo, configurations, "
        "dependencyCompleteness, outputDir, projectName, projectVersion, copyright, companyName, description, "
        "namespace, publisher, license, ecosystem, securityEmail, securityUrl, securityTxt, supplier, manufacturer, "
        "externalReferences, externalPackages.",
        "The web address of the security contact must start with https:// or http://.",
    };
    EXPECT_EQ(answer["errors"].ToString(), TJson::ArrayOf(expected).ToString());
    EXPECT_EQ(answer["error"].AsString(), "Nothing was changed - 8 problems, see \"errors\".");
    EXPECT_EQ(ReadBytes(Example.SecondProject()), file);

    // With a single finding "error" carries the finding itself, where several are summed up as a
    // number that points to "errors".
    const auto empty = Refused(TJson::Object());
    EXPECT_THAT(empty["error"].AsString(), HasSubstr("Nothing was changed: Nothing to change - give at least one of: "
                                                     "enabled, includeEvidence,"));
    EXPECT_EQ(empty["errors"].Count(), 1u);
    EXPECT_THAT(Refused(TJson::Object({{"enabled", true}}), "Nowhere")["error"].AsString(),
                HasSubstr("Project \"Nowhere\" is not in the open project group. Projects: Invoice, InvoiceTests"));
    // A blank project and blank data are refused by the tool before the plug-in is asked, hence
    // the shorter texts without "Nothing was changed".
    EXPECT_EQ(Fail("sbom_set_config", TJson::Object({{"project", " "}, {"data", "{}"}})).Json()["error"].AsString(),
              "project is required - a project of the open project group.");
    EXPECT_EQ(
        Fail("sbom_set_config", TJson::Object({{"project", "Invoice"}, {"data", "  "}})).Json()["error"].AsString(),
        "data is required - a JSON object with the members to change.");
}

/// Pins German: it checks the Kelm tab's German beside the English that agents read.
class SbomToolsInGerman : public TMcpWorkbenchTest
{
protected:
    // Sets no project defaults, because every call in this fixture is refused and none gets as far
    // as filling empty fields.
    SbomToolsInGerman() : TMcpWorkbenchTest(TJson::Object(), {.Language = Workbench::TLanguage::lgGerman})
    {
        Ide.Open(Example.Group());
    }
};

TEST_F(SbomToolsInGerman, ARefusalShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    // Each case holds the data, the English error for the agent and the German text for the tab.
    // The German starts with "ms) - ", so it matches only where the message directly follows that
    // part of the log line.
    const std::tuple<TJson, const char*, const char*> cases[] = {
        {TJson::Object({{"license", 1}}), "Nothing was changed: \"license\" must be text (\"\" clears it).",
         "ms) - Nichts wurde geändert: \"license\" muss ein Text sein (\"\" leert es)."},
        {TJson::Object({{"externalPackages", TJson::Array({"a;b"})}}),
         "Nothing was changed: \"externalPackages\": \"a;b\" contains a semicolon - the settings store the list with "
         "\";\" as separator.",
         "ms) - Nichts wurde geändert: \"externalPackages\": \"a;b\" enthält ein Semikolon"},
        {TJson::Object({{"securityEmail", "nobody"}}),
         "Nothing was changed: The e-mail address of the security contact is not valid (expected name@domain).",
         "ms) - Nichts wurde geändert: Die E-Mail-Adresse des Sicherheitskontakts ist ungültig (erwartet: name@domain)."},
        {TJson::Object({{"securityTxt", "http://example.com/.well-known/security.txt"}}),
         "Nothing was changed: The URL of the security.txt must start with https:// (RFC 9116).",
         "ms) - Nichts wurde geändert: Die URL der security.txt muss mit https:// beginnen (RFC 9116)."},
        {TJson::Object({{"enabled", "yes"}, {"configurations", TJson::Array({"Nightly"})}}),
         "Nothing was changed - 2 problems, see \"errors\".",
         "ms) - Nichts wurde geändert - 2 Probleme, siehe \"errors\"."}};
    for (const auto& [data, english, german] : cases) {
        // One call yields both texts: the answer is checked for English, and the log of the same
        // call is awaited in German.
        const auto answer =
            Fail("sbom_set_config", TJson::Object({{"project", "InvoiceTests"}, {"data", data}})).Json();
        EXPECT_EQ(answer["error"].AsString(), english);
        EXPECT_TRUE(AwaitLogLine(german)) << german;
    }
    // A project that the group does not hold, as every settings change of a plug-in names it.
    EXPECT_EQ(Fail("sbom_get_config", TJson::Object({{"project", "Nowhere"}})).Json()["error"].AsString(),
              "Project \"Nowhere\" is not in the open project group. Projects: Invoice, InvoiceTests");
    EXPECT_TRUE(AwaitLogLine("ms) - Das Projekt \"Nowhere\" gehört nicht zur offenen Projektgruppe. Projekte: Invoice, "
                             "InvoiceTests"));
    // Comes after the German lines have been awaited. Asked earlier, it could pass merely because
    // nothing had been logged yet.
    EXPECT_THAT(Join(Ide.MessageLines("Kelm"), "\n"), testing::Not(HasSubstr("Nothing was changed")));
    // The tools' own checks, before the plug-in is asked.
    ExpectShownErrors({{"sbom_set_config", TJson::Object({{"project", " "}, {"data", "{}"}}),
                        "project is required - a project of the open project group.",
                        "ms) - project ist erforderlich - ein Projekt der offenen Projektgruppe."},
                       {"sbom_set_config", TJson::Object({{"project", "Invoice"}, {"data", "  "}}),
                        "data is required - a JSON object with the members to change.",
                        "ms) - data ist erforderlich - ein JSON-Objekt mit den zu ändernden Elementen."}});
}

TEST_F(SbomTools, NamesAListOfTheWrongShapeAndEachWrongElementInTheOrderGiven)
{
    // Covers a text in place of a list, and lists with wrong elements among good ones. The contact
    // {"name": "X"} is valid without an e-mail address, so "manufacturer" yields one finding, for
    // the 3.
    const auto answer = Refused(TJson::Object(
        {{"configurations", "Release"},
         {"externalPackages", TJson::Array({"A", 5, "B;C", true})},
         {"manufacturer", TJson::Object({{"contacts", TJson::Array({3, TJson::Object({{"name", "X"}})})}})},
         {"externalReferences", "https://x.org"}}));
    // "externalPackages" yields three findings in the order of its elements: the 5, then "B;C",
    // then true. The same message appears twice because each wrong element is reported on its own.
    const TStringArray expected = {
        "\"configurations\" must be a list of configuration names (an empty list means every configuration).",
        "\"externalPackages\" must contain texts only.",
        "\"externalPackages\": \"B;C\" contains a semicolon - the settings store the list with \";\" as separator.",
        "\"externalPackages\" must contain texts only.",
        "\"manufacturer.contacts\" must contain {\"name\", \"email\"} objects only.",
        "\"externalReferences\" must be a list of {\"type\", \"url\"} objects.",
    };
    EXPECT_EQ(answer["errors"].ToString(), TJson::ArrayOf(expected).ToString());
}

TEST_F(SbomTools, StoresTextsAndListsInTheFormTheEngineReads)
{
    // Every value here is accepted but needs tidying: surrounding blanks, a "MAILTO:" in capitals,
    // a configuration named twice and a semicolon in a URL.
    const auto answer = Set(TJson::Object(
        {{"securityEmail", " MAILTO:security@example.org "},
         {"dependencyCompleteness", " complete "},
         {"configurations", TJson::Array({"release", "RELEASE"})},
         {"externalReferences", TJson::Array({TJson::Object({{"type", "website"}, {"url", "https://x.org/a;b"}})})},
         {"supplier", TJson::Object({{"name", "Quill"}, {"urls", TJson::Array({"https://quill.example"})}})}}));
    EXPECT_EQ(answer["securityEmail"].AsString(), "security@example.org");
    EXPECT_EQ(answer["dependencyCompleteness"].AsString(), "complete");
    // "release" and "RELEASE" both mean the project's Release, which is stored once and in the
    // project's own spelling.
    EXPECT_EQ(answer["configurations"].ToString(), TJson::Array({"Release"}).ToString());
    // The semicolon is stored as %3B, because a bare one would split the entry when the list is
    // read back.
    EXPECT_EQ(answer["externalReferences"][0]["url"].AsString(), "https://x.org/a%3Bb");
    const auto saved = Saved();
    EXPECT_EQ(saved.ExternalRefs, "website=https://x.org/a%3Bb");
    EXPECT_EQ(saved.SupplierName, "Quill");

    // Gives one member of "supplier" and leaves out the name: the empty list clears the web
    // addresses, and the name has to stay.
    Set(TJson::Object({{"supplier", TJson::Object({{"urls", TJson::Array()}})}}));
    EXPECT_EQ(Saved().SupplierName, "Quill");
    EXPECT_EQ(Saved().SupplierURLs, "");
}

TEST_F(SbomTools, TheProjectSettingsDialogChangesWhatGetConfigAnswersAndRefusesChangesWhileItIsOpen)
{
    // The dialog opened from the menu edits the active project, so the test asks for that one
    // instead of assuming which it is.
    const auto project = IdeService<IOTAModuleServices>()->GetActiveProject()->GetFileName();
    // Has to stand before the menu item is clicked: the dialog is modal, so Click returns only
    // after this handler has closed it.
    const TModalAnswer dialog([&](TForm& ADialog) {
        const auto refused = Fail("sbom_set_config",
                                  TJson::Object({{"project", project}, {"data", TJson::Object({{"license", "MIT"}})}}));
        EXPECT_THAT(refused.Json()["error"].AsString(), HasSubstr("A modal IDE dialog is open"));
        // Sets another license than the refused call did. The BSD-3-Clause read at the end
        // therefore shows both that the dialog's value was stored and that MIT was not.
        Named<TComboBox>(NamedComponent(ADialog, "MetadataFrame"), "cmbLicense").SetText("BSD-3-Clause");
        Named<TButton>(ADialog, "btnOK").Click();
    });
    auto* item = FindMenuItemNamed(IdeService<INTAServices>()->GetMainMenu()->Items(), "ProjectSettings");
    ASSERT_TRUE(item);
    item->Click();
    const auto answer = Succeed("sbom_get_config", TJson::Object({{"project", project}})).Json();
    EXPECT_EQ(answer["license"].AsString(), "BSD-3-Clause");
}

TEST_F(SbomTools, SettingsTheProjectCannotHoldAreNotWrittenAtAll)
{
    // Gives the project a license to keep, so that a partly written change would show.
    Set(TJson::Object({{"enabled", true}, {"license", "MIT"}}));
    const auto before = ReadBytes(Example.SecondProject());
    auto references = TJson::Array();
    for (int i = 0; i < 100'000; ++i)
        references.Append(TJson::Object({{"type", "website"}, {"url", fmt::format("https://example.org/{}", i)}}));
    // The new license would be valid by itself. It is sent along to show that one value the
    // project cannot hold keeps the others out too.
    const auto refused = Refused(TJson::Object({{"license", "GPL-3.0-only"}, {"externalReferences", references}}));
    // The IDE's refusal reaches the agent in English, in a German IDE too.
    EXPECT_THAT(refused["error"].AsString(),
                HasSubstr("The value of SBOM_ExternalRefs is too long for a project option"));
    // Saves whatever the IDE still holds in memory. Without this step a leftover change would stay
    // out of the file, and the comparison of the bytes would miss it.
    Succeed("editor_save_all", TJson::Object());
    EXPECT_EQ(ReadBytes(Example.SecondProject()), before);
    EXPECT_EQ(Succeed("sbom_get_config", TJson::Object({{"project", "InvoiceTests"}})).Json()["license"].AsString(),
              "MIT");
}

// A project that never defined its base: the refused change must not leave the definition it wrote on the way.
TEST_F(SbomTools, ARefusedChangeLeavesAProjectWithoutABaseDefinitionAsItWas)
{
    // Builds the project from the text of InvoiceTests by cutting out what defines its base and
    // giving it a new name and GUID.
    auto text = Example.Read("InvoiceTests/InvoiceTests.dproj");
    // Erases from the first AFrom up to and including the next ATo: in "abXcdYe", cutting from "X"
    // to "Y" leaves "abe". If AFrom is not found, erase throws std::out_of_range, so a changed
    // example file fails the test loudly.
    const auto cut = [&](std::string_view AFrom, std::string_view ATo) {
        const auto from = text.find(AFrom);
        text.erase(from, text.find(ATo, from) + ATo.size() - from);
    };
    cut("        <Base>True</Base>", "\n");
    cut(R"(    <PropertyGroup Condition="'$(Config)'=='Base' or '$(Base)'!=''">)", "</PropertyGroup>\r\n");
    cut(R"(    <PropertyGroup Condition="'$(Base)'!=''">)", "</PropertyGroup>\r\n");
    // Changes the start of the GUID, so that the new project does not share one with InvoiceTests,
    // which is open in the same group.
    text.replace(text.find("{C4E8"), 5, "{D4E8");
    // 12 is the length of "InvoiceTests". The search starts over after each replacement and comes
    // to an end because "Bare" does not contain the name it replaces.
    for (auto at = text.find("InvoiceTests"); at != std::string::npos; at = text.find("InvoiceTests"))
        text.replace(at, 12, "Bare");
    const auto file = Example.Write("Bare/Bare.dproj", text);
    Example.Write("Bare/Bare.dpr", "program Bare;\r\nbegin\r\nend.\r\n");
    // Opened without newGroup, so it joins the open group, where the tool can then find it by the
    // name "Bare".
    Succeed("project_open", TJson::Object({{"path", file}}));
    // Saves once before the bytes are taken, so that anything the IDE itself rewrites in the new
    // file is not mistaken for a trace of the refused change.
    Succeed("editor_save_all", TJson::Object());
    const auto before = ReadBytes(file);
    auto references = TJson::Array();
    for (int i = 0; i < 100'000; ++i)
        references.Append(TJson::Object({{"type", "website"}, {"url", fmt::format("https://example.org/{}", i)}}));
    // "enabled" makes the plug-in start on its changes, and the oversized list makes the same call
    // fail.
    Refused(TJson::Object({{"enabled", true}, {"externalReferences", references}}), "Bare");
    Succeed("editor_save_all", TJson::Object());
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(SbomTools, ASaveThatFailsTakesTheSettingsAndTheMapOptionBack)
{
    Set(TJson::Object({{"license", "MIT"}}));
    const auto before = ReadBytes(Example.SecondProject());
    {
        // Fails a single step, the rename onto the project file, as a full disk would. Returning 0
        // lets the other writes through. The block ends the hook's life, so that the save below
        // can succeed.
        const TScopedWriteHook diskFull([&](TWriteStep AStep, const std::string& APath) {
            return AStep == TWriteStep::wsRename && APath == Example.SecondProject() ? ENOSPC : 0;
        });
        // "enabled" would also set the MAP file option, so there are two kinds of change to take
        // back: the settings and the build option.
        const auto refused = Refused(TJson::Object({{"enabled", true}, {"license", "Apache-2.0"}}));
        EXPECT_THAT(
            refused["error"].AsString(),
            HasSubstr("Saving the project file failed, so the settings were not changed: " + Example.SecondProject()));
    }
    // With the hook gone this save would write any change that was left in memory, which the
    // comparison of the bytes would then show.
    Succeed("editor_save_all", TJson::Object());
    EXPECT_EQ(ReadBytes(Example.SecondProject()), before);
    // Asks the tool as well as the file: the settings that the IDE now answers with must be the
    // old ones too.
    const auto now = Succeed("sbom_get_config", TJson::Object({{"project", "InvoiceTests"}})).Json();
    EXPECT_FALSE(now["enabled"].AsBool());
    EXPECT_EQ(now["license"].AsString(), "MIT");
}

// Debug's Linux64 node holds the switches that it would inherit anyway, which the IDE keeps as read but drops when it
// is set to them: a taken-back MAP option there cannot be given back as it was, and the answer says so.
TEST_F(SbomTools, ATakenBackMapOptionThatTheIdeCannotGiveBackIsNamed)
{
    const auto project = Supports<IOTAProject>(IdeService<IOTAModuleServices>()->FindModule(Example.SecondProject()));
    const auto configurations = Supports<IOTAProjectOptionsConfigurations>(project->GetProjectOptions());
    // Stays empty if no configuration is called Debug; the ASSERT below then ends the test before
    // the reference is used.
    TRef<IOTABuildConfiguration> debug;
    for (int index = 0; index < configurations->GetConfigurationCount(); ++index)
        if (configurations->GetConfiguration(index)->GetName() == "Debug")
            debug = configurations->GetConfiguration(index);
    ASSERT_TRUE(debug);
    // The platform's node is set before its parent. The other way round, -O2 would already be
    // inherited when the node is set to it, and the IDE would drop the value that this test needs.
    debug->GetPlatformConfiguration("Linux64")->SetValue("DCC_AdditionalSwitches", "-O2");
    debug->SetValue("DCC_AdditionalSwitches", "-O2");
    Succeed("editor_save_all", TJson::Object());

    // Lives to the end of the test, because no save has to succeed after the refused call.
    const TScopedWriteHook diskFull([&](TWriteStep AStep, const std::string& APath) {
        return AStep == TWriteStep::wsRename && APath == Example.SecondProject() ? ENOSPC : 0;
    });
    // No configurations are named, which means all of them, so Debug's Linux64 node gets its
    // switch changed before the save fails.
    const auto refused = Refused(TJson::Object({{"enabled", true}}))["error"].AsString();
    EXPECT_THAT(refused, HasSubstr("Saving the project file failed, so the settings were not changed"));
    EXPECT_THAT(refused, HasSubstr("The MAP option was not restored as it was: Debug (Cfg_1_Linux64) held "
                                   "DCC_AdditionalSwitches=-O2 of its own, which the IDE does not keep beside the "
                                   "same inherited value; it now inherits -O2."));
    // The first and the last " held " are at the same place, so the text names exactly one node.
    // The check before it has shown that there is one.
    EXPECT_EQ(refused.find(" held "), refused.rfind(" held ")) << "only the node that lost its value is named";
}

} // namespace
} // namespace Kelm::Testing
