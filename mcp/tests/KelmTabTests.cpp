// The plug-ins' own lines in a German IDE: the Kelm tab shows them in German, an agent reads them in English.
#include "mcp/tests/support/McpWorkbench.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "workbench/testing/MainMenu.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using testing::HasSubstr;
using testing::Not;

// The expected lines below are German literals, so the language is fixed here and the tests hold
// whatever language the run itself uses.
struct KelmTabInGerman : TMcpWorkbenchTest
{
    KelmTabInGerman() : TMcpWorkbenchTest(TJson::Object(), {.Language = Workbench::TLanguage::lgGerman}) {}
};

// The to-do service logs through callbacks of its own; SmartSetup logs the line that its window shows.
TEST_F(KelmTabInGerman, AgentsReadTheWarningsOfThePlugInsInEnglish)
{
    Ide.Open(Example.Project());
    // An empty array is valid JSON but no object, which is what the loader complains about. The
    // listing still succeeds, so the complaint can be seen in the log alone. The file has to be
    // there before drav_list reads the project's to-dos.
    WriteBytes(Example.Path("Invoice/.todo/A0042.json"), "[]");
    Succeed("drav_list", R"({"project": "Invoice"})");

    // The answer is set up before the click, because the entry opens a modal window that waits
    // until something closes it.
    const TModalAnswer products([](TForm& AWindow) { AWindow.Close(); });
    ClickMenuEntry("TMS SmartSetup");

    struct TLine
    {
        const char* German;
        const char* English;
    };
    const TLine lines[] = {
        {"[Drav] [Fehler] LoadTodoJson: A0042 ist kein gültiges JSON-Objekt",
         "[Drav] [Error] LoadTodoJson: A0042 is not a valid JSON object"},
        {"[SmartSetup] [Warnung] Kein Ordner von TMS SmartSetup eingestellt - bitte unter Tools > Optionen",
         "[SmartSetup] [Warning] No TMS SmartSetup folder configured - set it under Tools > Options"},
    };
    const auto shown = Join(Ide.MessageLines("Kelm"), "\n");
    // Agents have two ways to the same lines, the resource and the tool. Both are checked, since
    // putting one of them back into English says nothing about the other.
    const auto resource = Client.ReadResource("delphi-ide://logs/kelm");
    const auto tabs = Succeed("ide_list_messages").Text;
    for (const auto& line : lines) {
        EXPECT_THAT(shown, HasSubstr(line.German));
        for (const auto& read : {resource, tabs}) {
            EXPECT_THAT(read, HasSubstr(line.English));
            // The English text alone would also be found if both languages were listed side by
            // side. Only the absence of the German line shows that it was replaced.
            EXPECT_THAT(read, Not(HasSubstr(line.German)));
        }
    }
}

// While a build runs, the window observer says why it does not yet press OK in the build's window.
TEST_F(KelmTabInGerman, TheWindowObserverSaysInGermanWhyItWaitsInABuildsWindow)
{
    Ide.Open(Example.Project());
    Succeed("project_compile", R"({"project": "Invoice"})");
    // The observer writes this line while the build runs, so the test waits for it instead of
    // reading the tab once.
    EXPECT_TRUE(AwaitLogLine(
        R"([MCP] [Info] Fensterbeobachter: wartet in TProgressForm ("Compilieren") - Keine Schaltfläche "OK" - )"
        R"(verfügbar: "Abbrechen".)"));
    // The answer is matched as JSON text, hence the escaped quotes. "Compilieren" and "Abbrechen"
    // are captions of the window and stay German within the English sentence, so that an agent can
    // name what is on the screen.
    EXPECT_THAT(Succeed("ide_list_messages", R"({"limit": 1000})").Text,
                HasSubstr(R"(WindowObserver: waiting in TProgressForm (\"Compilieren\") - no button \"OK\" - )"
                          R"(available: \"Abbrechen\".)"));
}

// The server's refusals that the tab quotes: each in German there, in English in the answer and where agents read it.
TEST_F(KelmTabInGerman, ARefusedCallIsShownInGermanWhileTheAgentReadsItInEnglish)
{
    // Answer owns its text, because the result it is taken from is gone after the statement. The
    // other two point to literals.
    struct TRefused
    {
        std::string Answer;
        const char* German;
        const char* English;
    };
    std::vector<TRefused> refused;
    refused.push_back({Fail("ide_list_dialogs", R"({"bogus": 1})").Text,
                       "Fehler: ide_list_dialogs hat keinen Parameter bogus. Nichts wurde ausgeführt",
                       "Error: ide_list_dialogs does not know the parameter(s) bogus. Nothing was executed"});
    refused.push_back({Fail("editor_insert_text", R"({"file": "Main.pas"})").Text, "Fehler: text ist erforderlich",
                       "Error: text is required"});

    // mrNone is neither of the dialog's two buttons, so mrNo at the end proves that the agent's
    // click closed it.
    TModalResult answer = mrNone;
    // The dialog is queued because a direct call would block here and RunAgent would never be
    // reached. The lambda writes to answer, which outlives the dialog.
    MainThread::Queue([&] { answer = MessageDlg("Überschreiben?", mtConfirmation, {mbYes, mbNo}); });
    RunAgent(Port, [&](TMcpClient& AAgent) {
        TJson listing;
        EXPECT_TRUE(
            WaitUntil([&] { return (listing = AAgent.CallTool("ide_list_dialogs").Json()).Has("blockingHandle"); }));
        // This call has the text that the earlier one lacked, so the open dialog is what is left
        // to refuse it.
        refused.push_back({AAgent.CallTool("editor_insert_text", R"({"file": "Main.pas", "text": "x"})").Text,
                           " - editor_insert_text wird nicht ausgeführt.", " - refusing to run editor_insert_text."});
        // The German dialog labels its No button in German, and the lower-case word still finds
        // it.
        AAgent.CallTool("ide_click_dialog", R"({"button": "nein"})");
    });
    EXPECT_EQ(answer, mrNo);

    const auto shown = Join(Ide.MessageLines("Kelm"), "\n");
    EXPECT_THAT(shown, HasSubstr("Die IDE ist durch einen modalen Dialog blockiert: "));
    const auto resource = Client.ReadResource("delphi-ide://logs/kelm");
    const auto tabs = Succeed("ide_list_messages").Text;
    for (const auto& call : refused) {
        EXPECT_THAT(call.Answer, HasSubstr(call.English));
        EXPECT_THAT(shown, HasSubstr(call.German));
        for (const auto& read : {resource, tabs}) {
            EXPECT_THAT(read, HasSubstr(call.English));
            EXPECT_THAT(read, Not(HasSubstr(call.German)));
        }
    }
}

} // namespace
} // namespace Kelm::Mcp
