// The workbench is told to quit while a call runs. Under the sanitizers a leak or a stray access changes the exit code.
#include "platform/mcp/testing/ServerProcess.h"
#include "platform/os/Files.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TimeLimits.h"
#include "tests/agent/AgentFixture.h"

#include <fmt/format.h>

namespace Kelm::Testing {
namespace {

using testing::HasSubstr;
using testing::Not;

// The base constructors are inherited so that QuittingSoon can pass its time limit through.
class Quitting : public TAgentTest
{
protected:
    using TAgentTest::TAgentTest;

    // Stop comes first, so that the output searched afterwards includes what the workbench printed
    // while it was ending.
    void ExpectOrderlyEnd()
    {
        EXPECT_EQ(Workbench.Stop(), 0) << Workbench.Output();
        EXPECT_THAT(Workbench.Output(), Not(HasSubstr("is still loaded")));
    }

    /// Leaves the IDE asking whether the project's build event, which never ends, may run.
    void CompileUpToTheQuestion()
    {
        // The shell writes its own process id to "pid" and then renames the file, so "started"
        // never appears without the number in it. The sleep keeps the build running until the test
        // quits.
        Succeed("project_set_options",
                ForProject(R"({"option": "preBuildEvent", "value": "echo $$ > pid; mv pid started; sleep 600"})"));
        ASSERT_EQ(Agent.CallTool("project_compile", ForProject()).Json()["dialogOpen"], true);
    }

    // Returns the process id of the shell that runs the build event. The event must have been
    // allowed first, or the wait runs out.
    int AwaitBuildEvent()
    {
        EXPECT_TRUE(WaitUntil([&] { return FileExists(Example.Path("Invoice/started")); }));
        return std::stoi(Example.Read("Invoice/started"));
    }
};

TEST_F(Quitting, WhileABuildWaitsAtADialog)
{
    CompileUpToTheQuestion();
    ExpectOrderlyEnd();
    // Nobody answered the question, so quitting must not have counted as a yes and run the event.
    EXPECT_FALSE(FileExists(Example.Path("Invoice/started")));
}

TEST_F(Quitting, DuringABuildEndsItsProcesses)
{
    CompileUpToTheQuestion();
    Succeed("ide_click_dialog", R"({"button": "Yes"})");
    const int shell = AwaitBuildEvent();
    ExpectOrderlyEnd();
    // The shell is a child of the workbench and not of this test, so its end is polled for.
    EXPECT_TRUE(WaitUntil([&] { return !IsProcessAlive(shell); }));
}

TEST_F(Quitting, DuringASearch)
{
    // Each line is 20 times "a" and then "!b". For (a+)+b a backtracking matcher can split such a
    // run in 2^19 ways, and each fails at the "!", so 50,000 lines keep the search busy.
    Example.Write("Slow/Lines.txt", Join(TStringArray(50'000, std::string(20, 'a') + "!b"), "\n"));
    const auto search = Agent.StartTool("text_search", TJson::Object({{"pattern", "(a+)+b"},
                                                                      {"regex", true},
                                                                      {"path", Example.Path("Slow")},
                                                                      {"filePattern", "*.txt"},
                                                                      {"timeoutSeconds", 120}}));
    // A second call makes the round trip while the search is still unanswered. Without this check
    // the search could be over already, and the quit would interrupt nothing.
    Succeed("ide_list_open_modules");
    EXPECT_FALSE(search.IsAnswered());
    ExpectOrderlyEnd();
}

TEST_F(Quitting, DuringARequestThatIsNeverAnswered)
{
    const auto arrived = Example.Path("arrived");
    const TServerProcess silent(NodeProgram(), {SourcePath("tests/peers/silent-server.mjs"), arrived});
    const auto request = Agent.StartTool("net_http_request",
                                         TJson::Object({{"url", fmt::format("http://127.0.0.1:{}/", silent.Port())}}));
    // Quitting before this file exists could end the workbench before its request was under way.
    ASSERT_TRUE(WaitUntil([&] { return FileExists(arrived); }));
    ExpectOrderlyEnd();
}

TEST_F(Quitting, NamesTheProgramSourceWhoseChangesItDiscards)
{
    Succeed("editor_open_file", TJson::Object({{"fileName", Example.Program()}}));
    Succeed("editor_insert_text", TJson::Object({{"file", Example.Program()}, {"text", "{ unsaved }"}}));
    ExpectOrderlyEnd();
    // The line break after the name makes the whole path match. The project file was not edited,
    // so it must not be listed.
    EXPECT_THAT(Workbench.Output(), HasSubstr("unsaved changes were discarded: " + Example.Program() + "\n"));
    EXPECT_THAT(Workbench.Output(), Not(HasSubstr("unsaved changes were discarded: " + Example.Project())));
}

/// The plug-in gives up waiting for the calls that run in its transport sooner.
struct QuittingSoon : Quitting
{
    // The 300 ms set here are the ones that the plug-in's message in the test below reports.
    QuittingSoon() : Quitting({TimeLimitVariable({{TimeLimits::Mcp::Drain, std::chrono::milliseconds(300)}})}) {}
};

// The recursive part yields one row for each row it reads, so the count never finishes.
TEST_F(QuittingSoon, DuringAnEndlessQuery)
{
    ConnectDatabase();
    const auto query = Agent.StartTool(
        "db_sql", R"({"sql": "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i FROM n) SELECT COUNT(*) FROM n"})");
    Succeed("ide_list_open_modules");
    EXPECT_FALSE(query.IsAnswered());
    // A statement cannot be cancelled, so the plug-in stays in memory under it.
    EXPECT_EQ(Workbench.Stop(), 0) << Workbench.Output();
    // The count is 1 because only the query is left; the call that lists the modules was answered
    // before.
    EXPECT_THAT(Workbench.Output(), HasSubstr("Kelm_McpTransport.dll NOT unloaded: after 300 ms there were still 1 "
                                              "tool calls running inside the DLL."));
}

TEST_F(Quitting, WhileAProgramIsHaltedEndsIt)
{
    RunTo("Result := PercentOf");
    const int program = TJson::Parse(Agent.ReadResource("delphi-ide://debugger-status"))["pid"].AsInt();
    ASSERT_TRUE(IsProcessAlive(program));
    // The step is started without waiting for its answer, so the quit meets both a halted program
    // and a debugger call.
    const auto step = Agent.StartTool("debug_step_into");
    ExpectOrderlyEnd();
    EXPECT_TRUE(WaitUntil([&] { return !IsProcessAlive(program); }));
}

} // namespace
} // namespace Kelm::Testing
