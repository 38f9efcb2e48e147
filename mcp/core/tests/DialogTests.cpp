#include "common/plugin/Kelm.Plugin.WorkWindow.h"
#include "host/tests/support/TestHost.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/tests/ToolCalls.h"
#include "mcp/core/windows/Kelm.MCP.Window.Observer.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wait.h"
#include "platform/runtime/DateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Labels.h"
#include "platform/ui/testing/UiTest.h"
#include "tests/support/ShownText.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

struct TQuestionForm : TForm
{
    TQuestionForm()
    {
        SetCaption("Confirm");
        btnYes.MakeDefault(mrYes);
        btnLater.SetEnabled(false);
        edtPassword.SetPasswordChar('*');
        edtPassword.SetText("secret");
        SetLayout(Column({Make<TLabel>("lblText", "Go on?"), edtPassword, Row({btnYes, btnLater})}));
    }

    TEdit& edtPassword = Make<TEdit>("edtPassword");
    TButton& btnYes = Make<TButton>("btnYes", "&Yes");
    TButton& btnLater = Make<TButton>("btnLater", "&Later");
};

struct TWorkForm : TForm
{
    TWorkForm()
    {
        SetCaption("Working");
        btnCancel.MakeCancel();
        SetLayout(Row({btnCancel}));
    }

    TButton& btnCancel = Make<TButton>("btnCancel", "Cancel");
};

class Dialogs : public Testing::TUiTest
{
protected:
    Dialogs()
    {
        Application().SetMainForm(&MainForm);
        Testing::ShowAndWait(MainForm);
    }

    static TJson CallGuardedTool()
    {
        return TJson::Parse(
            Call({{.Name = "guarded", .ReturnType = mrtJson}, {.RefuseIfDialogOpen = true}, [] { return "{}"; }}).Text);
    }

    Testing::TTestHost Host;
    TForm MainForm;
    THandOverScope HandOver;
    TWindowObserverThread Observer;
};

TEST_F(Dialogs, AQuestionRefusesToolsAndCanBeReadAndAnswered)
{
    TQuestionForm form;
    MainThread::Queue([&] {
        const auto answer = CallGuardedTool();
        EXPECT_EQ(answer["error"],
                  R"(IDE is blocked by a modal dialog: TQuestionForm ("Confirm") - refusing to run guarded.)");
        EXPECT_EQ(answer["dialog"]["buttons"], TJson::Array({"Yes", "Later"}));
        EXPECT_THAT(Host.Log(), Contains(HasSubstr(Testing::ShownFormat(
                                    "Refusal.Blocked", "IDE is blocked by a modal dialog: %s - refusing to run %s.",
                                    R"(TQuestionForm ("Confirm"))", "guarded"))));
        EXPECT_THAT(FindBlockingDialog()->Texts, ElementsAre("Go on?"));
        EXPECT_EQ(ClickDialogButton(form.Handle(), "later"), R"(button "Later" is disabled)");
        EXPECT_EQ(ClickDialogButton(form.Handle(), "No"), R"(no button "No" - available: "Yes", "Later")");
        EXPECT_EQ(ClickDialogButton(form.Handle(), " &yes "), std::nullopt);
    });
    EXPECT_EQ(form.ShowModal(), mrYes);
    EXPECT_EQ(CallGuardedTool(), TJson::Object());
}

TEST_F(Dialogs, ACancelOnlyWindowCountsAsWorkForHalfAMinuteUnlessItIsMarked)
{
    TFakeClock clock(CurrentTime());
    TWorkForm form;
    MainThread::Queue([&] {
        EXPECT_EQ(CallGuardedTool()["dialog"]["workWindowBy"], "cancelOnlyButton");
        clock.Advance(30s);
        EXPECT_EQ(CallGuardedTool()["dialogOpen"], true);
        MarkWorkWindow(form.Handle(), true);
        const auto answer = CallGuardedTool();
        EXPECT_EQ(answer["dialog"]["workWindowBy"], "mark");
        EXPECT_THAT(answer["error"].AsString(), StartsWith("IDE is busy: work is running in a window of its own"));
        form.SetModalResult(mrCancel);
    });
    form.ShowModal();
}

TEST_F(Dialogs, AToolsHandlerAnswersTheWindowsThatOpenDuringItsCall)
{
    const auto result =
        Call({{.Name = "asker"}, {.ModalHandler = ModalHandlers::ClickButton("tquestionform", "Yes")}, [] {
                  return WithIde([] { return JsonResult(TQuestionForm().ShowModal() == mrYes); });
              }});
    EXPECT_EQ(result.Text, "true");
    const auto appeared =
        Testing::ShownFormat("Observer.ModalAppeared", R"(WindowObserver: window appeared during "%s": %s [modal])",
                             "asker", R"(TQuestionForm ("Confirm"))");
    EXPECT_THAT(Host.Log(), Contains(HasSubstr(appeared)).Times(1));
}

TEST_F(Dialogs, WorkThatStopsAtAQuestionIsReportedAndKeepsTheIde)
{
    TQuestionForm form;
    auto call = StartCall({{.Name = "build", .ReturnType = mrtJson}, {}, [&] {
                               const TIdeLock lock;
                               const auto waiter = PostToolWork([&] { return JsonResult(form.ShowModal() == mrYes); });
                               return DialogWaitResult(WaitForToolWork(*waiter, 1h).Dialog, "App");
                           }});
    auto agent = std::async(std::launch::async, [&] {
        const auto dialog = TJson::Parse(call.get().Text)["dialog"];
        EXPECT_EQ(dialog["buttons"], TJson::Array({"Yes"}));
        EXPECT_THAT(CallGuardedTool()["error"].AsString(),
                    StartsWith(R"(IDE is busy: the work started by tool "build")"));
        // Who keeps the IDE, as the tab words it inside the refusal.
        EXPECT_THAT(Host.Log(), Contains(HasSubstr(Testing::ShownFormatUpTo(
                                    "Refusal.WorkAfterCall",
                                    R"(the work started by tool "%s" is still running (%s ms so far) although its )"
                                    "call has already returned",
                                    "%s ms", "build"))));
        return TMcpToolResult(ClickDialogButton(dialog["handle"].AsInt64(), "Yes").value_or("clicked"));
    });
    EXPECT_EQ(Finish(std::move(agent)).Text, "clicked");
    EXPECT_FALSE(GetIdeLockState().Held);
}

TEST_F(Dialogs, AStandingRuleActsOnlyBetweenItsActivationAndItsEnd)
{
    std::atomic<int> offers = 0;
    ArmStandingRule("debug_run",
                    [&](const TAppWindowInfo& AWindow) { return ++offers, !ClickDialogButton(AWindow.Handle, "Yes"); });
    TWorkForm older;
    Testing::ShowAndWait(older);
    ActivateStandingRule();
    EXPECT_EQ(TQuestionForm().ShowModal(), mrYes);
    ClearStandingRule();
    EXPECT_EQ(offers, 1);
}

} // namespace
} // namespace Kelm::Mcp
