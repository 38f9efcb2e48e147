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
    /// build then goes on to its end, and the test waits until the run has.
    static void WhileTheFirstStepBuilds(TForm& AWindow, const std::function<void()>& AAct)
    {
        const TBuildHold hold(*IdeService<IOTAModuleServices>()->GetActiveProject());
        bool acted = false;
        const TModalAnswer trust(mrYes);
        const TModalAnswer progress([&](TForm& AProgress) {
            ASSERT_TRUE(PumpUntil([&] { return hold.Reached(); }));
            AAct();
            acted = true;
            hold.Release();
            EXPECT_TRUE(PumpUntil([&] { return AProgress.ModalResult() != mrNone; }, std::chrono::minutes(2)));
        });
        ClickAt(Named<TButton>(AWindow, "btnProjectBuild").ScreenRect().CenterPoint());
        auto& cancel = Named<TButton>(AWindow, "btnCancel");
        EXPECT_TRUE(
            PumpUntil([&] { return acted && (!AWindow.Visible() || !cancel.Enabled()); }, std::chrono::minutes(2)));
        // Long enough for a second step's build to begin, were one to start.
        PumpFor(std::chrono::seconds(1));
    }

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
    auto& window = Window();
    auto& state = Named<TLabel>(window, "lblRunState");
    auto& steps = Named<TListView>(window, "lvSteps");
    const TBuildCount count;
    std::string cancelling;
    WhileTheFirstStepBuilds(window, [&] {
        ClickAt(Named<TButton>(window, "btnCancel").ScreenRect().CenterPoint());
        EXPECT_TRUE(PumpUntil([&] { return state.Caption() == Cancelling(); })) << state.Caption();
        cancelling = state.Caption();
    });
    EXPECT_EQ(cancelling, Cancelling());
    EXPECT_EQ(count.Builds(), 1);
    EXPECT_EQ(state.Caption(), ShownFormat("Dock.RunDone", "%s: %d OK, %d failed, %d not run", "Two", 1, 0, 1));
    ASSERT_EQ(steps.Count(), 2);
    EXPECT_EQ(steps.Item(0).Cell(2), "OK");
    EXPECT_EQ(steps.Item(1).Cell(6), ShownText("Run.Cancelled", "Not run - the run was cancelled."));
}

TEST_F(AnvilorOnADesktop, ClosedWhileAStepBuildsItLetsThatStepEndAndStartsNoOther)
{
    const struct
    {
        std::string Way;
        bool Floating;
    } ways[]{{"the close box of its pane", false}, {"the window manager", true}};
    for (const auto& way : ways) {
        Start();
        auto& window = Window();
        if (way.Floating) {
            ClickAt(PaneTitle(window), true);
            ASSERT_TRUE(PumpUntil([&] {
                return std::ranges::any_of(ListProcessWindows(getpid()),
                                           [](const TForeignWindow& AWindow) { return AWindow.Title == "Anvilor"; });
            })) << "the pane floats";
            PumpFor(std::chrono::milliseconds(300));
        }
        const TBuildCount count;
        WhileTheFirstStepBuilds(window, [&] {
            if (way.Floating) {
                // A person makes it the active window first; the progress window is.
                ClickAt(Named<TLabel>(window, "lblRunState").ScreenRect().CenterPoint());
                PumpFor(std::chrono::milliseconds(300));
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
