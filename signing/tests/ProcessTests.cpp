/*
 * Runs real shell commands through TSignToolProcess and checks what comes back: output, exit
 * codes, messages, hidden secrets, removed variables and how a child is stopped. A test calls
 * Start, polls until Poll returns false and then reads ResultInfo. RunLine does this in one call,
 * while the tests for time-outs and cancelling drive the object themselves. Those wait for the
 * child's first output before they act, so that the child is known to be ready.
 */
#include "platform/os/Environment.h"
#include "platform/os/Process.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Text.h"
#include "signing/core/Kelm.Inkseal.SignTool.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <sys/resource.h>

#include <filesystem>

namespace Kelm::Inkseal {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Poll both drives the process and reports whether it is still going, so the result is read only
// after it has returned false.
TSignToolResult RunToEnd(TSignToolProcess& AProcess)
{
    EXPECT_TRUE(Testing::SleepUntil([&] { return !AProcess.Poll(); }));
    return AProcess.ResultInfo();
}

// A failed start is recorded but does not end the helper: Poll then returns false at once and the
// caller gets the result with its error message.
TSignToolResult RunLine(const std::string& ACommandLine, int ATimeout = 30,
                        const std::vector<std::string>& ARemoved = {})
{
    TSignToolProcess process("signtool");
    EXPECT_TRUE(process.Start(ACommandLine, ATimeout, ARemoved)) << process.ResultInfo().ErrorMessage.English;
    return RunToEnd(process);
}

TEST(SignToolProcess, ReportsExitCodesAndTheMergedOutput)
{
    const auto ok = RunLine(R"("/bin/sh" -c "echo out; echo err >&2; printf 'Gr\303\274\303\237e'")");
    EXPECT_TRUE(ok.Success);
    EXPECT_EQ(ok.ExitCode, 0);
    // The child writes the UTF-8 bytes of "Grüße" in octal. The literal is split before the last
    // letter, because an e directly after \x9F would be read as another hex digit.
    EXPECT_EQ(ok.Output, "out\nerr\nGr\xC3\xBC\xC3\x9F"
                         "e");
    const auto failed = RunLine(R"("/bin/sh" -c "echo Brassquill: refused; exit 1")");
    EXPECT_FALSE(failed.Success);
    EXPECT_EQ(failed.ExitCode, 1);
    // A tool that ran and failed gets no error message from the class; its own words are in
    // Diagnostic, without the line break.
    EXPECT_EQ(failed.ErrorMessage.English, "");
    EXPECT_EQ(failed.Diagnostic, "Brassquill: refused");

    TSignToolProcess missing("signtool");
    EXPECT_FALSE(missing.Start("\"/no/such/signtool.exe\" sign", 10));
    EXPECT_THAT(missing.ResultInfo().ErrorMessage.English, HasSubstr("Could not start signtool"));
    EXPECT_FALSE(missing.Poll());
    EXPECT_FALSE(missing.Running());
}

TEST(SignToolProcess, SaysSoWhenNoPipeCanBeMade)
{
    rlimit previous{};
    getrlimit(RLIMIT_NOFILE, &previous);
    const auto open = std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    rlimit exhausted = previous;
    // The count includes the descriptor that the iterator itself holds and then closes. With
    // numbers in use without gaps, five open files count as six, and a limit of six leaves one
    // free number, while a pipe needs two.
    exhausted.rlim_cur = static_cast<rlim_t>(open);
    setrlimit(RLIMIT_NOFILE, &exhausted);
    TSignToolProcess process("signtool");
    const bool started = process.Start(R"("/bin/true")", 10);
    // The limit is restored before anything is checked, so that the rest of the test run can open
    // files again.
    setrlimit(RLIMIT_NOFILE, &previous);
    EXPECT_FALSE(started);
    EXPECT_THAT(process.ResultInfo().ErrorMessage.English, ::testing::StartsWith("Could not create the output pipe: "));
}

TEST(SignToolProcess, HandsTheSecretsOverThroughAPipeAlone)
{
    // The argument vector holds the masked text; the child reads the real one from the pipe it names.
    const auto script = QuoteArgument(R"(echo "$2"; cat /dev/fd/$KELM_SIGNTOOL_SECRETS)");
    // After -c and the script, the shell takes x as $0, /p as $1 and the password as $2. The echo
    // therefore shows what the argument list holds, and the cat shows what came through the pipe.
    const auto result = RunLine("\"/bin/sh\" -c " + script + R"( x /p "geheim \"1\"")");
    EXPECT_TRUE(result.Success) << result.Output;
    EXPECT_THAT(result.Output, ::testing::StartsWith("***\n"));
    EXPECT_THAT(result.Output, HasSubstr("geheim \"1\""));
    EXPECT_EQ(result.CommandLine, "\"/bin/sh\" -c " + script + R"( x /p "***")");
}

TEST(SignToolProcess, RemovesVariablesWhateverTheirCase)
{
    const TScopedEnvironmentVariable token("kelm_inkseal_TOKEN", "secret"), other("KELM_OTHER", "kept");
    const auto removed = RunLine(R"("/bin/sh" -c "env")", 30, {"KELM_INKSEAL_TOKEN"});
    EXPECT_THAT(removed.Output, Not(HasSubstr("secret")));
    EXPECT_THAT(removed.Output, HasSubstr("KELM_OTHER=kept"));
    // The control run removes nothing and still shows the variable, so its absence above is due to
    // the list.
    EXPECT_THAT(RunLine(R"("/bin/sh" -c "env")").Output, HasSubstr("kelm_inkseal_TOKEN=secret"));
}

TEST(SignToolProcess, ATimeOutOrACancelKillsTheWholeGroup)
{
    TFakeClock clock(CurrentTime());
    TSignToolProcess process("signtool");
    // A time-out of 0 stands for the default of 180 seconds. On the fake clock the process is
    // still running after 179 seconds and is stopped at 181.
    ASSERT_TRUE(process.Start(R"("/bin/sh" -c "sleep 600 & echo started; wait")", 0));
    EXPECT_TRUE(Testing::SleepUntil([&] { return process.CurrentOutput() == "started\n" || !process.Poll(); }));
    clock.Advance(std::chrono::seconds(179));
    EXPECT_TRUE(process.Poll());
    clock.Advance(std::chrono::seconds(2));
    EXPECT_FALSE(process.Poll());
    const auto timedOut = process.ResultInfo();
    EXPECT_TRUE(timedOut.TimedOut);
    EXPECT_EQ(timedOut.ExitCode, 1);
    EXPECT_EQ(timedOut.ErrorMessage.English, "signtool was aborted after 180 seconds.");
    EXPECT_EQ(timedOut.Output, "started\n");

    auto running = std::make_unique<TSignToolProcess>("signtool");
    ASSERT_TRUE(running->Start(R"("/bin/sh" -c "sleep 600")", 30));
    running->Cancel();
    const auto cancelled = running->ResultInfo();
    EXPECT_TRUE(cancelled.Cancelled);
    EXPECT_FALSE(cancelled.Success);
    EXPECT_EQ(cancelled.ErrorMessage.English, "Signing was cancelled.");
    // A second cancel must leave the finished result as it is.
    running->Cancel();
    EXPECT_EQ(running->ResultInfo().ErrorMessage.English, "Signing was cancelled.");
}

TEST(SignToolProcess, AStopAsksTheChildFirstAndKillsWhatDoesNotListen)
{
    // Our signtool removes its scratch folders when asked; killed outright, it would leave them behind.
    TSignToolProcess polite("signtool");
    ASSERT_TRUE(
        polite.Start(R"("/bin/sh" -c "trap 'echo cleaned up; exit 0' TERM; echo started; sleep 600 & wait")", 30));
    // The shell sets its trap before it prints, so once the line is seen, the stop request cannot
    // arrive too early.
    ASSERT_TRUE(Testing::SleepUntil([&] { return polite.CurrentOutput() == "started\n" || !polite.Poll(); }));
    polite.Cancel();
    EXPECT_EQ(polite.ResultInfo().Output, "started\ncleaned up\n");
    // The child leaves with 0 after cleaning up, but a cancelled run still reports 1.
    EXPECT_EQ(polite.ResultInfo().ExitCode, 1);

    // One that ignores the request: the answer comes half a second after the time-out or the cancel, not after the
    // whole two seconds that the kill may take, and the child is gone by then. The bound leaves a loaded machine all
    // the time in between.
    for (const bool cancel : {true, false}) {
        TSignToolProcess deaf("signtool");
        // An ignored signal stays ignored across exec, and exec keeps the process number. The
        // printed number is thus that of the sleep which has to be killed.
        ASSERT_TRUE(deaf.Start(R"("/bin/sh" -c "trap '' TERM; echo $$; exec sleep 600")", 1));
        ASSERT_TRUE(Testing::SleepUntil([&] { return Contains(deaf.CurrentOutput(), "\n") || !deaf.Poll(); }));
        const int pid = std::stoi(deaf.CurrentOutput());
        // A cancel is due at once, a time-out one second after the start, hence 0 or 1000
        // milliseconds.
        const auto due = TickCount() + (cancel ? 0 : 1000);
        if (cancel)
            deaf.Cancel();
        else
            ASSERT_TRUE(Testing::SleepUntil([&] { return !deaf.Poll(); }));
        // The tick counts are made signed first, since an answer slightly before the due time
        // would otherwise wrap to a huge number.
        const auto late = static_cast<int64_t>(TickCount()) - static_cast<int64_t>(due);
        EXPECT_LT(late, 2000) << (cancel ? "cancel" : "time-out");
        EXPECT_EQ(deaf.ResultInfo().Cancelled, cancel);
        EXPECT_EQ(deaf.ResultInfo().TimedOut, !cancel);
        EXPECT_FALSE(IsProcessAlive(pid));
    }
}

} // namespace
} // namespace Kelm::Inkseal
