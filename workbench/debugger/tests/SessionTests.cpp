/*
 * Checks a whole session against real programs that step, fault, deadlock, fork, replace
 * themselves or are killed while gdb controls them. Tests on the fixture use the program Flow,
 * whose first argument chooses what it does; the others compile programs of their own. A test
 * fills Launch, starts, and waits for output, threads or entries in /proc to show that the program
 * is where it is wanted before it pauses or signals it. Some tests stop or kill gdb or the program
 * directly, to bring about failures that would otherwise be rare.
 */
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/os/ProcessFacts.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Text.h"
#include "tests/support/FreePascalSource.h"
#include "workbench/debugger/tests/DebuggedProgram.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>

namespace Kelm::Debug {

namespace {

using namespace testing;
using Testing::FreePascalSource;
using Testing::WaitUntil;

/// The first thread waits for a child that shares its memory (vfork) to end, and takes no signal until then.
bool IsWaitingForChild(int AProcessId)
{
    // The state is the letter after the program's name, which stands in parentheses and may itself
    // contain ") "; hence the search from the end. "12 (Ends) D 1" gives "D", a sleep that signals
    // do not interrupt.
    const auto stat = Testing::ReadBytes(fmt::format("/proc/{}/stat", AProcessId));
    return !Trim(Testing::ReadBytes(fmt::format("/proc/{0}/task/{0}/children", AProcessId))).empty() &&
           stat.substr(stat.rfind(") ") + 2, 1) == "D";
}

// Keeps the frames that have a source line, innermost first. Frames of the system's libraries drop
// out, so the expected lists do not depend on the library's version.
TStringArray Headers(const std::vector<TOTACallFrame>& AFrames)
{
    TStringArray headers;
    for (const auto& frame : AFrames)
        if (frame.LineNumber > 0)
            headers.push_back(frame.Header);
    return headers;
}

struct Session : Test
{
    // Returns once the program has written its first line, so that a pause or a signal finds it
    // past its start. An ASSERT that fails here leaves only this method, and the test goes on.
    void StartIdle()
    {
        Program.Launch.Arguments = {"idle"};
        Program.Start();
        ASSERT_TRUE(WaitUntil([this] { return !Program.Output.empty(); }));
    }

    // gdb is the process that traces the program, and its id follows the ten characters of
    // "TracerPid:". It reads 0 once nothing traces the program, so a test fetches it before it
    // kills gdb.
    int GdbProcessId() const
    {
        const auto status = Testing::ReadBytes("/proc/" + std::to_string(Program.Session->ProcessId()) + "/status");
        return std::stoi(status.substr(status.find("TracerPid:") + 10));
    }

    TDebuggedProgram Program{"Flow"};
};

TEST_F(Session, StepsIntoOverAndOutToTheEnd)
{
    Program.RunTo("first");
    Program.Step(ormStmtStepInto);
    EXPECT_THAT(Headers(Program.Frames()), ElementsAre("Factorial(4)", "Steps", "Flow"));
    EXPECT_EQ(Program.Frames().front().FileName, Program.Source);
    EXPECT_EQ(Program.Step(ormStmtStepOver), Program.Line("recursion"));
    // This enters the recursive call, so the innermost frame is now Factorial(3), with
    // Factorial(4) waiting on the same line.
    Program.Step(ormStmtStepInto);
    EXPECT_EQ(Program.Read("N"), "3");

    // Stopping at the return address alone would be too early, as Factorial(2) returns there as
    // well. The step ends only when the frame with N = 3 has gone.
    EXPECT_EQ(Program.Step(ormRunUntilReturn), Program.Line("recursion"));
    EXPECT_EQ(Program.Read("N"), "4") << "the deeper calls return to the same address first";
    EXPECT_EQ(Program.Step(ormRunUntilReturn), Program.Line("first"));
    EXPECT_EQ(Program.Step(ormStmtStepOver), Program.Line("second"));
    Program.Step(ormRunUntilReturn);
    // Leaving the main program ends it, so this is Resume and not Step, which would wait for a
    // halt and throw.
    Program.Session->Resume(ormRunUntilReturn, Program.Halt.ThreadId);
    EXPECT_EQ(Program.WaitForEnd().ExitCode, 0);
    EXPECT_THAT(Program.Output, ElementsAre("39"));
}

TEST_F(Session, ConditionsDecideAndDoNotDerailAStep)
{
    auto disabled = Program.BreakpointAt("recursion");
    disabled.Enabled = false;
    // Stepping over "first" passes through Factorial, whose condition has to be evaluated and
    // found false without ending the step. Two breakpoints share the loop's line: the one that is
    // false must not keep the other from halting at Index = 4.
    Program.Launch.Breakpoints = {Program.BreakpointAt("factorial", "N = 99"), Program.BreakpointAt("loop", "False"),
                                  Program.BreakpointAt("loop", "Index = 4"), disabled};
    Program.RunTo("first");
    EXPECT_EQ(Program.Step(ormStmtStepOver), Program.Line("second"));
    Program.Step(ormRun);
    EXPECT_EQ(Program.Read("Index"), "4");

    // A condition that cannot be evaluated halts the program and gives the reason, rather than
    // counting as false and hiding the breakpoint.
    Program.Session->SetBreakpoint(Program.BreakpointAt("loop", "Nonsense"));
    Program.Step(ormRun);
    EXPECT_THAT(Program.Halt.Message, HasSubstr("Undeclared identifier"));
}

TEST_F(Session, ShowsAnExceptionWhereItIsRaisedAndStepsOnToItsHandler)
{
    Program.Launch.Arguments = {"raise"};
    Program.RunTo("fails");
    // The step over the call does not reach the next line, because the exception halts the program
    // inside the routine that raises it.
    EXPECT_EQ(Program.Step(ormStmtStepOver), Program.Line("raise"));
    EXPECT_EQ(Program.Halt.Reason, hrException);
    EXPECT_EQ(Program.Halt.ExceptionClass + ": " + Program.Halt.Message, "EConvertError: no!");
    EXPECT_EQ(Program.Read("AText"), "'no'");

    // The step that the exception cut short is still under way: passing the exception on ends in a
    // halt for that step, at the first line of the handler.
    Program.Session->PassException();
    EXPECT_EQ(Program.WaitForHalt().Reason, hrStep);
    EXPECT_EQ(Program.Frames().front().LineNumber, Program.Line("handler"));

    EXPECT_EQ(Program.Step(ormRun), Program.Line("fault"));
    EXPECT_EQ(Program.Halt.ExceptionClass, "EAccessViolation");
    Program.Session->PassException();
    // 217 is the exit code of Free Pascal's run-time library for an exception that nobody handles.
    EXPECT_EQ(Program.WaitForEnd().ExitCode, 217);
}

TEST(SessionOfAnExample, AFaultInTheHandlerOfAFaultHaltsWhereTheFirstHappenedAndTheProgramDiesOfIt)
{
    // It corrupts its heap, which the run-time library's handler of the fault needs in order to raise an exception.
    TDebuggedProgram program(std::vector{FreePascalSource("packages/fcl-base/examples/cachetest.pp"),
                                         FreePascalSource("packages/fcl-base/src/cachecls.pp")});
    program.Start();
    const auto& halt = program.WaitForHalt();
    EXPECT_EQ(halt.Reason, hrFault);
    EXPECT_EQ(halt.ExceptionClass + ": " + halt.Message, "SIGSEGV: Segmentation fault");
    EXPECT_EQ(program.Frames().front().Header, "SYSTEM.REMOVE_FREED_FIXED_CHUNKS") << "in the heap manager";
    // The innermost frames belong to the run-time library, but the stack must still lead back to
    // the example's own source.
    EXPECT_EQ(program.Frames().back().FileName, program.Source);
    program.Session->PassException();
    EXPECT_EQ(program.WaitForEnd().Signal, "SIGSEGV");
}

TEST(SessionOfAFault, HaltsOnceWhereItHappenedAndTheProgramEndsOfIt)
{
    // A program either exits or dies of a signal: ExitCode is empty in the second case and Signal
    // is "" in the first.
    struct TCase
    {
        const char* Switches;
        const char* Mode;
        const char* Routine;
        std::optional<int> ExitCode;
        const char* Signal;
    };
    const TCase cases[] = {
        // The system cannot call the run-time library's handler of the fault on a stack that is used up, and raises
        // the fault once more at the same place: with SysUtils nothing halted, without it the fault halted twice.
        {"-dSYSUTILS", "overflow", "Deeper(", std::nullopt, "SIGSEGV"},
        {"-O-", "overflow", "Deeper(", std::nullopt, "SIGSEGV"},
        // Without SysUtils the handler raises nothing, which halted as an exception of class TObject.
        {"-O-", "nil", "Faults", 216, ""}};
    for (const auto& [switches, mode, routine, exitCode, signal] : cases) {
        const auto name = fmt::format("{} {}", switches, mode);
        // The switches replace the default ones. With -dSYSUTILS the symbol is defined for the
        // compiler, and the fixture is built as the variant with SysUtils.
        TDebuggedProgram program("Faults", "src", switches);
        program.Launch.Arguments = {mode};
        program.Start();
        const auto& halt = program.WaitForHalt();
        EXPECT_EQ(halt.Reason, hrFault) << name;
        EXPECT_EQ(halt.ExceptionClass, "SIGSEGV") << name;
        EXPECT_THAT(program.Frames().front().Header, StartsWith(routine)) << name;
        EXPECT_EQ(program.Frames().front().FileName, program.Source) << name;
        program.Session->PassException();
        // WaitForEnd throws if another halt comes first, which is how a fault that halts twice
        // would be noticed. 216 is the run-time library's exit code for an access violation.
        const auto& end = program.WaitForEnd();
        EXPECT_EQ(end.ExitCode, exitCode) << name;
        EXPECT_EQ(end.Signal, signal) << name;
    }
}

TEST_F(Session, PausesInTheLibraryAndTakesBreakpointsWhileRunning)
{
    StartIdle();
    // The program sleeps inside a system library at this moment, so the innermost frames have no
    // source and Headers leaves them out.
    Program.Session->Pause();
    EXPECT_EQ(Program.WaitForHalt().Reason, hrPause);
    EXPECT_THAT(Headers(Program.Frames()), ElementsAre("Idle", "Flow"));
    // A step that begins in code without source runs on until a line with source is reached; a
    // line number of 0 would mean that it stopped in the library.
    EXPECT_GT(Program.Step(ormStmtStepOver), 0);

    Program.Session->Resume(ormRun, 0);
    const auto breakpoint = Program.BreakpointAt("sleeps");
    Program.Session->SetBreakpoint(breakpoint);
    // The file name holds a quote and a line break followed by a gdb command. It has to stay one
    // piece of text: the breakpoint is merely not valid, and the session lives on to halt at the
    // other one.
    Program.Session->SetBreakpoint({99, "/no/such\" \n-gdb-exit\n.pas", 1});
    EXPECT_TRUE(Program.Session->IsBreakpointValid(breakpoint.Id));
    EXPECT_FALSE(Program.Session->IsBreakpointValid(99));
    EXPECT_EQ(Program.WaitForHalt().Reason, hrBreakpoint);
}

TEST_F(Session, ABreakpointOnALineWithoutCodeIsNotValidAndDoesNotHaltOnAnotherLine)
{
    const auto main = Program.BreakpointAt("main");
    // Left to itself, gdb moves a breakpoint on a line without code to the next line that has
    // some. This one would then halt in Steps, at a line that nobody marked.
    auto declaration = Program.BreakpointAt("first");
    declaration.Line -= 2; // "Index, Sum: Integer;" of Steps, whose code begins below it
    auto comment = Program.BreakpointAt("main");
    comment.Line = 1;
    auto begin = Program.BreakpointAt("recursion");
    begin.Line -= 3; // the "begin" of Factorial, which has code
    Program.Launch.Breakpoints = {main, declaration, comment, begin};
    Program.Start();
    EXPECT_EQ(Program.WaitForHalt().Reason, hrBreakpoint);
    EXPECT_EQ(Program.Frames().front().LineNumber, Program.Line("main"));
    EXPECT_TRUE(Program.Session->IsBreakpointValid(main.Id));
    EXPECT_FALSE(Program.Session->IsBreakpointValid(declaration.Id));
    EXPECT_FALSE(Program.Session->IsBreakpointValid(comment.Id));
    EXPECT_TRUE(Program.Session->IsBreakpointValid(begin.Id));

    Program.Session->Resume(ormRun, 0);
    EXPECT_EQ(Program.WaitForHalt().Reason, hrBreakpoint);
    EXPECT_EQ(Program.Frames().front().Header, "Factorial(4)");
    // Setting a breakpoint with a known id changes the existing one. Switched off, it no longer
    // halts at the deeper calls of Factorial, so that only a wrongly moved breakpoint could halt
    // the program before its end.
    Program.Session->SetBreakpoint({begin.Id, begin.File, begin.Line, false});
    Program.Session->Resume(ormRun, 0);
    EXPECT_EQ(Program.WaitForEnd().ExitCode, 0) << "halted at line " << Program.Frames().front().LineNumber;
}

TEST_F(Session, DeadlockedThreadsFormACycleAndShowTheirStacks)
{
    Program.Launch.Arguments = {"deadlock"};
    Program.Start();
    // The three threads exist before they block one another, so the test also waits for the cycle;
    // a pause that came earlier would show stacks from before the deadlock.
    ASSERT_TRUE(
        WaitUntil([&] { return Program.Threads.size() == 3 && GetThreadWaitChain(Program.Threads[0]).IsCycle; }));
    Program.Session->Pause();
    const auto& threads = Program.WaitForHalt().Threads;

    const auto chain = GetThreadWaitChain(threads[0].Id);
    EXPECT_TRUE(chain.IsCycle);
    // The first thread waits for threads[2] to end, and that one waits for a critical section
    // which threads[1] holds. The two nodes left open are the way back that closes the cycle.
    EXPECT_THAT(chain.Nodes,
                ElementsAre(_, Field(&TWaitNode::Kind, wkThreadWait), Field(&TWaitNode::ThreadId, threads[2].Id),
                            Field(&TWaitNode::Kind, wkCriticalSection), Field(&TWaitNode::ThreadId, threads[1].Id), _,
                            _));
    EXPECT_THAT(Headers(threads[1].Frames), ElementsAre(StartsWith("Cross("), "Left(nil)"));
    EXPECT_THAT(Headers(threads[0].Frames), ElementsAre("Deadlock", "Flow"));
}

TEST_F(Session, CopesWithThreadsThatComeAndGo)
{
    Program.Launch.Arguments = {"churn"};
    // The condition is expected to be false for these threads, so each of them meets the
    // breakpoint and is let go. Any halt for it would show below as a reason other than hrPause.
    Program.Launch.Breakpoints = {Program.BreakpointAt("brief", "AData <> nil")};
    Program.RunTo("spawns");
    for (int round = 0; round < 30; ++round) {
        EXPECT_GT(Program.Step(ormStmtStepOver), 0);
        Program.Session->Resume(ormRun, 0);
        // The pause follows the resume without a wait, so it may meet threads that are just being
        // created, are ending, or are stopped at the breakpoint.
        Program.Session->Pause();
        ASSERT_EQ(Program.WaitForHalt().Reason, hrPause);
        // A pause may report any thread, and a short-lived one could not be stepped in the next
        // round. On Linux the first thread has the id of the process and lasts through the loop.
        Program.Halt.ThreadId = Program.Session->ProcessId();
    }
}

TEST(SessionOfAnOddProgram, PausesOneThatBlocksInterruptsOrWaitsForInput)
{
    // "outlived": the one thread that runs blocks SIGINT, while the first one, which has ended, does not.
    for (const char* mode : {"blocks", "input", "outlived"}) {
        TDebuggedProgram program("Ends");
        program.Launch.Arguments = {mode};
        program.Start();
        // The first line of output shows that the program has got as far as its mode requires,
        // such as having blocked SIGINT.
        ASSERT_TRUE(WaitUntil([&] { return !program.Output.empty(); })) << mode;
        for (int pause = 0; pause < 2; ++pause) {
            program.Session->Pause();
            EXPECT_EQ(program.WaitForHalt().Reason, hrPause) << mode << ", the program runs on after the first";
            program.Session->Resume(ormRun, 0);
        }
    }
}

TEST(SessionOfAnOddProgram, PausesThreadsThatInterruptThemselvesAndLetsEachTakeItsOwnInterrupts)
{
    TDebuggedProgram program("Ends");
    program.Launch.Arguments = {"itself"};
    program.Start();
    ASSERT_TRUE(WaitUntil([&] { return !program.Output.empty(); }));
    // Many rounds, because the pause has to fall at different moments between the interrupts that
    // the threads send themselves.
    for (int pause = 0; pause < 30; ++pause) {
        program.Session->Pause();
        ASSERT_EQ(program.WaitForHalt().Reason, hrPause) << pause;
        // The main thread waits in code with source, where the program's variables are in scope.
        program.Halt.ThreadId = program.Session->ProcessId();
        ASSERT_EQ(program.Read("Lost"), "0") << pause;
        program.Session->Resume(ormRun, 0);
    }
}

TEST(SessionOfAnOddProgram, PausesAProgramThatInterruptsItselfInThatInstantAndLetsItTakeItsInterrupt)
{
    // Longer than the test waits, so that the pause's SIGINT waits as long as the program is not let take it.
    const TScopedTimeLimit watch(TimeLimits::Debugger::InterruptWatch, std::chrono::hours(1));
    // The program's first thread waits for a child that shares its memory and takes no signal until that has ended;
    // the child sends its parent a SIGINT, before the pause or after it, and ends.
    for (const bool pauseFirst : {true, false}) {
        TDebuggedProgram program("Ends");
        const auto send = program.Folder.Path("send"), end = program.Folder.Path("end");
        program.Launch.Arguments = {"merges", send, end};
        program.Start();
        const int pid = program.Session->ProcessId();
        // The kernel shows pending signals as a hexadecimal mask in which signal n is bit n - 1.
        // SIGINT is 2, so its bit alone gives 0000000000000002. ShdPnd holds signals sent to the
        // whole process, SigPnd those sent to the one thread.
        const auto pending = [&](std::string_view ALabel) {
            return Contains(Testing::ReadBytes(fmt::format("/proc/{}/status", pid)),
                            fmt::format("{}:\t0000000000000002", ALabel));
        };
        ASSERT_TRUE(WaitUntil([&] { return IsWaitingForChild(pid); }));
        // Here the program's own SIGINT is already waiting for the process when the pause sends a
        // second one to the thread. In the other round the order is reversed, and the outcome must
        // be the same.
        if (!pauseFirst) {
            Testing::WriteBytes(send, "");
            ASSERT_TRUE(WaitUntil([&] { return pending("ShdPnd"); }));
        }
        program.Session->Pause();
        ASSERT_TRUE(WaitUntil([&] { return pending("SigPnd"); })) << pauseFirst << ": the pause's SIGINT waits";
        // The files are signals to the child: "send" makes it send its SIGINT and "end" lets it
        // finish, after which the parent can take what is pending. In the round that has already
        // written "send" this changes nothing.
        Testing::WriteBytes(send, "");
        Testing::WriteBytes(end, "");
        EXPECT_EQ(program.WaitForHalt().Reason, hrPause) << pauseFirst;
        program.Session->Resume(ormRun, 0);
        // Exactly one: with none the debugger would have swallowed the program's interrupt
        // together with its own, and with two the program would have received the pause as well.
        EXPECT_TRUE(WaitUntil([&] { return std::ranges::count(program.Output, "taken") == 1; }))
            << pauseFirst << ": the program's SIGINT reached it";
    }
}

TEST(SessionOfAnOddProgram, TakesBackACallInAThreadThatBlocksInterrupts)
{
    // "holds": the called routine blocks SIGINT, and the program's other thread, which does not, is halted meanwhile.
    const struct
    {
        // Threads is the number of threads in that mode, and so the number of lines to expect
        // before the pause.
        std::string Mode, Routine;
        size_t Threads;
    } calls[] = {{"blocks", "Wait", 1}, {"holds", "Hold", 2}};
    for (const auto& [mode, routine, threads] : calls) {
        TDebuggedProgram program("Ends");
        // The path of a file that the test does not create, so that a wait for it does not end by
        // itself.
        program.Launch.Arguments = {mode, program.Folder.Path("never")};
        program.Start();
        // Each thread writes one line as it begins to wait. A pause that came while the first wrote its line would let
        // the call write into the same buffer, and the program, back from its write, would find more there than it had
        // written and raise a write error.
        ASSERT_TRUE(WaitUntil([&] { return program.Output.size() == threads && program.IsAsleep(); })) << mode;
        program.Session->Pause();
        program.WaitForHalt();

        std::optional<TOTAEvaluation> late;
        const int main = program.Session->ProcessId();
        const auto call = program.Session->Evaluate({.ThreadId = main, .Expression = routine, .AllowSideEffects = true},
                                                    [&](TOTAEvaluation AResult) { late = std::move(AResult); });
        ASSERT_EQ(call.Outcome, erDeferred) << mode;
        // The called routine writes one more line and then sleeps, so one line above the count
        // shows that the call has really begun.
        ASSERT_TRUE(WaitUntil([&] { return program.Output.size() == threads + 1 && program.IsAsleep(); }))
            << mode << ": the call runs";
        // Resuming while a call is under way takes the call back first: its callback is told so,
        // and the program goes on from where it was halted.
        program.Session->Resume(ormRun, main);
        ASSERT_TRUE(WaitUntil([&] { return late.has_value(); })) << mode;
        EXPECT_EQ(late->Text, "The call was interrupted and abandoned") << mode;
        program.Session->Pause();
        EXPECT_EQ(program.WaitForHalt().Reason, hrPause) << mode << ": the program was running on";
    }
}

TEST(SessionOfAnOddProgram, ResumesAtOnceFromACallWhoseThreadTakesNoInterruptAndRunsOnOnceItTakesOne)
{
    // Longer than the test waits: a Resume that watched the interruption itself would not return before the end.
    const TScopedTimeLimit watch(TimeLimits::Debugger::InterruptWatch, std::chrono::hours(1));
    TDebuggedProgram program("Ends");
    const auto release = program.Folder.Path("release");
    program.Launch.Arguments = {"holds", release};
    program.Start();
    ASSERT_TRUE(WaitUntil([&] { return program.Output.size() == 2 && program.IsAsleep(); })) << "both threads wait";
    program.Session->Pause();
    program.WaitForHalt();

    const int pid = program.Session->ProcessId();
    std::optional<TOTAEvaluation> late;
    // Spawn makes the thread wait for a child that shares its memory. In that state it takes no
    // signal, so the interruption of the call must stay pending.
    ASSERT_EQ(program.Session
                  ->Evaluate({.ThreadId = pid, .Expression = "Spawn", .AllowSideEffects = true},
                             [&](TOTAEvaluation AResult) { late = std::move(AResult); })
                  .Outcome,
              erDeferred);
    ASSERT_TRUE(WaitUntil([&] { return IsWaitingForChild(pid); })) << "the call runs";

    // On a thread of its own, so that a Resume that waits fails the test rather than hangs it.
    std::atomic_bool resumed = false;
    std::jthread resume([&] {
        program.Session->Resume(ormRun, pid);
        resumed = true;
    });
    // Taken before the file is written, so it is true only if Resume came back while the
    // interruption was still waiting.
    const bool returned = Testing::SleepUntil([&] { return resumed.load(); });
    EXPECT_TRUE(WaitUntil([&] { return IsSignalPending(pid, pid, SIGINT); })) << "the interruption waits";
    // Comes before the next ASSERT on purpose. The jthread joins when it is destroyed, so leaving
    // the test early with a Resume that still waits would hang it.
    Testing::WriteBytes(release, "");
    resume.join();
    ASSERT_TRUE(returned) << "Resume waited for the interruption to be taken";
    ASSERT_TRUE(WaitUntil([&] { return late.has_value(); }));
    EXPECT_EQ(late->Text, "The call was interrupted and abandoned");
    program.Session->Pause();
    EXPECT_EQ(program.WaitForHalt().Reason, hrPause) << "the program was running on";
}

TEST(SessionOfAnOddProgram, AStepWhereNoFrameHasSourceStaysWhereItIs)
{
    TDebuggedProgram program("Ends");
    // strip removes the symbols and the debug information, so that no frame on the stack has a
    // source line to step to.
    ASSERT_TRUE(RunAndCapture({.Program = "strip", .Arguments = {program.Launch.Program}}).Succeeded());
    program.Start();
    ASSERT_TRUE(WaitUntil([&] { return !program.Output.empty(); }));
    program.Session->Pause();
    const auto place = program.WaitForHalt().Address;
    for (const auto mode : {ormStmtStepOver, ormStmtStepInto, ormRunUntilReturn}) {
        // All three kinds of step have to report a completed step at the unchanged address;
        // running on in search of a line would let the program get away.
        program.Session->Resume(mode, program.Halt.ThreadId);
        const auto& halt = program.WaitForHalt();
        EXPECT_EQ(halt.Reason, hrStep) << mode;
        EXPECT_EQ(halt.Message, NoSourceToStepText) << mode;
        EXPECT_EQ(halt.Address, place) << mode;
    }
}

TEST(SessionOfAnOddProgram, AStepWhoseThreadEndsHaltsTheProgram)
{
    TDebuggedProgram program("Ends");
    program.Launch.Arguments = {"brief"};
    program.RunTo("brief");
    // Kept, because the thread ends during the next step and the halt after that belongs to
    // another one.
    const int stepping = program.Halt.ThreadId;
    EXPECT_EQ(program.Step(ormStmtStepOver), program.Line("brief") + 1);
    program.Session->Resume(ormStmtStepOver, stepping);
    const auto& halt = program.WaitForHalt();
    EXPECT_EQ(halt.Reason, hrStep);
    EXPECT_EQ(halt.Message, ThreadEndedInStepText);
    EXPECT_THAT(program.Threads, Not(testing::Contains(stepping)));
    // Step now uses the thread of the latest halt. It may be just before or already in its wait,
    // so both lines are accepted.
    EXPECT_THAT(program.Step(ormStmtStepOver), AllOf(Ge(program.Line("waits") - 1), Le(program.Line("waits"))))
        << "on to the nearest line with source";
}

TEST(SessionOfAnOddProgram, StepsOutOfASignalHandlerIntoTheCodeThatTheSignalInterrupted)
{
    TDebuggedProgram program("Ends");
    program.Launch.Arguments = {"handler", "wait"};
    // One handler was interrupted by a second signal, so Signalled appears twice. The frames that
    // the system puts between a handler and the interrupted code have no source, and Headers
    // leaves them out.
    program.RunTo("handled");
    const auto handler = StartsWith("Signalled(");
    EXPECT_THAT(Headers(program.Frames()), ElementsAre(handler, handler, "SignalInHandler", "Ends"));
    EXPECT_EQ(program.Step(ormStmtStepOver), program.Line("handled") + 1);
    // A handler does not return to a caller but through the system to the interrupted code. The
    // step has to follow that way, into the outer handler, which was called for signal 10.
    program.Step(ormStmtStepOver);
    EXPECT_THAT(Headers(program.Frames()), ElementsAre(StartsWith("Signalled(10,"), "SignalInHandler", "Ends"))
        << "the handler of the signal that the second one interrupted";
    program.Step(ormRunUntilReturn);
    EXPECT_THAT(Headers(program.Frames()), ElementsAre("SignalInHandler", "Ends"));
}

TEST(SessionOfAnOddProgram, ShowsTheProgramThatItStartsInItsPlace)
{
    // gdb says no more of it than that the libraries are unloaded and loaded again.
    TDebuggedProgram program("Ends");
    program.Launch.Arguments = {"self"};
    // Set before the program replaces itself, so it has to be placed again in the new image. The
    // readable frame and parameter show that its symbols were found again too.
    program.Launch.Breakpoints = {program.BreakpointAt("brief")};
    program.Start();
    program.WaitForHalt();
    EXPECT_THAT(Headers(program.Frames()), ElementsAre("Brief(nil)"));
    EXPECT_EQ(program.Read("AData"), "nil");
}

TEST(SessionOfAnOddProgram, EndsAsItWouldWithoutTheDebugger)
{
    struct TCase
    {
        const char* Mode;
        /// The class of each halt, which is continued.
        std::vector<std::string> Halts;
        std::optional<int> ExitCode;
        const char* Signal;
        const char* LastLine;
    };
    // Where Halts is empty, a single halt already fails the case, as WaitForEnd throws on it.
    // SIGINT matters most here: the debugger uses it for its own pauses, yet one that the program
    // sends must still end it.
    const TCase cases[] = {{"fork", {}, 0, "", "child 0"},
                           {"exec", {}, 3, "", "exec"},
                           {"group", {}, std::nullopt, "SIGTERM", nullptr},
                           {"interrupt", {}, std::nullopt, "SIGINT", nullptr},
                           {"abort", {"SIGABRT"}, std::nullopt, "SIGABRT", nullptr},
                           {"thread", {"EAccessViolation"}, 217, "", nullptr},
                           {"closed", {"EInOutError"}, 217, "", nullptr},
                           {"handler", {}, 0, "", "done"}};
    for (const auto& [mode, halts, exitCode, signal, lastLine] : cases) {
        TDebuggedProgram program("Ends");
        program.Launch.Arguments = {mode};
        program.Start();
        for (const auto& halt : halts) {
            EXPECT_EQ(program.WaitForHalt().ExceptionClass, halt) << mode;
            program.Session->PassException();
        }
        const auto& end = program.WaitForEnd();
        EXPECT_EQ(end.ExitCode, exitCode) << mode;
        EXPECT_EQ(end.Signal, signal) << mode;
        // Left out where the exit status says enough. The line may stand anywhere in the output,
        // whatever the field is called.
        if (lastLine) {
            EXPECT_THAT(program.Output, testing::Contains(lastLine)) << mode;
        }
    }
}

TEST(SessionLaunch, HaltsInALibraryThatIsLoadedLater)
{
    // The library is compiled but never started by itself; only its folder, its source and its
    // marked lines are used.
    TDebuggedProgram library("Plugin"), host("Loader");
    host.Launch.Arguments = {library.Folder.Path("src/libPlugin.so")};
    // The id comes from the library's own counter, so it is 1. The host makes no breakpoint of its
    // own that could have the same id.
    host.Launch.Breakpoints = {library.BreakpointAt("in library")};
    host.Start();
    host.WaitForHalt();
    EXPECT_TRUE(host.Session->IsBreakpointValid(1));
    EXPECT_THAT(Headers(host.Frames()), ElementsAre("Twice(21)", "Loader"));
    EXPECT_EQ(host.Read("Calls"), "1");
    EXPECT_EQ(host.Evaluate({.Expression = "Twice(4)", .AllowSideEffects = true}), "deferred: 8");
    host.Session->Resume(ormRun, 0);
    // The program returns what Twice(21) gave it, 42. The debugger's own call of Twice(4) has not
    // disturbed the call that was halted.
    EXPECT_EQ(host.WaitForEnd().ExitCode, 42);
}

TEST_F(Session, RunsAProgramWithoutSymbols)
{
    ASSERT_TRUE(RunAndCapture({.Program = "strip", .Arguments = {Program.Launch.Program}}).Succeeded());
    Program.Launch.Breakpoints = {Program.BreakpointAt("sleeps")};
    Program.Launch.InheritEnvironment = false;
    StartIdle();
    // Without line information the source line cannot be found in the program, so the breakpoint
    // is refused but does not prevent the start.
    EXPECT_FALSE(Program.Session->IsBreakpointValid(1));
    Program.Session->Pause();
    Program.WaitForHalt();
    EXPECT_THAT(Headers(Program.Frames()), IsEmpty());
    // An expression of plain numbers needs neither symbols nor a frame with source.
    EXPECT_EQ(Program.Read("1 + 1"), "2");
}

TEST(SessionLaunch, NothingOfItBecomesACommand)
{
    TDebuggedProgram program("Flow", "ä b");
    // The names of the program and its folder hold what a shell would expand or run, and the
    // source lies in a folder with a space and a letter outside ASCII.
    const auto odd = program.Folder.Path("`touch${IFS}marker`|*");
    const auto folder = program.Folder.Path("w \"$(x)\" *");
    std::filesystem::copy_file(program.Launch.Program, odd);
    std::filesystem::create_directory(folder);
    program.Launch.Program = odd;
    program.Launch.WorkingFolder = folder;
    // "echo" makes the program write its other arguments in angle brackets, which shows where each
    // one begins and ends; the empty one must arrive as <>.
    program.Launch.Arguments = {"echo", "a b", "", "$(touch marker)", "'\"; > marker", "x\nshell touch marker", "*"};
    program.Launch.Environment = {"GIVEN=1\nshell touch marker"};
    program.Launch.Breakpoints = {program.BreakpointAt("first")};
    program.Start();

    EXPECT_TRUE(program.Session->IsBreakpointValid(1));
    EXPECT_EQ(program.WaitForEnd().ExitCode, 9);
    // The argument with a line break arrives whole and is merely written over two lines, from <x
    // to marker>. After the arguments come the variable GIVEN, also with its second line, and the
    // working folder.
    EXPECT_THAT(program.Output, ElementsAre("<a b>", "<>", "<$(touch marker)>", "<'\"; > marker>", "<x",
                                            "shell touch marker>", "<*>", "1", "shell touch marker", folder));
    // Looked for in the working folder, where a touch run by a shell or by gdb would have put it.
    EXPECT_FALSE(FileExists(folder + "/marker"));
}

TEST_F(Session, SaysWhyItCannotStart)
{
    // Each case changes a copy of the untouched Launch. After the swap the copy holds the
    // original, which is put back once Start has thrown, so the cases do not affect one another. A
    // start that succeeds gives "".
    const auto reason = [&](const std::function<void(TLaunch&)>& AChange) {
        auto launch = Program.Launch;
        AChange(launch);
        std::swap(launch, Program.Launch);
        const auto failure = CatchFailure([&] { Program.Start(); });
        Program.Launch = launch;
        return failure ? failure->Message : "";
    };
    // Stands in for a gdb that runs but says nothing. exec replaces the shell with sleep, so there
    // is a single process to get rid of.
    const auto silent = Program.Folder.Write("silent", "#!/bin/sh\nexec sleep 600\n");
    std::filesystem::permissions(silent, std::filesystem::perms::owner_all);

    EXPECT_THAT(reason([](TLaunch& ALaunch) { ALaunch.Gdb = "no-such-gdb"; }), HasSubstr("not installed"));
    EXPECT_THAT(reason([](TLaunch& ALaunch) { ALaunch.Gdb = "true"; }), HasSubstr("ended unexpectedly"));
    EXPECT_THAT(reason([&](TLaunch& ALaunch) {
                    ALaunch.Gdb = silent;
                    ALaunch.AnswerLimit = std::chrono::milliseconds(100);
                }),
                HasSubstr("did not answer"));
    EXPECT_THAT(reason([&](TLaunch& ALaunch) { ALaunch.Program = Program.Folder.Write("a.exe", "MZ.."); }),
                HasSubstr("Windows program"));
    EXPECT_THAT(reason([](TLaunch& ALaunch) { ALaunch.Program += "x"; }), HasSubstr("does not exist"));
    // The Pascal source exists but is no program. The wording of the reason is left open, as long
    // as there is one.
    EXPECT_NE(reason([&](TLaunch& ALaunch) { ALaunch.Program = Program.Source; }), "");
}

TEST_F(Session, EndsWithAReasonAndNoProcessWhenGdbDies)
{
    StartIdle();
    ::kill(GdbProcessId(), SIGKILL);
    EXPECT_THAT(Program.WaitForEnd().Failure, HasSubstr("ended unexpectedly"));
    // The end of the session is not enough: the program must not be left running without a
    // debugger.
    EXPECT_TRUE(WaitUntil([&] { return !IsProcessAlive(Program.Session->ProcessId()); }));
}

TEST_F(Session, EndsAtOnceWhenTheProgramIsKilledWhileHalted)
{
    Program.RunTo("first");
    // The time is taken before the kill, and the limit of two seconds tells an end that was
    // noticed from one found only after some longer wait had run out.
    const auto killed = std::chrono::steady_clock::now();
    ::kill(Program.Session->ProcessId(), SIGKILL);
    EXPECT_EQ(Program.WaitForEnd().Signal, "SIGKILL");
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(2));
}

TEST_F(Session, EndsWhenAProgramWithThreadsIsKilledWhileHalted)
{
    // Its threads stay zombies until gdb collects them, which it does only when it lets the program run again.
    Program.Launch.Arguments = {"deadlock"};
    Program.Start();
    ASSERT_TRUE(WaitUntil([&] { return Program.Threads.size() == 3; }));
    Program.Session->Pause();
    Program.WaitForHalt();
    ::kill(Program.Session->ProcessId(), SIGKILL);
    EXPECT_EQ(Program.WaitForEnd().Signal, "SIGKILL");
}

TEST_F(Session, EndsWhenTheProgramEndsUnseenByGdbWhileItRuns)
{
    // gdb can lose sight of a process that ends as it runs: it did so, now and then, of a program that called Halt in
    // one thread while another went through a breakpoint. A gdb that is held does the same every time.
    const TScopedTimeLimit patience(TimeLimits::Debugger::ExitReport, std::chrono::milliseconds(100));
    StartIdle();
    const int gdb = GdbProcessId();
    ::kill(gdb, SIGSTOP);
    // kill returns before the signal has taken effect. Without this wait gdb might still see the
    // program end and report it in the usual way.
    ASSERT_TRUE(WaitUntil([&] { return IsProcessStopped(gdb); }));
    ::kill(Program.Session->ProcessId(), SIGKILL);
    // gdb is held and cannot say how the program ended, so the session has to learn of the signal
    // in another way.
    EXPECT_EQ(Program.WaitForEnd().Signal, "SIGKILL");
    // The held gdb must go as well, although it cannot answer a request to quit.
    EXPECT_TRUE(WaitUntil([&] { return !IsProcessAlive(gdb); }));
}

TEST_F(Session, AResumedProgramRunsOnAtOnceFromACallThatNeverReturns)
{
    // The call would be taken back only after its time, and the program would stay halted until then.
    Program.Launch.CallLimit = std::chrono::minutes(10);
    Program.RunTo("first");
    std::optional<TOTAEvaluation> late;
    const auto call =
        Program.Session->Evaluate({.ThreadId = Program.Halt.ThreadId, .Expression = "Idle", .AllowSideEffects = true},
                                  [&](TOTAEvaluation AResult) { late = std::move(AResult); });
    ASSERT_EQ(call.Outcome, erDeferred);
    // Both conditions count: the output shows that Idle has begun, and the sleep that it has
    // finished writing, so that cutting it off leaves no half-written buffer.
    ASSERT_TRUE(WaitUntil([&] { return !Program.Output.empty() && Program.IsAsleep(); })) << "Idle runs";
    Program.Session->Resume(ormRun, Program.Halt.ThreadId);
    EXPECT_EQ(Program.WaitForEnd().ExitCode, 0);
    // Not waited for: the callback must have been answered by the time the session reports its
    // end.
    ASSERT_TRUE(late);
    EXPECT_EQ(late->Text, "The call was interrupted and abandoned");
    // "39" is what the program writes in an undisturbed run too, so the abandoned call left its
    // own work intact.
    EXPECT_THAT(Program.Output, ElementsAre("idle", "39"));
}

TEST_F(Session, AnEvaluationHeldUpByAHungGdbIsAnsweredInTime)
{
    Program.RunTo("first");
    EXPECT_EQ(Program.Read("2 * 3"), "6") << "the removal of the breakpoint that RunTo posted is done now";
    const int gdb = GdbProcessId();
    {
        // The short limit ends with this block, together with gdb's being held, so that the last
        // Read has the usual time to get through the work that piled up.
        const TScopedTimeLimit patience(TimeLimits::Debugger::SessionWork, std::chrono::milliseconds(200));
        ::kill(gdb, SIGSTOP);
        // Working this out needs no gdb: a breakpoint posted before it keeps the session waiting for gdb.
        Program.Session->SetBreakpoint(Program.BreakpointAt("first"));
        EXPECT_EQ(Program.Read("2 * 3"), "error: The debugger does not answer");
        ::kill(gdb, SIGCONT);
    }
    EXPECT_EQ(Program.Read("2 * 3"), "6") << "the session goes on";
}

TEST_F(Session, TakesBothProcessesWithItEvenIfGdbHangs)
{
    StartIdle();
    // Both ids are fetched now, as they can no longer be asked for once gdb hangs and the session
    // is gone.
    const int gdb = GdbProcessId(), program = Program.Session->ProcessId();
    ::kill(gdb, SIGSTOP);
    // Gives the session work that the stopped gdb cannot answer, so that its destruction below
    // begins while it is still waiting.
    Program.Session->RemoveBreakpoint(1);
    Program.Session.reset();
    EXPECT_TRUE(WaitUntil([&] { return !IsProcessAlive(gdb) && !IsProcessAlive(program); }));
}

} // namespace

} // namespace Kelm::Debug
