#include "platform/os/FileWrite.h"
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
    WorkbenchProgram() { CopyFile(BinPath("kelm-workbench"), Program); }

    TExample Folder;
    std::string Program = Folder.Path("kelm-workbench");
    std::string Libraries = "LD_LIBRARY_PATH=" + BinPath("");
};

TEST_F(WorkbenchProgram, ExplainsItselfAndWhatItCannotOpen)
{
    const std::tuple<std::string, int, std::string> cases[] = {
        {"--help", 0, "Usage: kelm-workbench"},
        {"--theme=blue", 2, "Unknown option or value: --theme=blue"},
        {Folder.Path("None.dproj"), 1, "File not found: " + Folder.Path("None.dproj")},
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

TEST_F(WorkbenchProgram, RunsWithoutItsPackageAndSaysSo)
{
    const TChildWorkbench workbench(
        {.Arguments = {"--language=de", Folder.Group()}, .Environment = {Libraries}, .Program = Program});
    EXPECT_THAT(workbench.Output(), ContainsRegex("nicht geladen.*Kelm_IdeHost.so"));
}

TEST_F(WorkbenchProgram, ASignalEndsItInOrderWhileADialogIsOpen)
{
    CopyFile(BinPath("../tests/modules/WorkbenchTestPackage.so"), Folder.Path("Kelm_IdeHost.so"));
    for (const int signal : {SIGTERM, SIGINT}) {
        TChildWorkbench workbench(
            {.Arguments = {Folder.Group(), Folder.Unit()}, .Environment = {Libraries}, .Program = Program});
        ASSERT_TRUE(workbench.WaitForOutput("dialog is open"));
        EXPECT_EQ(workbench.Stop(signal), 0);
        EXPECT_THAT(workbench.Output(), ContainsRegex("dialog has ended.*wizard is released"));
    }
}

} // namespace
} // namespace Kelm::Testing
