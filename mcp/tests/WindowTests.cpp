/*
 * Works the server's own windows as a person would: its pane, its options page and the command
 * that sets up a project. A change made in a window is checked outside it, by connecting a client,
 * reading the settings file or looking into the folder. The answer to a modal window is declared
 * before the command that opens it, and its checks run while that window is open. The German tests
 * add the split between languages: the Kelm tab shows German, while tool answers, the resource and
 * the log file stay English.
 */
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/core/server/Kelm.MCP.FileLog.h"
#include "mcp/tests/support/McpWorkbench.h"
#include "mcp/transport/Kelm.MCP.HostContract.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Services.h"
#include "platform/os/Files.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/TreeView.h"
#include "tests/support/ShownText.h"
#include "workbench/testing/MainMenu.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;

/// The name of the server's pane, menu entry and options page in the run's language.
std::string ServerCaption()
{
    return ShownText("Dock.McpServer", "MCP Server");
}

// Walks all nodes of the page tree and selects the one whose text equals the page's name. Pumping
// afterwards lets the page change happen before a caller looks for its controls.
void VisitOptionsPage(TForm& ADialog, std::string_view APage)
{
    auto& tree = Named<TVirtualStringTree>(ADialog, "PageTree");
    for (TTreeNode* node = tree.GetFirst(); node; node = node->GetNext())
        if (node->Text() == APage)
            tree.SetSelected(node);
    Pump();
}

using McpWindows = TMcpWorkbenchTest;

TEST_F(McpWindows, TheServerWindowShowsAndSwitchesTheServer)
{
    Succeed("ide_list_dialogs");
    TForm& window = ServerWindow();
    // A reference and not a copy, so the same label can be read again after each click on the
    // button.
    const auto& status = Named<TLabel>(window, "lblStatus");
    EXPECT_EQ(status.Caption(), ShownFormat("ServerWindow.Running", "MCP Server: Running on %s",
                                            fmt::format("http://localhost:{}/mcp", Port)));
    EXPECT_EQ(Named<TListView>(window, "lvTools").Count(), std::ssize(Client.List("tools/list", "tools").Items()));
    Ide.Screenshot("mcp-server-window");
    EXPECT_TRUE(Named<TPageControl>(window, "pgcMain").Focused())
        << "the menu opens the window on its pages, where a key pressed at once cannot stop the server";

    // The sessions are on the second page. The client that made the call above must be listed
    // there by its id.
    Named<TPageControl>(window, "pgcMain").Choose(1);
    EXPECT_EQ(Named<TListView>(window, "lvSessions").Item(0).Caption(), Client.SessionId());

    ClickOn(Named<TButton>(window, "btnStartStop"));
    EXPECT_EQ(status.Caption(), ShownFormat("ServerWindow.Stopped", "MCP Server: Stopped (Port %d)", Port));
    // The label could change while the server keeps running. That a new client cannot connect
    // proves the stop, and the call after the second click proves the restart.
    EXPECT_ANY_THROW(Connect());
    ClickOn(Named<TButton>(window, "btnStartStop"));
    EXPECT_FALSE(Connect().CallTool("ide_list_dialogs").IsError);
}

TEST_F(McpWindows, AReopenedWindowListsTheSessionsOfNow)
{
    Succeed("ide_list_dialogs");
    TForm& window = ServerWindow();
    Named<TPageControl>(window, "pgcMain").Choose(1);
    // The same list is read again after the window has been closed and reopened, so the test
    // relies on closing not destroying it.
    const auto& sessions = Named<TListView>(window, "lvSessions");
    ASSERT_EQ(sessions.Count(), 1);

    Succeed("ide_close_window", TJson::Object({{"caption", ServerCaption()}}));
    // The second session begins while the window is closed. The list can reach two only if
    // reopening the window fills it anew.
    EXPECT_FALSE(Connect().CallTool("ide_list_dialogs").IsError);
    ServerWindow();
    EXPECT_EQ(sessions.Count(), 2);
}

TEST_F(McpWindows, TheOptionsPageMovesTheServerAndOnlyAPersonTicksItsGuards)
{
    const int newPort = FreePort();
    // The lambda runs once ToolsOptionsCommand has opened the dialog, and it has to leave the
    // dialog closed, or the command would not return.
    const TModalAnswer person([&](TForm& ADialog) {
        VisitOptionsPage(ADialog, ServerCaption());
        const auto guard = ShownText("TfrmMcpOptionsGeneralFrame.chkCtlIdeFault", "Error dialogs of the IDE");
        // A tool that tries to tick the guard is refused, and "ideFault" is still off in the
        // stored file. ClickOn below stands for the person, whose tick is kept.
        EXPECT_THAT(Fail("ide_click_dialog", TJson::Object({{"button", guard}})).Text, HasSubstr("only by a person"));
        ClickOn(Named<TCheckBox>(ADialog, "chkCtlWorkWindow"));
        ClickOn(Named<TCheckBox>(ADialog, "chkSkillsExtension"));
        Named<TEdit>(ADialog, "edtPort").SetText(std::to_string(newPort));
        ADialog.SetModalResult(mrOk);
    });
    Ide.Execute("ToolsOptionsCommand");

    // Read afresh from the file, so the checks see what was saved and not what the running server
    // holds in memory.
    const TConfig stored(ConfigDir() + "/mcp-config.json", {});
    EXPECT_EQ(stored.Port(), newPort);
    EXPECT_TRUE(stored.IdeControlEnabled("workWindow"));
    EXPECT_FALSE(stored.IdeControlEnabled("ideFault"));
    // Two checks in one: the server answers on the new port, and the click has switched the skills
    // extension off, so its method is unknown there.
    EXPECT_EQ(TMcpClient(newPort).Request("skills/list").ErrorCode(), McpErrorMethodNotFound);
}

struct McpWindowsWithAWrongSetting : TMcpWorkbenchTest
{
    // A string where the setting does not accept one, so the configuration has a problem to report
    // from the start.
    McpWindowsWithAWrongSetting() : TMcpWorkbenchTest(TJson::Object({{"claudePushEnabled", "yes"}})) {}
};

TEST_F(McpWindowsWithAWrongSetting, TheOptionsPageSaysWhatTheFileHeldAndItStaysUntilThePageIsSaved)
{
    const auto file = ConfigDir() + "/mcp-config.json";
    // The bytes are kept for the comparison at the end. Opening the page and cancelling must not
    // rewrite the file, or the wrong value would be gone before the person has decided.
    const auto written = ReadFileBytes(file);
    EXPECT_THAT(written, HasSubstr(R"("claudePushEnabled":"yes")"));
    const TModalAnswer person([&](TForm& ADialog) {
        VisitOptionsPage(ADialog, ServerCaption());
        const auto& problems = Named<TLabel>(ADialog, "lblConfigProblems");
        EXPECT_TRUE(problems.Visible());
        EXPECT_THAT(
            problems.Caption(),
            testing::AllOf(testing::StartsWith(ShownText("Options.ConfigProblems",
                                                         "When the IDE started, the settings file had problems:")),
                           HasSubstr(R"("claudePushEnabled")"), HasSubstr(R"("yes")")));
        SaveScreenshot(ADialog, "mcp-options-problems");
        ADialog.SetModalResult(mrCancel);
    });
    Ide.Execute("ToolsOptionsCommand");
    EXPECT_EQ(ReadFileBytes(file), written);
    // The status reports the problem as well. Its answer is matched as JSON text, which is why the
    // quotes are escaped.
    EXPECT_THAT(Succeed("mcp_server_status").Text, HasSubstr(R"(\"claudePushEnabled\" holds \"yes\")"));
}

TEST_F(McpWindows, TheSetUpCommandPreparesTheChosenFolder)
{
    // Two modal windows follow each other: the choice of the folder, answered by the lambda, and
    // the closing message, answered with OK. The second answer keeps the text it saw for the check
    // below.
    const TModalAnswer chooseFolder([&](TForm& ADialog) {
        Named<TEdit>(ADialog, "edtFileName").SetText(Example.Path());
        ClickOn(Named<TButton>(ADialog, "btnOk"));
    });
    const TModalAnswer done(mrOk);
    ClickMenuEntry(ShownText("Menu.SetupProject", "Set up project for MCP..."));
    // Only the beginning is compared, so that further lines may follow the sentence about the log.
    EXPECT_THAT(done.Texts,
                ElementsAre(testing::StartsWith(ShownFormat(
                    "Setup.Done", "Setup complete:\r\n%s\r\n\r\nDetails are in the Kelm log.", Example.Path()))));
    EXPECT_THAT(Example.Read(".mcp.json"), HasSubstr(fmt::format("http://127.0.0.1:{}/mcp", Port)));
    EXPECT_TRUE(FileExists(Example.Path(".claude/skills/corvane-ide-mcp/skills/ide-todos/SKILL.md")));
}

TEST_F(McpWindows, TheSetUpCommandSaysInTheWindowsLanguageWhichFileItLeavesAlone)
{
    // Valid JSON but an array, so there is no object to which the server could be added. The
    // command must say so and leave the file as it is.
    Example.Write(".mcp.json", "[]");
    const TModalAnswer chooseFolder([&](TForm& ADialog) {
        Named<TEdit>(ADialog, "edtFileName").SetText(Example.Path());
        ClickOn(Named<TButton>(ADialog, "btnOk"));
    });
    const TModalAnswer refused(mrOk);
    ClickMenuEntry(ShownText("Menu.SetupProject", "Set up project for MCP..."));
    EXPECT_THAT(refused.Texts, testing::Contains(ShownFormat("Setup.NoJsonObject", "%s contains no JSON object",
                                                             Example.Path(".mcp.json"))));
    EXPECT_EQ(Example.Read(".mcp.json"), "[]");
}

struct McpWindowsInGerman : TMcpWorkbenchTest
{
    // German is fixed here, so the tests below can compare with literals instead of asking for the
    // text in the run's language.
    McpWindowsInGerman()
        : TMcpWorkbenchTest(TJson::Object(), {.Language = Workbench::TLanguage::lgGerman, .Theme = thDark})
    {}
};

TEST_F(McpWindowsInGerman, AreTranslated)
{
    // The button names what a click would do, so it offers to stop the server while the server is
    // running.
    EXPECT_EQ(Named<TButton>(ServerWindow("MCP-Server"), "btnStartStop").Caption(), "Anhalten");
    const TModalAnswer person([](TForm& ADialog) {
        VisitOptionsPage(ADialog, "MCP-Server");
        EXPECT_EQ(Named<TCheckBox>(ADialog, "chkCtlIdeFault").Caption(), "Fehlerdialoge der IDE");
        SaveScreenshot(ADialog, "mcp-options-de");
    });
    Ide.Execute("ToolsOptionsCommand");
}

TEST_F(McpWindowsInGerman, TheKelmTabShowsThePlugInsLinesInGermanWhileMcpLogKeepsThemEnglish)
{
    Succeed("ide_list_dialogs");
    const auto lines = Join(Ide.MessageLines("Kelm"), "\n");
    // The pieces start behind the tag, because time and level vary. Lines with [Kelm_McpTransport]
    // come from another module than the rest, so the translation has to cover both.
    for (const char* german :
         {"] Plugin geladen", "] Server gestartet auf http://localhost:", " Tools übergeben",
          "] Fensterbeobachter: gestartet (untätig).", "] Inkseal aktiv - signiert", "] SBOM-Plugin geladen",
          "] [Kelm_McpTransport] Server gestartet auf Port", "] [Kelm_McpTransport] Tool angemeldet: ide_list_dialogs"})
        EXPECT_THAT(lines, HasSubstr(german));
    // The English beginnings of the same messages, and the level word. None may be left, or a line
    // would have slipped past the translation.
    for (const char* english : {"Plugin loaded", "Server started", "Pushed", "WindowObserver", "Inkseal active",
                                "Registered tool", "[Warning]"})
        EXPECT_THAT(lines, testing::Not(HasSubstr(english)));
    auto& groups = Named<TTabSet>(Ide.Form("TMessageViewForm"), "MessageGroups");
    groups.Choose(groups.Tabs().IndexOf("Kelm"));
    Pump();
    Ide.Screenshot("kelm-tab-de");

    // The log file gets the same events in English. The missing "gestartet" shows that the German
    // wording is not written there as well.
    const auto file = ReadBytes(LogFilePath());
    EXPECT_THAT(file, HasSubstr("] Server started on http://localhost:"));
    EXPECT_THAT(file, HasSubstr("] [Kelm_McpTransport] Server started on port"));
    EXPECT_THAT(file, testing::Not(HasSubstr("gestartet")));
}

TEST_F(McpWindowsInGerman, AToolsOwnErrorShowsInGermanWhileAgentsReadItInEnglish)
{
    Ide.Open(Example.Project());
    EXPECT_THAT(Fail("drav_list", R"({"project": "Invoice", "status": "nope"})").Text,
                HasSubstr("Invalid status filter: nope. Valid values: all, "));
    const auto lines = Ide.MessageLines("Kelm");
    // The tool's name with an opening parenthesis picks the line that logs this call, not the one
    // that announces the tool.
    const auto line =
        std::ranges::find_if(lines, [](const std::string& ALine) { return Contains(ALine, "drav_list ("); });
    // Asserted before the iterator is followed, since a missing line would leave it at the end.
    ASSERT_NE(line, lines.end());
    EXPECT_THAT(*line, HasSubstr("Ungültiger Statusfilter: nope. Gültige Werte: all, "));
    EXPECT_THAT(*line, testing::Not(HasSubstr("Invalid")));
}

TEST_F(McpWindowsInGerman, AWindowToolsErrorShowsInGermanWhileAgentsReadItInEnglish)
{
    // Each row holds a tool, its arguments, the English text for the agent and the German text for
    // the tab. The rows fail for different reasons, such as an unknown name, two selectors at once
    // or a path out of the folder, so that many wordings are covered. Where both path and name are
    // given, neither has to exist, because the pair is refused before anything is looked up.
    ExpectShownErrors({
        {"ide_introspect", TJson::Object({{"target", "nothing"}}), "Error: Unknown target: nothing. Use: forms,",
         "Fehler: Unbekanntes Ziel: nothing. Möglich sind: forms,"},
        {"ide_introspect", TJson::Object({{"target", "components:NoSuchForm"}}), "Error: Form not found: NoSuchForm",
         "Fehler: Formular nicht gefunden: NoSuchForm"},
        {"ide_click_dialog", TJson::Object({{"button", "OK"}}), "No dialog is currently blocking the IDE",
         "Zurzeit blockiert kein Dialog die IDE"},
        {"ide_get_menu", TJson::Object({{"path", "File"}, {"name", "mnuFile"}}),
         "Name the entry by path or by name, not both.",
         "Nennen Sie den Eintrag über den Pfad oder den Namen, nicht über beides."},
        {"ide_invoke_menu", TJson::Object(), "Name the entry with exactly one of action, name or path.",
         "Nennen Sie den Eintrag mit genau einem von action, name oder path."},
        {"ide_control_action", TJson::Object({{"control", "a"}, {"element", "b"}, {"action", "click"}}),
         "Name the control with exactly one of control, automationId or element.",
         "Nennen Sie das Steuerelement mit genau einem von control, automationId oder element."},
        {"ide_control_action", TJson::Object({{"target", "main"}, {"control", "NoSuchControl"}, {"action", "click"}}),
         "No control named \"NoSuchControl\" in this window",
         "Kein Steuerelement namens \"NoSuchControl\" in diesem Fenster"},
        // The main form's own elements are its session's commands, which the options keep from tools.
        {"ide_control_action", TJson::Object({{"target", "main"}, {"element", "NoSuchElement"}, {"action", "click"}}),
         "The command is of class \"sessionCommands\", and operating such commands is switched off.",
         "Der Befehl ist von der Klasse \"sessionCommands\", und das Auslösen solcher Befehle ist ausgeschaltet."},
        {"ide_get_menu", TJson::Object({{"path", "Nowhere"}}), "no top-level menu entry \"Nowhere\" - available: ",
         "Kein Menüeintrag \"Nowhere\" auf oberster Ebene - verfügbar: "},
        {"ide_show_window", TJson::Object({{"target", "sideways"}}),
         "target must be \"main\" or \"dialog\", not: sideways",
         "target muss \"main\" oder \"dialog\" sein, nicht: sideways"},
        {"ide_capture_window", TJson::Object({{"target", "main"}, {"path", "../outside.png"}}),
         "The relative path \"../outside.png\" leads out of the temporary folder",
         "Der relative Pfad \"../outside.png\" führt aus dem temporären Ordner"},
    });
}

TEST_F(McpWindowsInGerman, AgentsReadTheKelmTabInEnglishWhileItShowsGerman)
{
    // An agent's own message is no line of a plug-in. It is German here to show that it comes back
    // word for word and is not translated.
    Succeed("ide_add_message", R"({"message": "Übersetzer meldet nichts"})");
    Succeed("ide_list_dialogs");
    // The announcement of the tool may reach the tab after the call has returned, so it is awaited
    // before both ways of reading take their copy.
    ASSERT_TRUE(AwaitLogLine("Tool angemeldet: ide_list_dialogs"));

    const auto kelm = Client.ReadResource("delphi-ide://logs/kelm");
    const auto tabs = Succeed("ide_list_messages").Text;
    for (const auto& read : {kelm, tabs}) {
        for (const char* english :
             {"] [Info] Plugin loaded", "] [Kelm_McpTransport] Server started on port",
              "] Server started on http://localhost:", "] [Kelm_McpTransport] Registered tool: ide_list_dialogs"})
            EXPECT_THAT(read, HasSubstr(english));
        for (const char* german : {"gestartet", "Plugin geladen"})
            EXPECT_THAT(read, testing::Not(HasSubstr(german)));
    }
    EXPECT_THAT(tabs, HasSubstr("[MCP] Übersetzer meldet nichts"));
    // Read after the English copies, this shows that the tab itself is still German and that only
    // the answers to agents differ.
    EXPECT_THAT(Join(Ide.MessageLines("Kelm"), "\n"), HasSubstr("] Server gestartet auf http://localhost:"));
}

} // namespace
} // namespace Kelm::Mcp
