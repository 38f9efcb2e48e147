/*
 * Calls ide_get_menu and ide_invoke_menu in a running workbench and checks both the JSON that an
 * agent receives and the effect in the IDE. An entry is named by path, name or action, and a
 * control's context menu can first have a tree entry selected, which stays selected for later
 * calls. The first fixture runs with build commands refused, the second with build and session
 * commands switched on, where a call must still name the class. Where a command is posted
 * directly, the test pumps until its job has finished and then reads whether it started and which
 * error it kept.
 */
#include "mcp/tests/support/McpWorkbench.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.MenuCall.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.MenuInvoke.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowWordings.h"
#include "platform/os/DataProtection.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/ui/Form.h"
#include "tests/support/TestSupport.h"
#include "workbench/core/Texts.h"
#include "workbench/messages/MessageList.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using testing::HasSubstr;

/// Captions follow the workbench's language, as agents read them from ide_get_menu.
struct MenuTool : TMcpWorkbenchTest
{
    /// The entry whose member AMember, "caption" by default, has that value.
    TJson Entry(const TJson& AItems, std::string_view AValue, std::string_view AMember = "caption")
    {
        // The first match wins. Without one, the failure prints the whole list, and the empty
        // value lets the test go on, since ADD_FAILURE does not end it.
        for (const auto& item : AItems.Items())
            if (item[AMember] == AValue)
                return item;
        ADD_FAILURE() << AValue << " is not in " << AItems.ToString();
        return {};
    }

    // The texts to look for in either language, written without accelerators and ellipsis.
    const std::string File = Workbench::Tr("File", "Datei");
    const std::string Exit = Workbench::Tr("Exit", "Beenden");
    const std::string View = Workbench::Tr("View", "Ansicht");
    const std::string Events = Workbench::Tr("Events", "Ereignisse");
};

TEST_F(MenuTool, ReadsTheMainMenuWithoutRunningACommand)
{
    const auto top = Succeed("ide_get_menu").Json()["items"];
    const auto file = Entry(top, File);
    EXPECT_EQ(file["name"], "FileMenu");
    EXPECT_EQ(file["hasSubmenu"], true);
    // The count tells an agent that there is more below, although the entries themselves are left
    // out until a greater depth is asked for.
    EXPECT_GT(file["itemCount"].AsInt(), 0);
    EXPECT_FALSE(file.Has("items"));
    EXPECT_EQ(Succeed("ide_get_menu", R"({"depth": 0})").Json()["items"], top) << "the top is one level shallower";

    // In English this asks for "file | exit...". Lower case, the blanks around the bar and the
    // added dots must make no difference.
    const auto exit =
        Succeed("ide_get_menu", TJson::Object({{"path", LowerCase(File) + " | " + LowerCase(Exit) + "..."}}))
            .Json()["entry"];
    EXPECT_EQ(exit["action"], "FileExitCommand");
    EXPECT_EQ(exit["shortcut"], "Ctrl+Q");
    EXPECT_EQ(exit["commandClass"], "sessionCommands");
    const auto view = Succeed("ide_get_menu", R"({"name": "ViewMenu", "depth": 1})").Json()["entry"];
    EXPECT_EQ(Entry(view["items"], Events)["action"], "ViewEventLogCommand");
    // An ordinary command has no class member at all, so its absence means that no option needs to
    // be switched on for it.
    EXPECT_FALSE(Entry(view["items"], Events).Has("commandClass"));

    // Exit has no entries of its own. The path must fail there without running Exit, which would
    // end the session under test.
    EXPECT_THAT(Fail("ide_get_menu", TJson::Object({{"path", File + "|" + Exit + "|Now"}})).Json()["error"].AsString(),
                HasSubstr("no entry \"Now\" below \"" + File + "|" + Exit + "\" - available: "));
    EXPECT_THAT(Fail("ide_get_menu", R"({"path": "Nowhere"})").Json()["error"].AsString(),
                HasSubstr("no top-level menu entry \"Nowhere\" - available: \"" + File + "\""))
        << "an agent reads the captions it may name";
    EXPECT_EQ(Fail("ide_get_menu", R"({"path": "File", "name": "FileMenu"})").Json()["error"],
              "Name the entry by path or by name, not both.");
    EXPECT_THAT(Fail("ide_get_menu", R"({"depth": 11})").Text, HasSubstr("depth"));
}

TEST_F(MenuTool, FillsTheProjectManagersContextMenuAsItOpens)
{
    Ide.Open(Example.Group());
    Succeed("ide_show_window", R"({"form": "ProjectManagerForm"})");
    const auto answer = Succeed("ide_get_menu", R"({"form": "ProjectManagerForm", "control": "ProjectTree"})").Json();
    EXPECT_EQ(answer["source"], "contextMenu");
    EXPECT_EQ(answer["menu"]["name"], "ProjectMenu");
    EXPECT_EQ(answer["menu"]["holder"], "ProjectTree");
    EXPECT_EQ(answer["window"]["className"], "TProjectManagerForm");
    EXPECT_EQ(answer["menu"]["filledOnOpen"], true);
    // Nothing is selected, so the menu that its OnPopup fills holds no entry.
    EXPECT_EQ(answer["items"], TJson::Array()) << answer.ToString();
    EXPECT_THAT(Fail("ide_get_menu", R"({"form": "ProjectManagerForm", "control": "NoSuchControl"})").Text,
                HasSubstr("NoSuchControl"));
}

TEST_F(MenuTool, NamesTheModuleWhoseCodeAnEntryRuns)
{
    const auto about =
        Succeed("ide_get_menu", TJson::Object({{"path", RunInGerman() ? "Kelm|Über Kelm" : "Kelm|About Kelm"}}))
            .Json()["entry"];
    EXPECT_EQ(about["module"], "Kelm_IdeHost.so") << about.ToString();
    Ide.Open(Example.Group());
    const auto menu = Succeed("ide_get_menu", R"({"form": "ProjectManagerForm", "control": "ProjectTree"})").Json();
    EXPECT_FALSE(menu["menu"]["onPopupModule"].AsString().empty()) << menu.ToString();
    // A file name alone is wanted, so no slash may appear and the folders of the installation stay
    // out of the answer.
    EXPECT_EQ(menu["menu"]["onPopupModule"].AsString().find('/'), std::string::npos);
}

TEST_F(MenuTool, SelectsTheNamedEntryOfTheControlBeforeItReadsItsMenu)
{
    Ide.Open(Example.Group());
    // The menu is filled from the selection as it opens, so the tree entry has to be selected
    // first. Without a selection the same menu comes back empty, as the test of the project
    // manager's menu shows.
    const auto answer = Succeed("ide_get_menu", R"({"form": "ProjectManagerForm", "control": "ProjectTree",
                                                    "item": "Examples|Invoice"})")
                            .Json();
    EXPECT_EQ(answer["item"], "Examples|Invoice");
    // Searched by verb, because the caption of this entry changes with the language and the verb
    // does not.
    const auto make = Entry(answer["items"], "Make", "verb");
    EXPECT_EQ(make["caption"], Workbench::Tr("Compile", "Compilieren"));
    EXPECT_EQ(make["commandClass"], "buildCommands");
    EXPECT_EQ(Succeed("ide_get_menu", R"({"form": "ProjectManagerForm", "control": "ProjectTree", "path": "Make"})")
                  .Json()["entry"]["caption"],
              make["caption"])
        << "the selection stays, and a segment may be a verb";

    EXPECT_THAT(Fail("ide_get_menu", R"({"form": "ProjectManagerForm", "control": "ProjectTree",
                                         "item": "Examples|Nothing"})")
                    .Json()["error"]
                    .AsString(),
                HasSubstr("item: "));
    // The error is compared with the English wording in either language, because agents read
    // English even when the IDE is German.
    EXPECT_EQ(Fail("ide_get_menu", R"({"item": "Invoice"})").Json()["error"],
              IdeWindowErrors::ItemWithoutControl.English);
    // A word in allow that is no class of commands is refused and quoted, so that a misspelt class
    // does not pass unnoticed.
    EXPECT_THAT(Fail("ide_get_menu", R"({"form": "ProjectManagerForm", "control": "ProjectTree", "item": "Invoice",
                                         "allow": ["often"]})")
                    .Text,
                HasSubstr("often"));
}

TEST_F(MenuTool, TriggersAnOrdinaryCommandAndRefusesWhatNeedsAnOption)
{
    // The event log opens as an ordinary window that does not hold up the command, so the call can
    // report posted, started and finished together.
    const auto events = Succeed("ide_invoke_menu", TJson::Object({{"path", View + "|" + Events}})).Json();
    EXPECT_EQ(events["posted"], true);
    EXPECT_EQ(events["entry"]["action"], "ViewEventLogCommand");
    EXPECT_EQ(events["started"], true);
    EXPECT_EQ(events["finished"], true);
    EXPECT_EQ(events["hint"], "The command returned.");
    EXPECT_TRUE(Ide.Form("TDebugLogView").Visible());

    Ide.Open(Example.Project());
    // A project is open, so the switched-off class is what stands in the way. The refusal still
    // describes the entry, from which the agent learns the class it would need.
    const auto compile = Fail("ide_invoke_menu", R"({"action": "ProjectCompileCommand"})").Json();
    EXPECT_THAT(compile["error"].AsString(), HasSubstr("\"buildCommands\", and operating such"));
    EXPECT_EQ(compile["entry"]["commandClass"], "buildCommands");
    EXPECT_THAT(Fail("ide_invoke_menu", TJson::Object({{"path", View}})).Json()["error"].AsString(),
                HasSubstr("the entry opens a submenu"));
    EXPECT_EQ(Fail("ide_invoke_menu", R"({"path": "ViewMenu", "name": "ViewMenu"})").Json()["error"],
              "Name the entry with exactly one of action, name or path.");
    // A segment may also be a component name, as "ViewMenu" here, which makes the path independent
    // of the language. The call fails only because item is given without a control.
    EXPECT_EQ(Fail("ide_invoke_menu", R"({"path": "ViewMenu|ViewEventLogItem", "item": "x"})").Json()["error"],
              IdeWindowErrors::ItemWithoutControl.English);
    // One more than the longest wait: 10000 is accepted in the compile test further down, 10001 is
    // refused.
    EXPECT_THAT(Fail("ide_invoke_menu", R"({"path": "ViewMenu|ViewEventLogItem", "waitMs": 10001})").Text,
                HasSubstr("waitMs"));
    EXPECT_THAT(Fail("ide_invoke_menu", TJson::Object({{"path", View + "|Nothing"}})).Json()["error"].AsString(),
                HasSubstr("no entry \"Nothing\" below \"" + View + "\""));
}

TEST_F(MenuTool, AContextMenuActsOnTheControlItWasOpenedFor)
{
    auto& messages = Ide.Messages();
    messages.Add(messages.BuildGroup(), {.Text = "built"});
    messages.Add(messages.OutputGroup(), {.Text = "printed"});
    messages.Reveal(messages.OutputGroup());
    Pump();
    // Both calls use these same arguments, so the tab that is in front is the only thing that
    // differs between the refusal and the success.
    constexpr auto ClearBuild = R"({"form": "MessageViewForm", "control": "MessageTreeView0", "path": "ClearItem"})";
    EXPECT_THAT(Fail("ide_invoke_menu", ClearBuild).Json()["error"].AsString(), HasSubstr("the control is not shown"))
        << "a person cannot open the menu of the tree behind the Output tab";
    // The line is still there, so the refused call has not cleared anything on its way to the
    // error.
    EXPECT_EQ(messages.BuildGroup().Lines().size(), 1u);

    messages.Reveal(messages.BuildGroup());
    Pump();
    const auto cleared = Succeed("ide_invoke_menu", ClearBuild).Json();
    EXPECT_EQ(cleared["finished"], true) << cleared.ToString();
    EXPECT_TRUE(messages.BuildGroup().Lines().empty()) << "the menu of the tree of the Build tab clears that tab";
    // Asserted, because the next line reads the first element and must not do so on an empty list.
    ASSERT_EQ(messages.OutputGroup().Lines().size(), 1u) << "the Output tab behind keeps its lines";
    EXPECT_EQ(messages.OutputGroup().Lines()[0].Text, "printed");
}

/// A person has switched the build and session commands on.
struct MenuInvocation : TMcpWorkbenchTest
{
    MenuInvocation()
        : TMcpWorkbenchTest(TJson::Parse(R"({"ideWindowControl":{"buildCommands":true,"sessionCommands":true}})"))
    {}

    const std::string Program = Example.Path("Invoice/Linux64/Debug/Invoice");
};

TEST_F(MenuInvocation, CompilesTheProjectThatItSelectsInTheProjectTree)
{
    Ide.Open(Example.Group());
    // A program left from before would satisfy the wait at the end without any build, so it must
    // not exist at the start.
    ASSERT_FALSE(FileExists(Program));
    RunAgent(Port, [](TMcpClient& AAgent) {
        // The closing brace is left off on purpose: each call below adds its own members and
        // closes the object.
        const std::string make =
            R"({"form":"ProjectManagerForm","control":"ProjectTree","item":"Examples|Invoice","path":"Make")";
        const auto unnamed = AAgent.CallTool("ide_invoke_menu", make + "}").Json();
        // The selection happens before the refusal and is not undone. The error therefore tells
        // the agent that the tree has changed although no command ran.
        EXPECT_THAT(unnamed["error"].AsString(),
                    AllOf(HasSubstr("must also name the class: allow: [\"buildCommands\"]"),
                          HasSubstr("Note: item has already selected \"Examples|Invoice\"")));
        EXPECT_EQ(unnamed["window"]["className"], "TProjectManagerForm");
        const auto answer =
            AAgent.CallTool("ide_invoke_menu", make + R"(,"allow":["buildCommands"],"waitMs":10000})").Json();
        EXPECT_EQ(answer["posted"], true) << answer.ToString();
        EXPECT_EQ(answer["started"], true);
        EXPECT_EQ(answer["entry"]["verb"], "Make");
        EXPECT_EQ(answer["menu"]["name"], "ProjectMenu");
        // The window and the command are classed separately: the project manager is "other", while
        // its entry "Make" belongs to the build commands.
        EXPECT_EQ(answer["windowClass"], "other");
    });
    // The call is only expected to have started the build, which may outlast its wait of ten
    // seconds. The finished program is therefore awaited here, for up to two minutes.
    EXPECT_TRUE(PumpUntil([&] { return FileExists(Program); }, std::chrono::minutes(2)));
}

TEST_F(MenuInvocation, NeverBuildsTheHostPackageAlsoWhenItBecameActiveAfterTheCheck)
{
    // A copy of the second project under the host package's name. Its source is written beside it,
    // so a missing file cannot be the reason why nothing is built.
    const auto host = Example.Write("Invoice/Kelm_IdeHost.dproj", ReadBytes(Example.SecondProject()));
    Example.Write("Invoice/InvoiceTests.dpr", "begin end.");
    Ide.Open(Example.Project());
    // The command is posted while Invoice is the active project, and the host package is opened
    // before the job is pumped to its end. A check made only when posting would let it through, so
    // the job has to check again before it starts.
    const auto job = PostMenuInvocation({mskAction, "ProjectCompileCommand"});
    Ide.Open(host);
    ASSERT_TRUE(PumpUntil([&] { return job->Finished(); }));
    EXPECT_FALSE(job->Started());
    EXPECT_THAT(job->Error(), HasSubstr("the Kelm host package (Kelm_IdeHost) is refused"));

    // The same refusal once more through the tool, now with the host package active from the
    // beginning. Naming the class in allow does not lift it.
    const auto refused =
        Fail("ide_invoke_menu", R"({"action": "ProjectCompileCommand", "allow": ["buildCommands"]})").Json();
    EXPECT_THAT(refused["error"].AsString(), HasSubstr("Kelm host package"));
    EXPECT_EQ(refused["entry"]["commandClass"], "buildCommands");
    // This is where the copied project would have put its program, so its absence shows that
    // neither attempt built anything.
    EXPECT_FALSE(FileExists(Example.Path("Invoice/Linux64/Debug/InvoiceTests")));
}

// The call answers with the reason, rather than with a clean that the guard then calls off.
TEST_F(MenuInvocation, NeverCleansAProjectWhoseCleanWouldDeleteASettingsFile)
{
    const auto key = DataProtectionKeyPath();
    // Known content, so that the comparison at the end can show that the file is neither deleted
    // nor rewritten.
    WriteBytes(key, std::string(32, 'k'));
    // The project is given the key file's name and, as output folder, the key file's folder. A
    // Linux program has no extension, so the path of its output is exactly the path of the key,
    // and a clean would remove it.
    auto project = ReplaceAll(ReadBytes(Example.SecondProject()), "InvoiceTests.dpr", "protection.key.dpr");
    project = ReplaceAll(project, R"(<DCC_ExeOutput>.\$(Platform)\$(Config)</DCC_ExeOutput>)",
                         "<DCC_ExeOutput>" + ExtractFileDir(key) + "</DCC_ExeOutput>");
    Example.Write("InvoiceTests/protection.key.dpr", "begin end.");
    Ide.Open(Example.Write("InvoiceTests/protection.key.dproj", project));

    const auto refused =
        Fail("ide_invoke_menu", R"({"action": "ProjectCleanCommand", "allow": ["buildCommands"]})").Json();
    EXPECT_THAT(refused["error"].AsString(), HasSubstr("the clean of protection.key.dproj would delete " + key));
    // Posting the command directly leaves out the tool's own check. The job must reach the same
    // verdict by itself and end without having started.
    const auto job = PostMenuInvocation({mskAction, "ProjectCleanCommand"});
    ASSERT_TRUE(PumpUntil([&] { return job->Finished(); }));
    EXPECT_FALSE(job->Started());
    EXPECT_THAT(job->Error(), HasSubstr("would delete " + key));
    EXPECT_EQ(ReadBytes(key), std::string(32, 'k'));
}

} // namespace
} // namespace Kelm::Mcp
