// Forms on a real desktop, with a window manager, as this test program's only application.
#include "platform/os/Process.h"
#include "platform/ui/Form.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/testing/UiTest.h"
#include "platform/x11/ForeignWindows.h"
#include "platform/x11/testing/TestDesktop.h"

#include <unistd.h>

namespace Kelm::Testing {
namespace {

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
    ASSERT_EQ(RunAndCapture({.Program = "xdotool", .Arguments = {"windowclose", std::to_string(AWindow)}}).ExitCode, 0);
}

TEST(FormOnADesktop, AWindowThatAnotherProgramDestroyedCountsAsClosedAndOpensAgain)
{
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
    EXPECT_TRUE(PumpUntil([&] {
        const auto shown = WindowTitled("Lost and found");
        return shown && *shown != *window;
    }));
}

void Xdotool(const std::vector<std::string>& AArguments)
{
    ASSERT_EQ(RunAndCapture({.Program = "xdotool", .Arguments = AArguments}).ExitCode, 0);
}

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
    PumpFor(900);
    Xdotool({"type", "d"});
    PumpFor(200);
    EXPECT_EQ(grid.Cell(0, 0), "abcd");

    grid.SetCell(0, 1, "old");
    const auto below = grid.ClientToScreen(grid.CellRect(0, 1).CenterPoint());
    Xdotool({"mousemove", std::to_string(below.X), std::to_string(below.Y), "click", "--repeat", "2", "--delay", "60",
             "1"});
    PumpFor(100);
    Xdotool({"key", "End", "type", "er"});
    PumpFor(900);
    Xdotool({"type", "!"});
    PumpFor(200);
    EXPECT_EQ(grid.Cell(0, 1), "older!") << "a double click opens the editor at once, and only once";
}

} // namespace
} // namespace Kelm::Testing
