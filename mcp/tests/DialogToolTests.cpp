/*
 * Opens real message boxes and forms on the main thread and lets an agent list, answer and select
 * them through the tools. Boxes are queued, since showing one directly would block the test before
 * the agent could act; RunAgent then runs the agent's part. Whether a click is allowed depends on
 * the class of the window, on the settings and on what the call itself names.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/tests/ToolCalls.h"
#include "mcp/tests/support/McpWorkbench.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.Post.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowSelect.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <gmock/gmock.h>

#include <latch>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using testing::HasSubstr;

class DialogTools : public TMcpWorkbenchTest
{
protected:
    // Switches on only the class for faults of the IDE. The test of a switched-off class relies on
    // "workWindow" not being set here.
    DialogTools() : TMcpWorkbenchTest(TJson::Parse(R"({"ideWindowControl":{"ideFault":true}})")) {}

    /// The registry lists a modal form as it opens, and its texts a moment later; its class is judged by them.
    static TJson AwaitDialog(TMcpClient& AAgent)
    {
        TJson listing;
        // Waits for the handle and the texts together. If the time runs out, the failure is
        // recorded and the last listing is still used.
        EXPECT_TRUE(WaitUntil([&] {
            listing = AAgent.CallTool("ide_list_dialogs").Json();
            return listing.Has("blockingHandle") && listing["dialogs"][0]["texts"].Count() > 0;
        }));
        return listing["dialogs"][0];
    }

    // An accepted click has no error and yields an empty string, which callers compare against.
    static std::string ClickError(TMcpClient& AAgent, const char* AArguments)
    {
        return AAgent.CallTool("ide_click_dialog", AArguments).Json()["error"].AsString();
    }
};

// Both tools have to work without the main thread, because a hanging IDE is when an agent needs
// them most.
TEST_F(DialogTools, ListAndAnswerAQuestionAlsoWhileTheMainThreadHangs)
{
    EXPECT_THAT(ClickError(Client, R"({"button":"Yes"})"), HasSubstr("No dialog is currently blocking the IDE"));
    TModalResult answer = mrNone;
    MainThread::Queue([&] { answer = MessageDlg("Overwrite it?", mtConfirmation, {mbYes, mbNo}); });
    RunAgent(Port, [](TMcpClient& AAgent) {
        AwaitDialog(AAgent);
        // Shared between the agent and the queued job, so the latch lives until the later of the
        // two is done with it. It is used only after the dialog is up, or the main thread could be
        // blocked before the box opens.
        const auto release = std::make_shared<std::latch>(1);
        MainThread::Queue([release] { release->wait(); });

        const auto dialog = AwaitDialog(AAgent);
        EXPECT_EQ(dialog["texts"], TJson::Array({"Overwrite it?"}));
        // Captions follow the IDE's language; case and "&" do not count.
        const auto yes =
            TJson::Object({{"caption", RunInGerman() ? "Ja" : "Yes"}, {"enabled", true}, {"default", true}});
        EXPECT_EQ(dialog["buttons"][0], yes);
        const auto no = TJson::Object({{"button", RunInGerman() ? "nein" : "no"}});
        EXPECT_EQ(AAgent.CallTool("ide_click_dialog", no).Json()["handle"], dialog["handle"]);
        // The click has been accepted by now, but the box can act on it only once the main thread
        // runs again.
        release->count_down();
    });
    EXPECT_EQ(answer, mrNo);
}

// The button "Editing" sits in the editor window but is addressed through the main window's
// handle. It must be refused as "editorDesigner", not as the main window's "sessionCommands".
TEST_F(DialogTools, AButtonIsJudgedByTheWindowThatHoldsItNotByTheHandleThatNamesIt)
{
    auto& main = *Application().MainForm();
    const auto forms = Screen::Forms();
    const auto editor = std::ranges::find(forms, "EditWindow", &TForm::Name);
    ASSERT_NE(editor, forms.end());
    TPanel bar(&main);
    bar.SetParent(&main);
    bar.SetBounds(0, 0, 60, 30);
    int pressed = 0;
    // Declared after the panel and so destroyed before it, which keeps the parent alive as long as
    // its button.
    TButton session(&main), inEditor(*editor);
    session.SetParent(&bar);
    inEditor.SetParent(*editor);
    for (auto* button : {&session, &inEditor}) {
        button->SetCaption(button == &session ? "Session" : "Editing");
        button->SetBounds(0, 0, 50, 20);
        button->OnClick = [&] { ++pressed; };
    }
    Pump();

    const std::tuple<TWindowHandle, const char*, const char*> refused[] = {
        {main.Handle(), "Session", "sessionCommands"},
        {bar.Handle(), "Session", "sessionCommands"},
        {main.Handle(), "Editing", "editorDesigner"}};
    for (const auto& [handle, button, windowClass] : refused)
        EXPECT_THAT(ClickError(Client, fmt::format(R"({{"handle":{},"button":"{}"}})", handle, button).c_str()),
                    HasSubstr(fmt::format(R"(of class "{}")", windowClass)))
            << button;
    // Gives a click that was posted in spite of the refusal the chance to arrive before the
    // presses are counted.
    Pump();
    EXPECT_EQ(pressed, 0);
}

// Takes the three steps in turn: no class named, a wrong one, then the right one, whose case does
// not matter. The first two must leave the box open for the last.
TEST_F(DialogTools, AnErrorOfTheIdeIsAnsweredOnlyWhenSwitchedOnAndNamed)
{
    MainThread::Queue([] { MessageDlg("Access violation at 0 in module 'x'", mtError); });
    RunAgent(Port, [](TMcpClient& AAgent) {
        EXPECT_EQ(AwaitDialog(AAgent)["windowClass"], "ideFault");
        EXPECT_THAT(ClickError(AAgent, R"({"button":"OK"})"), HasSubstr("but the call must also name the class"));
        EXPECT_THAT(ClickError(AAgent, R"({"button":"OK","allow":["foo"]})"),
                    HasSubstr(R"(are "ideFault", "workWindow")"));
        EXPECT_EQ(ClickError(AAgent, R"({"button":"OK","allow":["IDEFAULT"]})"), "");
    });
}

TEST_F(DialogTools, AClassThatIsSwitchedOffCannotBeAllowedByTheCall)
{
    TModalResult answer = mrNone;
    MainThread::Queue([&] { answer = MessageDlg("Working", mtInformation, {mbCancel}); });
    RunAgent(Port, [](TMcpClient& AAgent) {
        const auto dialog = AwaitDialog(AAgent);
        EXPECT_THAT(ClickError(AAgent, R"({"button":"Cancel","allow":["workWindow"]})"), HasSubstr("is switched off"));
        // The tool may not press the button, so the box is closed this way; otherwise the queued
        // MessageDlg would never return. Closing it counts as Cancel.
        WindowRegistry::PostClose(dialog["handle"].AsInt64());
    });
    EXPECT_EQ(answer, mrCancel);
}

TEST_F(DialogTools, AWindowIsSelectedInExactlyOneWay)
{
    TForm first, second;
    first.SetCaption("Twin one");
    second.SetCaption("Twin one more");
    ShowAndWait(first);
    TToolRegistry registry;
    // Registered like a real tool so that the arguments are read from JSON and not filled in by
    // hand.
    registry.Add<TWindowSelectArgs>({.ReturnType = mrtJson}, [](const TWindowSelectArgs& AArgs) {
        return WindowErrorResult("selected", SelectIdeWindow(AArgs));
    });
    const auto select = [&](const std::string& AArguments) {
        return TJson::Parse(Call(*registry.Items().front(), AArguments).Text);
    };

    EXPECT_EQ(select(R"({"form":"tmessageviewform"})")["docked"], true);
    EXPECT_EQ(select(R"({"target":"main"})")["hwnd"], GetIdeMainWindow());
    // "TWIN ONE" is the whole caption of the first form and only the start of the second's, so it
    // picks one window. The shorter "twin" below fits both and returns candidates.
    EXPECT_EQ(select(R"({"caption":"TWIN ONE"})")["hwnd"], first.Handle());
    // Sends the handle with a fraction, such as 1234.0, which must still be taken as a whole
    // number.
    EXPECT_EQ(select(fmt::format(R"({{"hwnd":{}.0}})", second.Handle()))["title"], "Twin one more");
    EXPECT_EQ(select(R"({"caption":"twin"})")["candidates"].Count(), 2u);
    EXPECT_EQ(select(R"({"target":"dialog"})")["error"], "No dialog is blocking the IDE.");
    EXPECT_THAT(select(R"({"target":"main","form":"x"})")["error"].AsString(), HasSubstr("exactly one"));
}

TEST_F(DialogTools, APostedJobIsWatchedWhileItSitsInADialog)
{
    RunAgent(Port, [](TMcpClient& AAgent) {
        // Taken before either job is posted, so that the message box counts as new.
        const auto baseline = EnumIdeTopWindows();
        const auto refused = PostIdeJob([](const TProc&) { throw Exception("not now"); });
        // Marks its start before the box blocks it. That is why the job can be seen as started but
        // not finished while the dialog is open.
        const auto job = PostIdeJob([](const TProc& AMarkStarted) {
            AMarkStarted();
            ShowMessage("Hello");
        });
        AwaitDialog(AAgent);
        const auto appeared = WaitForNewWindows(baseline, std::chrono::minutes(1));
        EXPECT_EQ(refused->Error(), "not now");
        EXPECT_TRUE(job->Started() && !job->Finished());
        EXPECT_EQ(NewWindowsToJson(appeared)[0]["modal"], true);
        AAgent.CallTool("ide_click_dialog", R"({"button":"OK"})");
        // The click only sets the closing in motion, so the job's end is awaited before the hint
        // is asked for.
        EXPECT_TRUE(WaitUntil([&] { return job->Finished(); }));
        EXPECT_EQ(NewWindowsHint(appeared), "A new IDE window appeared and has closed again.");
    });
}

} // namespace
} // namespace Kelm::Mcp
