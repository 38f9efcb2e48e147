/*
 * Starts a copy of the workbench program as a real child process and judges it from outside, by
 * exit code, output, windows and the settings it leaves behind. The fixture puts the copy into a
 * scratch folder and passes the library path with each start. Runs that end by themselves go
 * through RunAndCapture with a timeout, while those that stay open are held by TChildWorkbench and
 * ended with Stop or by its destruction.
 */
#include "platform/os/FileWrite.h"
#include "platform/x11/ForeignWindows.h"
#include "platform/x11/testing/TestDesktop.h"
#include "workbench/testing/ChildWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

/// A copy of the program with no host beside it, so that these tests do not depend on the add-ons.
class WorkbenchProgram : public testing::Test
{
protected:
    // The body runs after the members are initialised, so Program already names a path inside
    // Folder.
    WorkbenchProgram() { CopyFile(BinPath("kelm-workbench"), Program); }

    TExample Folder;
    std::string Program = Folder.Path("kelm-workbench");
    // The copy lies outside the build's folder, so the loader is told where the shared libraries
    // are.
    std::string Libraries = "LD_LIBRARY_PATH=" + BinPath("");
};

TEST_F(WorkbenchProgram, ExplainsItselfAndWhatItCannotOpen)
{
    // Each case holds the argument, the exit code and a part of the output. A wrong option ends
    // with 2, a file that cannot be opened with 1. The broken group is written while the table is
    // being built, and Write returns its path.
    const std::tuple<std::string, int, std::string> cases[] = {
        {"--help", 0, "Usage: kelm-workbench"},
        {"--theme=blue", 2, "Unknown option or value: --theme=blue"},
        {Folder.Path("None.dproj"), 1, "File not found: " + Folder.Path("None.dproj")},
        {Folder.Path("HB.dpr"), 1, "File not found: " + Folder.Path("HB.dpr")},
        {Folder.Write("Bad.groupproj", "<Project><"), 1, "Bad.groupproj is not a valid project file"},
    };
    for (const auto& [argument, exitCode, text] : cases) {
        const auto run = RunAndCapture(
            {.Program = Program, .Arguments = {argument}, .Environment = {Libraries, "DISPLAY", "WAYLAND_DISPLAY"}},
            {.Timeout = std::chrono::seconds(100)});
        EXPECT_EQ(run.ExitCode, exitCode) << argument;
        EXPECT_THAT(run.Output, HasSubstr(text));
    }
}

TEST_F(WorkbenchProgram, RunsHeadlessWhenNoXServerAnswersOnItsDisplay)
{
    const auto run = RunAndCapture({.Program = Program,
                                    .Arguments = {Folder.Path("None.dproj")},
                                    .Environment = {Libraries, "DISPLAY=:65000", "WAYLAND_DISPLAY"}},
                                   {.Timeout = std::chrono::seconds(100)});
    // Both messages are expected: the missing file is reported only if the program went on after
    // the display had failed.
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_THAT(run.Output, HasSubstr("no X server answers on the display :65000, so the workbench runs headless"));
    EXPECT_THAT(run.Output, HasSubstr("File not found: " + Folder.Path("None.dproj")));
}

TEST_F(WorkbenchProgram, RunsWithoutItsPackageAndSaysSo)
{
    const TChildWorkbench workbench(
        {.Arguments = {"--language=de", Folder.Group()}, .Environment = {Libraries}, .Program = Program});
    // The German wording shows that the language option already applies to this early message.
    EXPECT_THAT(workbench.Output(), ContainsRegex("nicht geladen.*Kelm_IdeHost.so"));
}

TEST_F(WorkbenchProgram, KeepsItsWindowWithItsFrameOnTheScreen)
{
    const TTestDesktop desktop({.Accessibility = false});
    auto environment = desktop.Environment();
    environment.push_back(Libraries);
    const TScratchFolder user;
    // As large as the screen, which leaves no room for the title bar; then where it was last time.
    for (const auto* stored : {R"({"MainWindow":{"Width":"1280","Height":"1024"}})",
                               R"({"MainWindow":{"Left":"300","Top":"200","Width":"900","Height":"700",
                                  "FrameLeft":"1","FrameTop":"20","FrameRight":"1","FrameBottom":"5"}})"}) {
        // The user folder is shared by both rounds, so the second text replaces whatever the first
        // round left there.
        user.Write("APPDATA/Kelm/workbench.json", stored);
        TChildWorkbench workbench({.Arguments = {Folder.Group()},
                                   .Environment = environment,
                                   .UserFolder = user.Path(),
                                   .OnScreen = true,
                                   .Program = Program});
        std::optional<TForeignWindow> window;
        ASSERT_TRUE(WaitUntil([&] {
            const auto windows = ListProcessWindows(workbench.ProcessId());
            const auto main = std::ranges::find_if(windows, [](const auto& AWindow) { return AWindow.HasCaption; });
            // A window counts only once its frame has a top edge. Measured earlier, the outer
            // rectangle would leave out the title bar and the checks below would prove little.
            if (main != windows.end() && main->Frame.Top > 0)
                window = *main;
            return window.has_value();
        }));
        const auto outer = window->OuterRect();
        EXPECT_GE(outer.Top, 0) << stored;
        EXPECT_GE(outer.Left, 0) << stored;
        EXPECT_LE(outer.Bottom, 1024) << stored;
        EXPECT_LE(outer.Right, 1280) << stored;
        // Only the second round stores a width of 900. Its window ends at 300 + 900 = 1200 and 200
        // + 700 = 900, inside 1280 by 1024, so it has to come back exactly where it was.
        if (window->Rect.Width() == 900) {
            EXPECT_EQ(window->Rect.TopLeft(), (TPoint{300, 200}));
        }
        EXPECT_EQ(workbench.Stop(), 0);
    }
    // Read after the last Stop. Any top frame from 20 to 29 passes, with or without a space after
    // the colon.
    EXPECT_THAT(user.Read("APPDATA/Kelm/workbench.json"), ContainsRegex(R"("FrameTop": ?"2[0-9]")"));
}

TEST_F(WorkbenchProgram, ASignalEndsItInOrderWhileADialogIsOpen)
{
    // Takes the name of the package that the test above found missing, so here the workbench has
    // one to load.
    CopyFile(BinPath("../tests/modules/WorkbenchTestPackage.so"), Folder.Path("Kelm_IdeHost.so"));
    for (const int signal : {SIGTERM, SIGINT}) {
        TChildWorkbench workbench(
            {.Arguments = {Folder.Group(), Folder.Unit()}, .Environment = {Libraries}, .Program = Program});
        // Without this wait the signal could arrive before the dialog is open, and the test would
        // miss its case.
        ASSERT_TRUE(workbench.WaitForOutput("dialog is open"));
        EXPECT_EQ(workbench.Stop(signal), 0);
        // The pattern also fixes the order: the dialog ends first, then the wizard is released.
        EXPECT_THAT(workbench.Output(), ContainsRegex("dialog has ended.*wizard is released"));
    }
}

} // namespace
} // namespace Kelm::Testing
