/*
 * Drives the tools that change a Delphi project's configurations, platforms and options, and the
 * tools that open, activate and remove projects in a group, and compares their JSON answers and
 * error texts with fixed expectations. Two aliases of one fixture sort these tests into two
 * suites, and a derived fixture runs the IDE in German for the last one. Within a test the calls
 * build on each other, since the project and the group keep what earlier calls did. Some tests
 * therefore also look at the module services or the files on disk, to see whether the answer tells
 * the truth.
 */
#include "mcp/tools/project/tests/ProjectToolTest.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/TimeLimits.h"
#include "workbench/core/Texts.h"

namespace Kelm::Testing {
namespace {

using namespace testing;

using ConfigTools = TInvoiceToolTest;
using WorkspaceTools = TInvoiceToolTest;

// The steps form a chain: Setup is added, Win32 enabled, both made active, and Debug removed. The
// group is then opened anew, so the final answers show what came through the reopening and not
// just what the earlier calls claimed.
TEST_F(ConfigTools, ConfigurationsAndPlatformsAreChangedAndSurviveReopening)
{
    // Blanks around the name are cut and "release" finds Release whatever its case; the answer
    // carries the stored spelling of the parent.
    EXPECT_EQ(Call("project_add_config", R"({"name":" Setup ","parent":"release"})")["added"].ToString(),
              R"({"name":"Setup","key":"Cfg_3","parent":"Release","platforms":["Linux64","Win64"]})");
    // The lists are split at semicolons, the empty entry between two of them is dropped, and names
    // match without regard to case. From Linux64 and Win64, adding Win32 and taking Win64 away
    // leaves Linux64 and Win32. Linux64 was enabled before, so "enabled" names Win32 alone.
    EXPECT_EQ(Call("project_set_platforms", R"({"enable":" win32 ;;Linux64","disable":"WIN64"})").ToString(),
              R"({"project":"Invoice.dproj","platforms":["Linux64","Win32"],"changed":true,)"
              R"("enabled":["Win32"],"disabled":["Win64"],"written":[)" +
                  TJson(Example.Project()).ToString() + "]}");
    // Win64 went in the previous call. Asking for it again is no error, but nothing is changed and
    // no file is written.
    const auto unchanged = Call("project_set_platforms", R"({"disable":"Win64"})");
    EXPECT_EQ(unchanged["changed"], false);
    EXPECT_EQ(unchanged["written"], TJson::Array({}));
    // Win32 can be made active because it was enabled above; a disabled platform is refused. The
    // second call names the configuration that is active by now, hence "changed" is false.
    EXPECT_EQ(Call("project_set_config", R"({"config":"setup","platform":"win32"})")["changed"], true);
    EXPECT_EQ(Call("project_set_config", R"({"config":"Setup"})")["changed"], false);
    // Debug can go at this point because Setup is active and nothing inherits from Debug.
    EXPECT_EQ(Call("project_remove_config", R"({"name":"debug"})")["removed"], "Debug");

    Succeed("project_open", TJson::Object({{"path", Example.Group()}, {"newGroup", true}}));
    // The child count covers direct heirs: Base counts Release but not Setup, which counts for
    // Release.
    EXPECT_EQ(Call("project_get_config").ToString(),
              R"({"project":"Invoice.dproj","activeConfiguration":"Setup","activePlatform":"Win32",)"
              R"("platforms":["Linux64","Win32"],"configurations":[)"
              R"({"name":"Base","active":false,"parent":null,"childCount":1},)"
              R"({"name":"Release","active":false,"parent":"Base","childCount":1},)"
              R"({"name":"Setup","active":true,"parent":"Release","childCount":0}]})");
    // Supported is wider than enabled: three platforms here, while the project has just two of
    // them switched on.
    const auto platforms = Call("ide_list_platforms");
    EXPECT_EQ(platforms["currentPlatform"], "Win32");
    EXPECT_EQ(platforms["supportedPlatforms"].Count(), 3u);
}

// Takes a snapshot of the configurations, runs through the refusals and compares the whole answer
// again at the end, so a tool that refuses after doing half of its work is caught.
TEST_F(ConfigTools, ARefusedChangeChangesNothing)
{
    // Setup gives Release an heir, which the last refusal needs, and it appears in the list of
    // available names.
    Call("project_add_config", R"({"name":"Setup","parent":"Release"})");
    const auto before = Call("project_get_config");
    // Several cases pair a valid part with an invalid one: Release is a good configuration but
    // Win32 is disabled, and Win32 could be enabled but Amiga is unknown. The valid part must not
    // be applied on its own. Debug is still the active configuration, so its removal is refused.
    ExpectRefusals({
        {"project_get_config", R"({"project":" "})", "\"project\" is required."},
        {"project_set_config", "{}", R"(pass "config", "platform" or both.)"},
        {"project_set_config", R"({"config":"Beta"})", "in Invoice.dproj. Available: Base, Debug, Release, Setup"},
        {"project_set_config", R"({"config":"Release","platform":"Win32"})", "is disabled in project"},
        {"project_set_platforms", R"({"enable":"Win32;Amiga"})", "cannot target platform \"Amiga\""},
        {"project_set_platforms", R"({"enable":"Win32","disable":"linux64"})", "\"Linux64\" is the active platform"},
        {"project_add_config", R"({"name":"a\tb","parent":"Base"})", "name must not contain a control character."},
        {"project_add_config", R"({"name":"a'b","parent":"Base"})", "would break the .dproj"},
        {"project_add_config", R"({"name":"DEBUG","parent":"Base"})", "already has a configuration"},
        {"project_add_config", R"({"name":"New","parent":"Beta"})", "to inherit from"},
        {"project_add_config", R"({"name":"New","parent":""})", "\"parent\" is required"},
        {"project_remove_config", R"({"name":"base"})", "is the root"},
        {"project_remove_config", R"({"name":"Debug"})", "is the active configuration"},
        {"project_remove_config", R"({"name":"Release"})", "inherit from \"Release\" (Setup)"},
    });
    EXPECT_EQ(Call("project_get_config"), before);
}

TEST_F(ConfigTools, AFailedSaveIsAnErrorAlthoughTheChangeHolds)
{
    DeleteFile(Example.Project());
    // The path of the project file becomes a folder with an entry in it. A file can't be put in
    // its place, so the save fails without relying on access rights.
    WriteBytes(Example.Project() + "/in the way", "");
    // The answer is marked as an error yet still carries JSON, from which an agent learns that
    // Release is active in the IDE and that the disk lacks it.
    const auto config = Fail("project_set_config", ForInvoice(R"({"config":"Release"})")).Json();
    EXPECT_EQ(config["activeConfiguration"], "Release");
    EXPECT_EQ(config["saved"], false);
    // RELEASE in the effective value fits the configuration made active by the first call: the
    // second call works on the state in memory that the failed save left.
    const auto option = Fail("project_set_options", ForInvoice(R"({"option":"defines","value":"X"})")).Json();
    EXPECT_EQ(option["effective"]["value"], "RELEASE;X");
    EXPECT_EQ(option["saved"], false);
}

// The order matters: the example group is replaced by a lone project, which then gains a second
// one and with it a group again. The failing calls at the end must leave that state alone.
TEST_F(WorkspaceTools, ProjectsAreOpenedActivatedAndDescribed)
{
    const auto open = [](const std::string& APath, bool ANewGroup) {
        return TJson::Object({{"path", APath}, {"newGroup", ANewGroup}});
    };
    EXPECT_EQ(Call("project_get_info").ToString(),
              R"({"name":"Invoice.dproj","fileName":")" + Example.Project() +
                  R"(","guid":"{7B1D5E42-0C93-4A6F-8D27-5F3A9C41E6B0}","moduleCount":2,"platform":"Linux64",)"
                  R"("configuration":"Debug"})");
    EXPECT_EQ(Fail("project_set_active", R"({"project":"x"})").Text,
              "Error: project not found: x. Available: Invoice.dproj, InvoiceTests.dproj");

    // A bare file name in another case is enough, and the answer gives its real spelling. The new
    // opening leaves a project without a group, on which the next two checks rely.
    EXPECT_EQ(Succeed("project_open", open("invoice.dpr", true)).Text,
              "Opened project: Invoice.dpr (new project group)");
    EXPECT_THAT(Succeed("project_set_active", ForInvoice({})).Text, EndsWith("(no project group)"));
    EXPECT_THAT(Fail("project_remove_from_group", ForInvoice({})).Text, HasSubstr("no project group is open"));
    // The second pass opens a project that is already in the group and must get the same answer,
    // not an error.
    for (int i = 0; i < 2; ++i)
        EXPECT_THAT(Succeed("project_open", open(Example.SecondProject(), false)).Text,
                    EndsWith("(added to current group)"));
    // The exact comparison also proves that the "(no project group)" suffix is gone.
    EXPECT_EQ(Succeed("project_set_active", ForInvoice({})).Text, "Active project set to: Invoice.dproj");
    EXPECT_EQ(Ide.Workspace().ActiveProject()->GetFileName(), Example.Project());

    EXPECT_THAT(Fail("project_open", open("none.dproj", false)).Text,
                StartsWith("Error: File not found: " + Example.Path()));
    // Here the file exists but is no readable project, which gives another message than a missing
    // file.
    EXPECT_THAT(Fail("project_open", open(Example.Write("Bad.dproj", "<"), false)).Text, HasSubstr("returned False"));
    Ide.OpenEditor(Example.Write("README.md", "# Notes\r\n"));
    EXPECT_THAT(Fail("project_open", open(Example.Path("README.md"), false)).Text, HasSubstr("returned False"));
    // Opening a new group would close the edited unit and lose the change, so the call is refused
    // and the unit's module has to be there afterwards.
    Ide.OpenEditor(Example.Unit()).Buffer().Apply({{0, 0, " "}});
    EXPECT_THAT(Fail("project_open", open(Example.Group(), true)).Text, HasSubstr("Nothing was closed."));
    EXPECT_TRUE(IdeService<IOTAModuleServices>()->FindModule(Example.Unit()));
}

TEST_F(WorkspaceTools, ARemovedProjectHandsOverToItsNeighbourWhichThenStays)
{
    const auto group = ReadBytes(Example.Group());
    // An unsaved edit of the program source would make the IDE ask during the removal, so the tool
    // refuses until everything is saved.
    auto& source = Ide.OpenEditor(Example.Program());
    source.Buffer().Apply({{0, 0, " "}});
    ExpectRefusals({{"project_remove_from_group", "{}", "Invoice.dpr) - removing it would make the IDE ask"}});
    Ide.Execute("FileSaveAllCommand");

    // Without arguments the active project is meant, which is Invoice. The hint is taken out so
    // that the remaining fields can be compared as one object.
    auto answer = Call("project_remove_from_group");
    answer.Remove("hint");
    EXPECT_EQ(answer, TJson::Object({{"removed", Example.Project()},
                                     {"projectGroup", Example.Group()},
                                     {"remainingProjects", TJson::Array({"InvoiceTests.dproj"})},
                                     {"activeProject", "InvoiceTests.dproj"},
                                     {"activeProjectChanged", true},
                                     {"closed", true},
                                     {"pendingSave", true}}));
    // The group has changed in memory alone, as "pendingSave" says; its file keeps the old bytes.
    EXPECT_EQ(ReadBytes(Example.Group()), group);
    ExpectRefusals(
        {{"project_remove_from_group", R"({"project":"InvoiceTests"})", "is the only project in the group"}});
}

TEST_F(WorkspaceTools, ARemovalThatGetsNoTurnInTimeSaysSoAndGoesOnLater)
{
    // The 200 ms set here come back as "0.2 s" in the message below.
    const TScopedTimeLimit soon(TimeLimits::Mcp::GroupRemoval, std::chrono::milliseconds(200));
    auto call = Client.StartTool("project_remove_from_group", R"({"project":"InvoiceTests"})");
    EXPECT_THAT(AnswerWhileTheIdeIsBusy(call).Text,
                HasSubstr("project_remove_from_group (InvoiceTests) did not finish within 0.2 s"));
    // The limit ends the waiting, not the work: the removal is carried out once the IDE gets to
    // it, and the project's module is gone.
    EXPECT_TRUE(AwaitLateResult("project_remove_from_group", ""));
    EXPECT_FALSE(IdeService<IOTAModuleServices>()->FindModule(Example.SecondProject()));
}

TEST_F(WorkspaceTools, ARemovalThatRaisesAQuestionReturnsItAndGoesOnOnceItIsAnswered)
{
    // The project's own module is marked as modified, which raises the IDE's question instead of
    // the refusal that an edited source gets.
    IdeService<IOTAModuleServices>()->FindModule(Example.SecondProject())->MarkModified();
    RunAgent(Port, [](TMcpClient& AAgent) {
        const auto answer = AAgent.CallTool("project_remove_from_group", R"({"project":"InvoiceTests"})").Json();
        EXPECT_EQ(answer["dialogOpen"], true);
        // The caption of the button follows the language of the IDE, so it is picked the same way
        // here.
        const auto cancel = Workbench::Tr("Cancel", "Abbrechen");
        EXPECT_THAT(answer["dialog"]["buttons"].Items(), testing::Contains(TJson(cancel)));
        EXPECT_FALSE(AAgent.CallTool("ide_click_dialog", TJson::Object({{"button", cancel}})).IsError);
    });
    // Cancel stops the closing but not the removal from the group. The call had been answered by
    // then, so the outcome is looked up in the log.
    EXPECT_TRUE(
        AwaitLogLine(R"("activeProjectChanged":false,"closed":false,"warning":"The project is out of the group)"));
}

/// Pins German: it checks the Kelm tab's German beside the English that agents read.
class ProjectToolsInGerman : public TProjectToolTest
{
protected:
    // The whole group is opened because the refusals below list both of its projects.
    ProjectToolsInGerman() : TProjectToolTest({.Language = Workbench::TLanguage::lgGerman}, TOpening::Group) {}
};

TEST_F(ProjectToolsInGerman, ARefusalShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    const auto none = Example.Path("none.dproj");
    const auto model = Example.Path("Invoice/InvoiceModel.pas");
    // An entry holds the tool, its arguments, and the English and German texts. Some texts stop
    // after "Available: " or "NOTE: ", leaving the rest of the message open. The model unit is
    // already in the project, which makes adding it fail.
    ExpectShownErrors({
        {"project_clean", TJson::Object({{"project", "Other"}}), "Error: project not found: Other",
         "Fehler: Projekt nicht gefunden: Other"},
        {"project_set_active", TJson::Object({{"project", "x"}}),
         "Error: project not found: x. Available: Invoice.dproj, InvoiceTests.dproj",
         "Fehler: Projekt nicht gefunden: x. Vorhanden: Invoice.dproj, InvoiceTests.dproj"},
        {"project_clean", TJson::Object({{"project", " "}}), "Error: project parameter is required",
         "Fehler: Der Parameter project ist erforderlich (Name oder Pfad)"},
        {"project_get_options", TJson::Object({{"project", " "}}), "Error: \"project\" is required",
         "Fehler: \"project\" ist erforderlich (Name oder Pfad) - das aktive Projekt wird bewusst nicht ersatzweise "
         "genommen."},
        {"project_open", TJson::Object({{"path", none}}), "Error: File not found: " + none,
         "Fehler: Datei nicht gefunden: " + none},
        {"project_get_options", TJson::Object({{"project", "Invoice"}, {"config", "Nightly"}}),
         "Error: no configuration named \"Nightly\". Available: Base, Debug, Release.",
         "Fehler: Keine Konfiguration namens \"Nightly\". Vorhanden: Base, Debug, Release."},
        {"project_compile", TJson::Object({{"project", "Invoice"}, {"configuration", "Relase"}}),
         "Error: no configuration named \"Relase\" in Invoice.dproj. Available: Base, Debug, Release - nothing was "
         "built.",
         "Fehler: Keine Konfiguration namens \"Relase\" in Invoice.dproj. Vorhanden: Base, Debug, Release - nichts "
         "wurde erzeugt."},
        {"project_set_options", TJson::Object({{"project", "Invoice"}, {"option", "DCC_Define"}}),
         "Error: unknown option \"DCC_Define\". Available: ", "Fehler: Unbekannte Option \"DCC_Define\". Vorhanden: "},
        {"project_add_config", TJson::Object({{"project", "Invoice"}, {"name", "a;b"}, {"parent", "Release"}}),
         "Error: the configuration name \"a;b\" contains a character that would break the .dproj",
         "Fehler: Der Konfigurationsname \"a;b\" enthält ein Zeichen, das die .dproj zerstören würde"},
        {"project_remove_file", TJson::Object({{"project", "Invoice"}, {"path", "/x/none.pas"}}),
         "Error: File not in project: /x/none.pas | NOTE: ", "Fehler: Datei nicht im Projekt: /x/none.pas | HINWEIS: "},
        {"project_rename_file",
         TJson::Object({{"project", "Invoice"}, {"oldPath", "none.pas"}, {"newPath", "other.pas"}}),
         "Error: oldPath not found: " + Example.Path("Invoice/none.pas"),
         "Fehler: oldPath nicht gefunden: " + Example.Path("Invoice/none.pas")},
        {"project_create", TJson::Object({{"kind", "widget"}, {"name", "x"}}),
         "Error: kind must be one of: ", "Fehler: kind muss einer dieser Werte sein: "},
        {"pkg_manage", TJson::Object({{"action", "explode"}, {"package", "Kelm_IdeHost"}}),
         "Error: unknown action \"explode\" (use install | uninstall | load | unload)",
         "Fehler: Unbekannte Aktion \"explode\" (verwenden Sie install | uninstall | load | unload)"},
        {"project_add_file", TJson::Object({{"project", "Invoice"}, {"path", model}}),
         "Error: The project already contains " + model + ".", "Fehler: Das Projekt enthält " + model + " bereits."},
        {"project_remove_file", TJson::Object({{"project", "Invoice"}, {"path", Example.Project()}}),
         "Error: " + Example.Project() + " is not a file of the project that can be removed.",
         "Fehler: " + Example.Project() + " ist keine Datei des Projekts, die sich entfernen lässt."},
    });
}

} // namespace
} // namespace Kelm::Testing
