// A workbench killed in the middle of a save, as a crash or a power cut would stop it, and the next start after it.
#include "platform/os/Directory.h"
#include "platform/os/FileReader.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/runtime/TimeLimits.h"
#include "tests/agent/AgentFixture.h"

namespace Kelm::Testing {
namespace {

using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

struct TKilledSave
{
    const char* Tool;
    std::function<TJson(const TAgentExample&)> Arguments;
};

/// Files of ours that may stand beside the user's: the temporary files of saves.
std::vector<std::string> Leftovers(const TAgentExample& AExample)
{
    return ListFiles(AExample.Path("Invoice"), "*.4B454C4D-*.tmp");
}

/// The code insight's folders in the temporary folder.
std::vector<std::string> InsightFolders(const std::string& ATemporary)
{
    return ListDirectories(ATemporary, "kelm-insight-*");
}

/// Whether every thread of the process has a tracer.
bool IsTraced(int AProcessId)
{
    const auto threads = ListDirectory(fmt::format("/proc/{}/task", AProcessId));
    return !threads.empty() && std::ranges::all_of(threads, [](const TDirectoryEntry& AThread) {
        const auto status = TryReadFileBytes(AThread.Path + "/status").value_or("");
        const auto tracer = status.find("TracerPid:\t");
        return tracer != std::string::npos && status.compare(tracer + 11, 2, "0\n") != 0;
    });
}

/// Kills the workbench at its next rename, as a crash between the write of a temporary file and its rename would.
std::unique_ptr<TChildProcess> KillAtNextRename(int AProcessId)
{
    auto tracer = std::make_unique<TChildProcess>(TProcessOptions{
        .Program = "strace",
        .Arguments = {"-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
                      "inject=rename,renameat,renameat2:signal=KILL", "-p", std::to_string(AProcessId)}});
    EXPECT_TRUE(WaitUntil([&] { return IsTraced(AProcessId); }));
    return tracer;
}

TEST(KilledWorkbench, LeavesNothingOfOursBesideTheUsersFilesOnceItIsStartedAgain)
{
    const TKilledSave saves[] = {
        {"project_set_options",
         [](const TAgentExample&) {
             return TJson::Object({{"project", "Invoice"}, {"option", "defines"}, {"value", "X"}});
         }},
        {"text_replace",
         [](const TAgentExample& AExample) {
             return TJson::Object({{"filePath", AExample.Unit()}, {"oldText", "unit"}, {"newText", "unit "}});
         }},
    };
    for (const auto& save : saves) {
        const TAgentExample example;
        const TScratchFolder user;
        const auto temporary = user.Path("tmp");
        ForceDirectories(temporary);
        const TChildOptions options{
            .Arguments = {example.Project()}, .Environment = {"TMPDIR=" + temporary}, .UserFolder = user.Path()};
        {
            TChildWorkbench killed(options);
            TMcpClient agent(killed.Port());
            const auto tracer = KillAtNextRename(killed.ProcessId());
            try {
                (void)agent.CallTool(save.Tool, save.Arguments(example));
            } catch (const std::exception&) {
                // The server went away with the workbench.
            }
            EXPECT_NE(killed.Stop(), 0);
        }
        ASSERT_THAT(Leftovers(example), SizeIs(1)) << save.Tool;
        ASSERT_THAT(InsightFolders(temporary), SizeIs(1)) << save.Tool;

        const TChildWorkbench next(options);
        EXPECT_THAT(Leftovers(example), IsEmpty()) << save.Tool;
        const auto folders = InsightFolders(temporary);
        ASSERT_THAT(folders, SizeIs(1)) << save.Tool;
        EXPECT_THAT(ExtractFileName(folders.front()),
                    testing::StartsWith(fmt::format("kelm-insight-{}-", next.ProcessId())));
    }
}

TEST(KilledWorkbench, LeavesNothingOfOursInAFolderThatTheNextStartDoesNotOpen)
{
    const TAgentExample example;
    const TScratchFolder user;
    const TScratchFolder elsewhere;
    const auto notes = elsewhere.Path("Notes.txt");
    const TChildOptions options{.Arguments = {example.Project()}, .UserFolder = user.Path()};
    {
        TChildWorkbench killed(options);
        TMcpClient agent(killed.Port());
        const auto tracer = KillAtNextRename(killed.ProcessId());
        try {
            (void)agent.CallTool("file_write", TJson::Object({{"filePath", notes}, {"content", "a note"}}));
        } catch (const std::exception&) {
            // The server went away with the workbench.
        }
        EXPECT_NE(killed.Stop(), 0);
    }
    ASSERT_THAT(ListFiles(elsewhere.Path(), "Notes.txt.4B454C4D-*.tmp"), SizeIs(1));

    const TChildWorkbench next(options);
    EXPECT_THAT(ListFiles(elsewhere.Path(), "Notes.txt.4B454C4D-*.tmp"), IsEmpty());
}

} // namespace
} // namespace Kelm::Testing
