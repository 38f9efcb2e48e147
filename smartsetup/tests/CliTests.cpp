#include "platform/os/FileWrite.h"
#include "platform/os/Process.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Unicode.h"
#include "smartsetup/engine/Kelm.SmartSetup.Cli.h"
#include "smartsetup/engine/Kelm.SmartSetup.Servers.h"
#include "smartsetup/tests/support/TmsStandInFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace Kelm::SmartSetup {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::TTmsStandInFolder;

// Collects the lines a run hands over. The callback keeps a pointer to this object, which must
// therefore outlive the run.
struct TLines
{
    std::vector<std::string> Lines;
    TTmsLineProc Proc()
    {
        return [this](const std::string& ALine) { Lines.push_back(ALine); };
    }
};

TEST(TmsCommandLine, QuotesWhatABlankWouldSplitAndMasksTheCode)
{
    EXPECT_EQ(QuoteTmsArgument(""), "\"\"");
    EXPECT_EQ(QuoteTmsArgument(" "), "\" \"");
    EXPECT_EQ(QuoteTmsArgument("a\tb"), "\"a\tb\"");
    // A backslash at the end asks for no quotes; of the samples here, only empty text, a blank and
    // a tab do.
    EXPECT_EQ(QuoteTmsArgument("C:\\tms\\"), "C:\\tms\\");
    // The option is found in any letter case and written in lower case, with its value replaced by
    // ***.
    EXPECT_EQ(TmsCommandLineForLog({"credentials", "-server:my server", "-CODE:secret", "-check"}),
              "tms credentials \"-server:my server\" -code:*** -check");
}

TEST(TmsRunner, RefusesEmptyAndQuotedArgumentsBeforeStarting)
{
    TTmsStandInFolder folder;
    std::vector<std::string> observed;
    SetTmsCommandObserver([&](const std::string& ALine) { observed.push_back(ALine); });
    const auto cli = NewTmsCli(folder.Path());

    auto result = cli->Run({"credentials", "-code:abc", ""}, {}, nullptr);
    // -1 stands for a program that never started, so it cannot be mistaken for the exit codes 1
    // and 2 seen in other tests.
    EXPECT_EQ(result.ExitCode, -1);
    EXPECT_EQ(result.Said().English,
              "An argument is empty and cannot be passed to tms.exe: tms credentials -code:*** \"\"");
    result = cli->Run({"server-remove", "a\"b"}, {}, nullptr);
    EXPECT_EQ(result.Said().English,
              "An argument contains a double quote and cannot be passed to tms.exe unchanged: tms server-remove a\"b");
    // The observer refers to a local vector, so it must be removed before the test returns.
    SetTmsCommandObserver(nullptr);

    EXPECT_THAT(observed, ElementsAre("tms credentials -code:*** \"\"", "tms server-remove a\"b"));
    EXPECT_TRUE(folder.Runs().empty());
}

TEST(TmsRunner, PassesTheArgumentVectorInTheFolderWithTheNullDeviceAsInput)
{
    TTmsStandInFolder folder;
    std::vector<std::string> observed;
    SetTmsCommandObserver([&](const std::string& ALine) { observed.push_back(ALine); });
    // The slash and the blank at the end must be trimmed, as the working folder is compared with
    // the plain path below.
    const auto cli = NewTmsCli(folder.Path() + "/ ");

    const auto result = cli->Run({"credentials", "-server:a b\\", "-code:s3cret"}, {}, nullptr);
    SetTmsCommandObserver(nullptr);

    EXPECT_TRUE(result.Succeeded()) << result.Output;
    const auto runs = folder.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_THAT(runs[0].Args, ElementsAre("credentials", "-server:a b\\", "-code:s3cret"));
    EXPECT_EQ(runs[0].WorkingFolder, folder.Path());
    EXPECT_EQ(runs[0].Input, "null");
    EXPECT_THAT(observed, ElementsAre("tms credentials \"-server:a b\\\" -code:***"));
    // The mask applies to the log alone; the program receives the real code.
    EXPECT_EQ(folder.State()["credentials"]["a b\\"]["code"].AsString(), "s3cret");
}

TEST(TmsRunner, ReadingInputEndsAtOnce)
{
    TTmsStandInFolder folder;
    folder.AddFault(TJson::Object({{"command", "info"}, {"print", "read-stdin"}, {"output", "read\n"}}));
    const auto result = NewTmsCli(folder.Path())->Run({"info"}, 10s, nullptr);
    EXPECT_TRUE(result.Succeeded()) << result.Output;
    EXPECT_EQ(folder.Runs().at(0).InputRead, "");
}

TEST(TmsRunner, ReportsAProgramThatCannotStartInBothLanguages)
{
    Loc::SetGerman(true);
    const TScopeGuard english([] { Loc::SetGerman(false); });
    {
        TTmsStandInFolder folder;
        DeleteFile(folder.ProgramPath());
        const auto result = NewTmsCli(folder.Path())->Info();
        EXPECT_EQ(result.ExitCode, -1);
        // Both languages are filled whichever one is set, so the window can show German while the
        // output stays English.
        EXPECT_EQ(result.Said(), (Loc::TBilingual{"tms.exe nicht gefunden: " + folder.Path("tms.exe"),
                                                  "tms.exe not found: " + folder.Path("tms.exe")}));
        EXPECT_EQ(result.Output, result.Said().English) << "the output is the reason in English";
    }
    {
        TTmsStandInFolder folder;
        DeleteFile(folder.ProgramPath());
        // The file exists, so the search for the program succeeds and the failure comes from
        // starting it.
        folder.Scratch().Write("tms.exe", "#!/bin/sh\necho never\n"); // without execute bits
        const auto result = NewTmsCli(folder.Path())->Info();
        EXPECT_EQ(result.ExitCode, -1);
        EXPECT_EQ(result.Said(), (Loc::TBilingual{"CreateProcess fehlgeschlagen (5): tms info",
                                                  "CreateProcess failed (5): tms info"}));
    }
}

TEST(TmsRunner, FindsTmsWithoutExtension)
{
    // The folder holds a program named "tms" and no "tms.exe", so the runner has to fall back to
    // the shorter name.
    TTmsStandInFolder folder("tms");
    const auto cli = NewTmsCli(folder.Path());
    EXPECT_EQ(cli->ExePath(), folder.Path("tms"));
    const auto result = cli->Info();
    EXPECT_TRUE(result.Succeeded()) << result.Output;
    EXPECT_THAT(result.Output, HasSubstr("tms stand-in"));
}

TEST(TmsRunner, HandsOverCompleteLinesAndTheLastOneAtTheEnd)
{
    struct TCase
    {
        const char* Print;
        std::vector<std::string> Lines;
        bool Flawed;
    };
    // The last line of a case has no line break and must still arrive when the program ends. In
    // "ff-fe" two unreadable bytes become two replacement characters, EF BF BD each, and the
    // result is flagged.
    const TCase cases[] = {
        {"a-crlf-b", {"a", "b"}, false},
        {"split-utf8", {"caf\xC3\xA9 au lait"}, false},
        {"stderr-between", {"out one", "err two", "out three"}, false},
        {"ff-fe", {"before \xEF\xBF\xBD\xEF\xBF\xBD after"}, true},
    };
    for (const auto& test : cases) {
        TTmsStandInFolder folder;
        folder.AddFault(TJson::Object({{"command", "doctor"}, {"print", test.Print}}));
        TLines lines;
        const auto result = NewTmsCli(folder.Path())->Run({"doctor"}, {}, lines.Proc());
        EXPECT_TRUE(result.Succeeded()) << test.Print;
        EXPECT_EQ(lines.Lines, test.Lines) << test.Print;
        EXPECT_EQ(result.EncodingFlawed, test.Flawed) << test.Print;
        // Compared through string_view because comparing two char pointers would compare
        // addresses. The raw output keeps the CR LF that the line callback strips.
        if (test.Print == std::string_view("a-crlf-b")) {
            EXPECT_EQ(result.Output, "a\r\nb");
        }
    }
}

TEST(TmsRunner, KeepsOneLongLineWhole)
{
    TTmsStandInFolder folder;
    // 4 << 20 is 4,194,304 bytes without a line break, which must reach the callback as one call,
    // not in pieces of a read buffer.
    folder.AddFault(TJson::Object({{"command", "doctor"}, {"print", "big-one-line"}, {"bytes", 4 << 20}}));
    TLines lines;
    const auto result = NewTmsCli(folder.Path())->Run({"doctor"}, {}, lines.Proc());
    EXPECT_TRUE(result.Succeeded());
    ASSERT_EQ(lines.Lines.size(), 1u);
    EXPECT_EQ(lines.Lines[0].size(), 4u << 20);
    EXPECT_EQ(result.Output.size(), 4u << 20);
}

TEST(TmsRunner, GivesTheExitCodeAndOutputOfAFailedProgram)
{
    TTmsStandInFolder folder;
    const auto cli = NewTmsCli(folder.Path());
    auto result = cli->Run({"install", "nowhere.product"}, {}, nullptr);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Output, "error: the product nowhere.product is on no server\n");
    EXPECT_FALSE(result.Succeeded());

    result = cli->Run({"list", "-json"}, {}, nullptr);
    EXPECT_EQ(result.ExitCode, 2) << "the stand-in accepts only the command lines of the plug-in";
    EXPECT_THAT(result.Output, HasSubstr("usage: tms"));
}

TEST(TmsRunner, StopsAHangingProgramAndAllItStartedOnATimeOut)
{
    TTmsStandInFolder folder;
    folder.AddFault(TJson::Object(
        {{"command", "info"}, {"hang", true}, {"ignoreTerm", true}, {"grandchild", true}, {"output", "started\n"}}));
    // Shortens the limit that Info and Probe use, so the test waits about one second for each of
    // them.
    const TScopedTimeLimit limit(TimeLimits::SmartSetup::TmsInfo, 1s);
    const auto cli = NewTmsCli(folder.Path());
    std::string message;
    EXPECT_FALSE(cli->Probe(message));
    EXPECT_EQ(message, "tms info did not finish within 1 second and was stopped.");

    const auto result = cli->Info();
    EXPECT_TRUE(result.TimedOut);
    // A stopped program also reports 1, as an ordinary failure does; only TimedOut tells the two
    // apart.
    EXPECT_EQ(result.ExitCode, 1);
    // What was printed before the stop is kept.
    EXPECT_EQ(result.Output, "started\n");
    // A killed process takes a moment to go.
    EXPECT_TRUE(Kelm::Testing::SleepUntil([&] { return folder.RunningCopies() == 0; }));
}

TEST(TmsRunner, EndsWhenTheProgramEndsThoughADescendantHoldsThePipe)
{
    TTmsStandInFolder folder;
    folder.AddFault(TJson::Object({{"command", "doctor"}, {"grandchild", true}, {"output", "done\n"}}));
    const auto start = TickCount();
    const auto result = NewTmsCli(folder.Path())->Run({"doctor"}, 20s, nullptr);
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.Output, "done\n");
    // Half the limit of 20 seconds: a run that waited for the descendant to close the pipe would
    // last until the limit and fail here.
    EXPECT_LT(TickCount() - start, 10'000u);
    // A killed process takes a moment to go.
    EXPECT_TRUE(Kelm::Testing::SleepUntil([&] { return folder.RunningCopies() == 0; }));
}

TEST(TmsRunner, TheClockDecidesTheTimeOut)
{
    TTmsStandInFolder folder;
    folder.AddFault(TJson::Object({{"command", "info"}, {"hang", true}}));
    // The runner must measure its limit with this clock. Each turn of the thread below takes 50 ms
    // of real time and moves the clock by 10 s, so a limit of 60 s, for example, would pass in
    // about six turns.
    TFakeClock clock(CurrentTime());
    std::atomic<bool> done = false;
    std::thread advancer([&] {
        while (!done) {
            std::this_thread::sleep_for(50ms);
            clock.Advance(10s);
        }
    });
    const auto result = NewTmsCli(folder.Path())->Info();
    // The thread uses the clock and the flag by reference, so it has to end before either goes out
    // of scope.
    done = true;
    advancer.join();
    EXPECT_TRUE(result.TimedOut);
}

TEST(TmsRunner, CancelStopsTheRunAndEveryLaterOne)
{
    TTmsStandInFolder folder;
    folder.AddFault(TJson::Object({{"command", "update"}, {"hang", true}, {"ignoreTerm", true}}));
    const auto cli = NewTmsCli(folder.Path());
    std::thread canceller([&] {
        EXPECT_TRUE(Kelm::Testing::SleepUntil([&] { return folder.Runs().size() == 1; }));
        cli->Cancel();
    });
    const auto result = cli->Run({"update"}, {}, nullptr);
    canceller.join();
    EXPECT_TRUE(result.Cancelled);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.ExitCode, 1);

    // A cancel that comes before a run starts is not lost: the hanging step after it never starts.
    const auto next = cli->Run({"update"}, {}, nullptr);
    EXPECT_TRUE(next.Cancelled);
    // Still one run: the cancelled state stays with this runner, and a new run needs a new one.
    EXPECT_EQ(folder.Runs().size(), 1u);
}

TEST(TmsOutput, DecodesLeniently)
{
    bool flawed = false;
    EXPECT_EQ(DecodeTmsOutput("", flawed), "");
    EXPECT_EQ(DecodeTmsOutput("ok", flawed), "ok");
    EXPECT_FALSE(flawed);
    EXPECT_EQ(DecodeTmsOutput("\xFF", flawed), "\xEF\xBF\xBD");
    EXPECT_TRUE(flawed);
    EXPECT_EQ(DecodeTmsOutput("ok", flawed), "ok");
    EXPECT_TRUE(flawed) << "never reset";

    const Kelm::Testing::TScratchFolder scratch;
    // Unlike DecodeTmsOutput, reading a file sets the flag afresh: it was true before this call
    // and is false after it. A file of nothing but the byte order mark reads as empty.
    EXPECT_EQ(ReadUtf8TextFile(scratch.Write("bom", "\xEF\xBB\xBF"), flawed), "");
    EXPECT_FALSE(flawed);
    // Two of the three bytes are no byte order mark, so each is replaced on its own.
    EXPECT_EQ(ReadUtf8TextFile(scratch.Write("half", "\xEF\xBB"), flawed), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(flawed);
    EXPECT_EQ(ReadUtf8TextFile(scratch.Write("text", "\xEF\xBB\xBFid: x"), flawed), "id: x");
}

} // namespace
} // namespace Kelm::SmartSetup
