// The Anvilor window on a desktop with a window manager, operated as a person does: with clicks and keys through the X
// server, while a step builds and the build's modal progress window is open.
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/Compile.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/x11/ForeignWindows.h"
#include "platform/x11/Input.h"
#include "platform/x11/testing/TestDesktop.h"
#include "tests/support/ShownText.h"
#include "workbench/docking/DockSite.h"
#include "workbench/testing/BuildHold.h"
#include "workbench/testing/MainMenu.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

#include <unistd.h>

using namespace Kelm;
using namespace Kelm::Testing;

namespace {

/// Counts the builds that end while it lives.
class TBuildCount
{
public:
    TBuildCount() : FNotifier(MakeRef<TNotifier>()), FIndex(IdeService<IOTACompileServices>()->AddNotifier(FNotifier))
    {}
    ~TBuildCount() { IdeService<IOTACompileServices>()->RemoveNotifier(FIndex); }
    TBuildCount(const TBuildCount&) = delete;
    TBuildCount& operator=(const TBuildCount&) = delete;

    int Builds() const { return FNotifier->Builds; }

private:
    struct TNotifier : TInterfacedObject<IOTACompileNotifier>
    {
        void ProjectCompileFinished(IOTAProject&, TOTACompileResult) override { ++Builds; }
        int Builds = 0;
    };

    TRef<TNotifier> FNotifier;
    int FIndex;
};

void ClickAt(TPoint APoint, bool ADouble = false)
{
    FakeClick(APoint.X, APoint.Y, TPointerButton::Left, ADouble);
}

void PumpFor(std::chrono::milliseconds ATime)
{
    const auto until = std::chrono::steady_clock::now() + ATime;
    (void)PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
}

/// A point on the title bar of the pane that holds the form, which a dock pane draws right above the form.
TPoint PaneTitle(const TForm& AForm, int AFromRight = -1)
{
    const auto rect = AForm.ScreenRect();
    return {AFromRight < 0 ? rect.CenterPoint().X : rect.Right - AFromRight, rect.Top - 9};
}

std::optional<TForeignWindow> ShownWindow(const std::string& ATitle)
{
    for (auto& window : ListProcessWindows(getpid()))
        if (window.Title == ATitle && !window.Minimized)
            return window;
    return std::nullopt;
}

/// A double click on the pane's title, or its float button, which lies left of its close box.
enum class TFloatBy { fbTitle, fbButton };

void Float(const TForm& AForm, TFloatBy AWay)
{
    if (ShownWindow(AForm.Caption())) {
        // The layout that the last workbench saved let it float; a double click on its title docks it.
        ClickAt(PaneTitle(AForm), true);
        ASSERT_TRUE(PumpUntil([&] { return !ShownWindow(AForm.Caption()); })) << "the pane docks";
        PumpFor(std::chrono::milliseconds(300));
    }
    if (AWay == TFloatBy::fbTitle)
        ClickAt(PaneTitle(AForm), true);
    else
        ClickAt(PaneTitle(AForm, 30));
    ASSERT_TRUE(PumpUntil([&] { return ShownWindow(AForm.Caption()).has_value(); })) << "the pane floats";
    PumpFor(std::chrono::milliseconds(300));
}

/// A click on the window's run state, as a person reaches a window, and the wait until the window manager has made it
/// the active window, which a busy desktop takes its time over; keys pressed before then go to the window before it.
void ActivateByClick(TForm& AWindow)
{
    ClickAt(Named<TLabel>(AWindow, "lblRunState").ScreenRect().CenterPoint());
    EXPECT_TRUE(PumpUntil([&] { return AWindow.Active(); })) << "the click makes it the active window";
    // The window manager raises it with the activation; let that settle before anything looks at the stacking.
    PumpFor(std::chrono::milliseconds(300));
}

bool Covers(const std::string& ATitle, const TForeignWindow& AWindow)
{
    return std::ranges::any_of(WindowsAbove(AWindow.Handle),
                               [&](const TForeignWindow& AAbove) { return AAbove.Title == ATitle; });
}

class AnvilorOnADesktop : public testing::Test
{
protected:
    AnvilorOnADesktop()
    {
        Example.Write("Invoice/Invoice.dproj",
                      ReplaceAll(Example.Read("Invoice/Invoice.dproj"), "</BorlandProject>",
                                 "<KelmAnvilor Version=\"3\"><Profile Name=\"Two\"><Cell Platform=\"Linux64\" "
                                 "Config=\"Debug\"/><Cell Platform=\"Linux64\" Config=\"Release\"/></Profile>"
                                 "</KelmAnvilor></BorlandProject>"));
        Start();
    }

    /// A workbench of its own asks again whether the project's build events may run.
    void Start()
    {
        Ide.reset();
        Ide.emplace(Workbench::TStartup{.Package = Host.Package()});
        Ide->Open(Example.Group());
    }

    TForm& Window()
    {
        ClickMenuEntry("Anvilor");
        for (TForm* form : Screen::Forms())
            if (form->Caption() == "Anvilor") {
                auto& profiles = Named<TListView>(*form, "lvProjectProfiles");
                EXPECT_TRUE(PumpUntil([&] { return form->Showing() && profiles.Count() == 1; }));
                PumpFor(std::chrono::milliseconds(300));
                return *form;
            }
        throw std::runtime_error("no Anvilor window");
    }

    /// Builds profile "Two" and lets the person act once the first step's build waits in its progress window; the
    /// build then goes on to its end, and the test waits until the window's run has: a run that went on to its second
    /// step would have built it by then.
    static void WhileTheFirstStepBuilds(TForm& AWindow, const std::function<void()>& AAct)
    {
        const TBuildHold hold(*IdeService<IOTAModuleServices>()->GetActiveProject());
        bool acted = false;
        const TModalAnswer trust(mrYes);
        const TModalAnswer progress([&](TForm& AProgress) {
            ASSERT_TRUE(PumpUntil([&] { return hold.Reached(); }));
            // A person acts once the progress window is up: the window manager gives a window that it maps the focus,
            // which a busy desktop may do only after the person's click elsewhere.
            ASSERT_TRUE(PumpUntil([&] { return AProgress.Active(); })) << "the progress window is shown";
            AAct();
            acted = true;
            hold.Release();
            EXPECT_TRUE(PumpUntil([&] { return AProgress.ModalResult() != mrNone; }, std::chrono::minutes(2)));
        });
        ClickAt(Named<TButton>(AWindow, "btnProjectBuild").ScreenRect().CenterPoint());
        EXPECT_TRUE(PumpUntil([&] { return acted && !RunActive(AWindow); }, std::chrono::minutes(2)));
    }

    /// Whether the window's run goes on. Closed, the window lets its run go and shows none.
    static bool RunActive(TForm& AWindow) { return Named<TButton>(AWindow, "btnCancel").Enabled(); }

    TTestDesktop Desktop{{.Accessibility = false}};
    TApplication Application{{.Title = "Anvilor desktop test"}};
    TExample Example;
    THostInstallation Host{{"Kelm_AnvilorPlugin"}};
    std::optional<TTestWorkbench> Ide;
};

} // namespace

std::string Cancelling()
{
    return ShownText("Dock.Cancelling", "Cancelling after the current step...");
}

TEST_F(AnvilorOnADesktop, ItsCancelIsHeardWhileAStepBuildsAndStopsTheRunAfterThatStep)
{
    for (const bool floating : {false, true}) {
        Start();
        auto& window = Window();
        if (floating)
            Float(window, TFloatBy::fbButton);
        auto& state = Named<TLabel>(window, "lblRunState");
        auto& steps = Named<TListView>(window, "lvSteps");
        const TBuildCount count;
        std::string cancelling;
        WhileTheFirstStepBuilds(window, [&] {
            ClickAt(Named<TButton>(window, "btnCancel").ScreenRect().CenterPoint());
            EXPECT_TRUE(PumpUntil([&] { return state.Caption() == Cancelling(); })) << state.Caption();
            cancelling = state.Caption();
        });
        EXPECT_EQ(cancelling, Cancelling()) << floating;
        EXPECT_EQ(count.Builds(), 1) << floating;
        EXPECT_EQ(state.Caption(), ShownFormat("Dock.RunDone", "%s: %d OK, %d failed, %d not run", "Two", 1, 0, 1));
        ASSERT_EQ(steps.Count(), 2);
        EXPECT_EQ(steps.Item(0).Cell(2), "OK");
        EXPECT_EQ(steps.Item(1).Cell(6), ShownText("Run.Cancelled", "Not run - the run was cancelled."));
    }
}

TEST_F(AnvilorOnADesktop, ClosedWhileAStepBuildsItLetsThatStepEndAndStartsNoOther)
{
    const struct
    {
        std::string Way;
        std::optional<TFloatBy> Floating;
        bool WindowManager;
    } ways[]{{"the close box of its pane", std::nullopt, false},
             {"the close box of its floating pane", TFloatBy::fbButton, false},
             {"the window manager", TFloatBy::fbTitle, true}};
    for (const auto& way : ways) {
        Start();
        auto& window = Window();
        if (way.Floating)
            Float(window, *way.Floating);
        const TBuildCount count;
        WhileTheFirstStepBuilds(window, [&] {
            if (way.WindowManager) {
                // A person makes it the active window first; the progress window is.
                ActivateByClick(window);
                FakeKeys({{KeySymbol::AltL}, KeySymbol::F1 + 3});
            } else
                ClickAt(PaneTitle(window, 10));
            EXPECT_TRUE(PumpUntil([&] { return !window.Visible(); })) << way.Way;
        });
        EXPECT_FALSE(window.Visible()) << way.Way;
        EXPECT_EQ(count.Builds(), 1) << way.Way;
        EXPECT_EQ(&Window(), &window);
        EXPECT_EQ(Named<TListView>(window, "lvSteps").Count(), 0) << way.Way;
        EXPECT_EQ(Named<TLabel>(window, "lblRunState").Caption(), ShownText("Dock.NoRun", "No run yet")) << way.Way;
    }
}

TEST_F(AnvilorOnADesktop, FloatingItStaysBelowTheProgressWindowOfAFailedBuildAndClosesWhileThatWaitsForOk)
{
    Example.Write("Invoice/Invoice.dpr", ReplaceAll(Example.Read("Invoice/Invoice.dpr"), "Bill.Free;", "Bill.Freed;"));
    // Floated with its button, and then closed floating, so that the next workbench opens it floating where it was.
    for (const bool reopened : {false, true}) {
        Start();
        auto& window = Window();
        if (reopened)
            ASSERT_TRUE(ShownWindow(window.Caption()).has_value()) << "it opens floating, as it was closed";
        else
            Float(window, TFloatBy::fbButton);
        const TBuildCount count;
        bool answered = false;
        const TModalAnswer progress([&](TForm& AProgress) {
            auto& button = Named<TButton>(AProgress, "CloseButton");
            ASSERT_TRUE(PumpUntil([&] { return button.Caption() == "OK"; }, std::chrono::minutes(2)))
                << "the build fails";
            PumpFor(std::chrono::milliseconds(300));
            const auto shown = ShownWindow(AProgress.Caption());
            ASSERT_TRUE(shown.has_value());
            EXPECT_FALSE(Covers(window.Caption(), *shown)) << reopened;
            // A person reaches the floating window, which the window manager then raises, and closes it with its
            // keys.
            ActivateByClick(window);
            EXPECT_FALSE(Covers(window.Caption(), *shown)) << "it covers the progress window's OK; " << reopened;
            FakeKeys({{KeySymbol::AltL}, KeySymbol::F1 + 3});
            EXPECT_TRUE(PumpUntil([&] { return !window.Visible(); })) << reopened;
            EXPECT_TRUE(AProgress.Visible()) << "the window manager's close went to the progress window";
            ClickAt(button.ScreenRect().CenterPoint());
            EXPECT_TRUE(PumpUntil([&] { return AProgress.ModalResult() != mrNone; }));
            answered = true;
        });
        ClickAt(Named<TButton>(window, "btnProjectBuild").ScreenRect().CenterPoint());
        EXPECT_TRUE(PumpUntil([&] { return answered && !RunActive(window); }, std::chrono::minutes(2)));
        EXPECT_EQ(count.Builds(), 1);
        EXPECT_FALSE(window.Visible());
    }
}
