// Forms on a real desktop, with a window manager, as this test program's only application.
#include "platform/os/Process.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ModalExemption.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/UiTest.h"
#include "platform/x11/ForeignWindows.h"
#include "platform/x11/Input.h"
#include "platform/x11/testing/TestDesktop.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <unistd.h>

namespace Kelm::Testing {
namespace {

// The title must match in full and the first match wins, so a test gives each of its windows a
// caption of its own. An empty result means "not yet": callers ask again inside PumpUntil.
std::optional<uint32_t> WindowTitled(const std::string& ATitle)
{
    for (const auto& window : ListProcessWindows(getpid()))
        if (window.Title == ATitle)
            return window.Handle;
    return std::nullopt;
}

/// As a tool that kills windows does it, from another program.
void DestroyWindow(uint32_t AWindow)
{
    // ASSERT_EQ returns from this helper alone. A failed xdotool marks the test as failed, but the
    // calling test runs on with its next line.
    ASSERT_EQ(RunAndCapture({.Program = "xdotool", .Arguments = {"windowclose", std::to_string(AWindow)}}).ExitCode, 0);
}

TEST(FormOnADesktop, AWindowThatAnotherProgramDestroyedCountsAsClosedAndOpensAgain)
{
    // The desktop is made first and so is destroyed last, after the application and the form that
    // have their windows on it.
    const TTestDesktop desktop({.Accessibility = false});
    TApplication application({.Title = "Desktop test"});
    ASSERT_FALSE(application.Headless());
    TForm form;
    form.SetCaption("Lost and found");
    form.SetClientSize(300, 200);
    int closed = 0;
    form.OnClose = [&](TCloseAction&) { ++closed; };
    ShowAndWait(form);
    std::optional<uint32_t> window;
    ASSERT_TRUE(PumpUntil([&] { return (window = WindowTitled("Lost and found")).has_value(); }));

    DestroyWindow(*window);
    ASSERT_TRUE(PumpUntil([&] { return !form.Visible(); }));
    EXPECT_EQ(closed, 1);
    form.Show();
    // Comparing with the destroyed handle makes sure that a new window bears the title, not a
    // stale entry for the old one.
    EXPECT_TRUE(PumpUntil([&] {
        const auto shown = WindowTitled("Lost and found");
        return shown && *shown != *window;
    }));
}

void Xdotool(const std::vector<std::string>& AArguments)
{
    ASSERT_EQ(RunAndCapture({.Program = "xdotool", .Arguments = AArguments}).ExitCode, 0);
}

// The condition turns true when the time is up, so events are handled throughout, which a plain
// sleep would not do. It serves as a pause between inputs and gives something unwanted time to
// happen.
void PumpFor(int AMilliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMilliseconds);
    (void)PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
}

TEST(FormOnADesktop, KeysTypedRightAfterAClickOnTheCurrentCellAreAllKept)
{
    const TTestDesktop desktop({.Accessibility = false});
    TApplication application({.Title = "Desktop test"});
    TForm form;
    auto& grid = form.Make<TStringGrid>();
    grid.SetRowCount(2);
    form.SetLayout(Column({Grow(grid)}));
    form.SetClientSize(300, 200);
    ShowAndWait(form);
    grid.SetRow(0);
    const auto cell = grid.ClientToScreen(grid.CellRect(0, 0).CenterPoint());
    Xdotool({"mousemove", std::to_string(cell.X), std::to_string(cell.Y), "click", "1"});
    PumpFor(100);
    Xdotool({"type", "--delay", "40", "abc"});
    // The wait gives an opening of the editor that the click had put off time to come due. If it
    // opened again then and selected the text, the d would replace abc instead of following it.
    PumpFor(900);
    Xdotool({"type", "d"});
    EXPECT_TRUE(PumpUntil([&] { return grid.Cell(0, 0) == "abcd"; })) << grid.Cell(0, 0);

    grid.SetCell(0, 1, "old");
    const auto below = grid.ClientToScreen(grid.CellRect(0, 1).CenterPoint());
    Xdotool({"mousemove", std::to_string(below.X), std::to_string(below.Y), "click", "--repeat", "2", "--delay", "60",
             "1"});
    PumpFor(100);
    // End drops a selection and puts the caret behind "old", so that "er" makes "older". An editor
    // that opened a second time during the next pause could select the text again, and "!" would
    // then stand alone.
    Xdotool({"key", "End", "type", "er"});
    PumpFor(900);
    Xdotool({"type", "!"});
    EXPECT_TRUE(PumpUntil([&] { return grid.Cell(0, 1) == "older!"; }))
        << grid.Cell(0, 1) << ": a double click opens the editor at once, and only once";
}

TEST(FormOnADesktop, AWheelTurnedOverALabelReachesEachControlAroundItOnceUntilOneTakesIt)
{
    const TTestDesktop desktop({.Accessibility = false});
    TApplication application({.Title = "Desktop test"});
    TForm form;
    auto& panel = form.Make<TPanel>();
    auto& label = panel.Make<TLabel>({}, "Turn the wheel here");
    panel.SetLayout(Column({label, Stretch()}));
    form.SetLayout(Column({Grow(panel)}));
    form.SetClientSize(300, 200);
    ShowAndWait(form);
    std::vector<std::string> heard;
    // The handler holds this by reference, so the test can switch the panel between taking the
    // wheel and passing it on without setting a new handler.
    bool panelTakesIt = true;
    panel.OnMouseWheel = [&](TMouseEvent& event) {
        heard.push_back("panel " + std::to_string(event.WheelDelta));
        event.Handled = panelTakesIt;
    };
    form.OnMouseWheel = [&](TMouseEvent&) { heard.emplace_back("form"); };
    const auto point = label.ClientToScreen({5, 5});
    const auto turnWheel = [&] {
        heard.clear();
        // X11 reports one notch of the wheel, turned down, as button 5; it arrives as a delta of
        // -120.
        Xdotool({"mousemove", std::to_string(point.X), std::to_string(point.Y), "click", "5"});
        (void)PumpUntil([&] { return !heard.empty(); });
        // The wait above ends at the first handler heard. These 200 ms let a second delivery, to
        // the panel again or to the form, show up in the list.
        PumpFor(200);
    };

    turnWheel();
    EXPECT_THAT(heard, testing::ElementsAre("panel -120"));
    panelTakesIt = false;
    turnWheel();
    EXPECT_THAT(heard, testing::ElementsAre("panel -120", "form"));
}

/// What the window manager says of a window, as xprop prints it.
std::string WindowProperties(uint32_t AWindow)
{
    // The exit code of xprop is not looked at, so a failed call reads like a window without
    // actions. That an action is absent proves something once another, such as CLOSE, is in the
    // same output.
    return RunAndCapture({.Program = "xprop",
                          .Arguments = {"-id", std::to_string(AWindow), "_NET_WM_ALLOWED_ACTIONS", "WM_NORMAL_HINTS",
                                        "_MOTIF_WM_HINTS"}})
        .Output;
}

bool Offers(const std::string& AProperties, const std::string& AAction)
{
    return AProperties.find("_NET_WM_ACTION_" + AAction) != std::string::npos;
}

/// The frame's buttons that the window asks for; openbox draws only these, though it still lists its own actions.
struct TFrameButtons
{
    bool Minimise = true;
    bool Maximise = true;
};

// The decorations count when the flags say that they are given, unless the bit for all of them is
// set. With flags 0x3 and decorations 0x1a neither button is asked for, as 0x1a holds neither 0x20
// nor 0x40; with 0x3a minimise alone is. Absent or unreadable hints give both buttons.
TFrameButtons FrameButtons(const std::string& AProperties)
{
    constexpr unsigned decorationsGiven = 0x2, all = 0x1, minimise = 0x20, maximise = 0x40;
    unsigned flags = 0, functions = 0, decorations = 0;
    const auto at = AProperties.find("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = ");
    if (at == std::string::npos ||
        std::sscanf(AProperties.c_str() + at, "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = %x, %x, %x", &flags, &functions,
                    &decorations) != 3 ||
        !(flags & decorationsGiven) || (decorations & all))
        return {};
    return {.Minimise = (decorations & minimise) != 0, .Maximise = (decorations & maximise) != 0};
}

TEST(FormOnADesktop, ADialogKeepsItsSizeAndAsksForNoMinimiseOrMaximiseButtonWhileAWindowMayBeSized)
{
    const TTestDesktop desktop({.Accessibility = false});
    TApplication application({.Title = "Desktop test"});
    TForm dialog;
    dialog.SetCaption("Fixed dialog");
    dialog.SetBorderStyle(bsDialog);
    dialog.SetClientSize(300, 200);
    TForm sizeable;
    sizeable.SetCaption("Sizeable window");
    sizeable.SetClientSize(300, 200);
    ShowAndWait(dialog);
    ShowAndWait(sizeable);
    std::optional<uint32_t> fixedWindow, sizeableWindow;
    // The window manager lists the allowed actions once it manages the window. Waiting for CLOSE
    // on both windows keeps the checks for absent actions below from passing on an empty list.
    ASSERT_TRUE(PumpUntil([&] {
        fixedWindow = WindowTitled("Fixed dialog");
        sizeableWindow = WindowTitled("Sizeable window");
        return fixedWindow && sizeableWindow && Offers(WindowProperties(*fixedWindow), "CLOSE") &&
               Offers(WindowProperties(*sizeableWindow), "CLOSE");
    }));

    const auto fixed = WindowProperties(*fixedWindow);
    for (const auto* action : {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"})
        EXPECT_FALSE(Offers(fixed, action)) << action << "\n" << fixed;
    EXPECT_FALSE(FrameButtons(fixed).Minimise) << fixed;
    EXPECT_FALSE(FrameButtons(fixed).Maximise) << fixed;
    EXPECT_NE(fixed.find("minimum size: 300 by 200"), std::string::npos) << fixed;
    EXPECT_NE(fixed.find("maximum size: 300 by 200"), std::string::npos) << fixed;
    const auto other = WindowProperties(*sizeableWindow);
    for (const auto* action : {"MAXIMIZE_HORZ", "RESIZE"})
        EXPECT_TRUE(Offers(other, action)) << action << "\n" << other;
    EXPECT_TRUE(FrameButtons(other).Minimise) << other;
    EXPECT_TRUE(FrameButtons(other).Maximise) << other;

    dialog.SetClientSize(360, 220);
    EXPECT_TRUE(PumpUntil([&] { return dialog.ClientWidth() == 360 && dialog.ClientHeight() == 220; }))
        << "code still sizes a dialog";
    // The size hints have to follow the new size, or the window manager could hold the dialog to
    // 300 by 200. They are read afresh on each turn.
    EXPECT_TRUE(PumpUntil([&] {
        const auto resized = WindowProperties(*fixedWindow);
        return resized.find("maximum size: 360 by 220") != std::string::npos;
    })) << WindowProperties(*fixedWindow);
}

TEST(FormOnADesktop, AnExemptFormTakesClicksWhileAModalFormKeepsThePersonFromEverythingElse)
{
    const TTestDesktop desktop({.Accessibility = false});
    TApplication application({.Title = "Desktop test"});
    std::vector<std::string> clicked;
    // The handler copies AName, as it runs after this call has returned, but refers to clicked,
    // the one list in which buttons and commands alike record their order.
    const auto button = [&](TWinControl& AParent, const std::string& AName) -> TButton& {
        auto& made = AParent.Make<TButton>(AName, AName);
        made.OnClick = [&clicked, AName] { clicked.push_back(AName); };
        return made;
    };
    // The exempt form is docked in a window whose other parts stay out of reach.
    TForm host;
    host.SetCaption("Host");
    auto& beside = button(host, "beside");
    TForm pane(&host);
    pane.SetParent(&host);
    auto& reached = button(pane, "reached");
    pane.SetLayout(Column({reached}));
    pane.Show();
    host.SetLayout(Row({beside, Grow(pane)}));
    host.SetClientSize(400, 200);
    // Fixed places keep the windows apart, so that a click meant for one does not land on another:
    // the host ends at 450 across, the other two start at 600, one at 50 down and one at 400.
    host.Position = poDesigned;
    host.SetBounds(50, 50, 400, 200);
    TForm aside;
    aside.SetCaption("Aside");
    auto& other = button(aside, "other");
    aside.SetLayout(Column({other}));
    aside.Position = poDesigned;
    aside.SetBounds(600, 50, 200, 100);
    // Each window has a command of its own on a key.
    const auto command = [&](TComponent& AOwner, const std::string& AName, const char* AKey) {
        AOwner.Make<TActionList>(AName + "Actions")
            .Add(
                AName, AName, [&clicked, AName] { clicked.push_back(AName); }, TextToShortCut(AKey));
    };
    command(host, "hostKey", "Ctrl+N");
    command(pane, "paneKey", "Ctrl+M");
    ShowAndWait(host);
    ShowAndWait(aside);
    PumpFor(300);

    // A fixed wait follows the click, because a click that must have no effect gives nothing to
    // wait for.
    const auto click = [](const TControl& AControl) {
        const auto center = AControl.ScreenRect().CenterPoint();
        FakeClick(center.X, center.Y, TPointerButton::Left, false);
        PumpFor(300);
    };
    // A click that reaches its button is heard, and the window manager makes the button's window the active one; a
    // busy desktop takes its time over both, and keys pressed before then go elsewhere.
    const auto clickAndWait = [&](const TControl& AControl, const TForm& AWindow) {
        const auto heard = clicked.size();
        click(AControl);
        EXPECT_TRUE(PumpUntil([&] { return clicked.size() > heard && AWindow.Active(); })) << AWindow.Caption();
    };
    TForm dialog;
    dialog.SetCaption("Modal");
    dialog.Position = poDesigned;
    dialog.SetBounds(600, 400, 200, 100);
    // ShowModal returns once the dialog has its result, so what the person does has to run from a
    // timer inside the modal loop. It fires once: the steps pump events for longer than its
    // interval, and a repeating timer could start them again in between.
    TTimer person;
    person.SingleShot = true;
    person.SetInterval(300);
    person.OnTimer = [&] {
        for (const auto* control : std::initializer_list<const TControl*>{&beside, &other})
            click(*control);
        clickAndWait(reached, host);
        // The exempt form's own key works, but not that of the window around it.
        for (const uint32_t key : {'m', 'n'})
            FakeKeys({{KeySymbol::ControlL}, key});
        // The two entries are "reached" and "paneKey". The 300 ms that follow are for Ctrl+N,
        // which must not add a third.
        EXPECT_TRUE(PumpUntil([&] { return clicked.size() >= 2; }));
        PumpFor(300);
        // The window manager's close of a window that the modal form keeps from the person.
        click(aside);
        // F1 + 3 is F4, as the symbols of the function keys follow one another, so this is Alt+F4
        // for the window just clicked.
        FakeKeys({{KeySymbol::AltL}, KeySymbol::F1 + 3});
        PumpFor(300);
        EXPECT_TRUE(aside.Visible());
        EXPECT_FALSE(WindowRegistry::Find(beside.Handle())->Enabled);
        EXPECT_TRUE(WindowRegistry::Find(reached.Handle())->Enabled);
        dialog.SetModalResult(mrOk);
    };
    {
        // The exemption lasts for this block and so covers the whole of ShowModal. The timer is
        // started just before, to fire once the modal loop runs.
        const TModalExemption exemption(pane);
        person.SetEnabled(true);
        EXPECT_EQ(dialog.ShowModal(), mrOk);
    }
    EXPECT_THAT(clicked, testing::ElementsAre("reached", "paneKey"));
    clicked.clear();
    clickAndWait(beside, host);
    clickAndWait(other, aside);
    clickAndWait(reached, host);
    FakeKeys({{KeySymbol::ControlL}, 'n'});
    EXPECT_TRUE(PumpUntil([&] { return clicked.size() == 4; }));
    EXPECT_THAT(clicked, testing::ElementsAre("beside", "other", "reached", "hostKey")) << "all is in reach again";
}

TEST(FormOnADesktop, AModalMessageAsksForNoMinimiseOrMaximiseButton)
{
    const TTestDesktop desktop({.Accessibility = false});
    TApplication application({.Title = "Desktop test"});
    TForm main;
    main.SetCaption("Main window");
    ShowAndWait(main);
    std::string properties;
    // The answer has to be in place before ShowMessage, which blocks until its form is closed.
    const TModalAnswer answer([&](TForm& AMessage) {
        std::optional<uint32_t> window;
        // An ASSERT here would leave the lambda before SetModalResult, and ShowMessage would go on
        // waiting. The last text read stays in properties for the checks after the window is gone.
        EXPECT_TRUE(PumpUntil([&] {
            window = WindowTitled(AMessage.Caption());
            return window && Offers(properties = WindowProperties(*window), "CLOSE");
        }));
        AMessage.SetModalResult(mrOk);
    });
    ShowMessage("A fixed message");
    EXPECT_FALSE(FrameButtons(properties).Minimise) << properties;
    EXPECT_FALSE(FrameButtons(properties).Maximise) << properties;
    EXPECT_FALSE(Offers(properties, "RESIZE")) << properties;
}

} // namespace
} // namespace Kelm::Testing
