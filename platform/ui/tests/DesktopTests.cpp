// Forms on a real desktop, with a window manager, as this test program's only application.
#include "platform/os/Process.h"
#include "platform/ui/Form.h"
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

} // namespace
} // namespace Kelm::Testing
