// debug_stop, debug_pause, debug_continue and the three steps. None takes the IDE lock, so they also work while
// debug_run still watches the start.
#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Actions.h"
#include "mcp/core/windows/Kelm.MCP.Window.Observer.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Answers.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Wordings.h"
#include "mcp/tools/debugger/Kelm.MCP.DebuggerEvents.h"
#include "platform/runtime/TimeLimits.h"

namespace Kelm::Mcp {

namespace {

using namespace std::chrono_literals;

/// A look at the debugger costs only a turn of the main thread.
constexpr TMilliseconds HaltPollInterval = 5ms;

// The action name quoted here is the literal that `Stop` writes; change both together.
constexpr char StopDescription[] =
    "Stops the currently running/debugging application in the Delphi IDE. If its process has already ended "
    "but the IDE still holds the debug session, this closes the session; the answer then says so (action "
    "\"closedEndedSession\").";
constexpr char PauseDescription[] =
    "Pauses the running debuggee without needing a breakpoint (the IDE's \"Program Pause\"). Waits until the "
    "process has actually halted and returns the halt location. A pause lands wherever the program happens "
    "to be - usually in RTL/system code without source; currentFile is then empty and hasSource false, and "
    "debug_evaluate has no useful scope there. Resume with debug_continue (debug_run only STARTS an "
    "application and refuses while a debug session is active).";
constexpr char ContinueDescription[] =
    "Resumes a debuggee that is halted at a breakpoint, after a step, or after debug_pause (the \"continue\" "
    "meaning of F9). Returns immediately - it does NOT wait for the next halt, which may occur at once or "
    "never. This tool never STARTS anything: with no debug session it reports an error instead of launching "
    "a fresh run (use debug_run to start). If the process is already running it reports alreadyRunning and "
    "does nothing; if its state cannot be determined, it says so and does nothing.";

// One row per step tool. `Action` is the name handed to `ExecuteIdeAction`, and `StepName` is what
// the answer shows as `step`.
struct TStepTool
{
    const char* Action;
    const char* ToolName;
    const char* StepName;
    const char* Description;
};

// `RegisterRunControlTools` makes a tool of each row, so a further step needs no more than a new
// row.
constexpr TStepTool StepTools[] = {
    {"RunTraceIntoCommand", "debug_step_into", "step_into",
     "Trace Into (F7): steps into the next statement in the paused debugger, entering called routines."},
    {"RunStepOverCommand", "debug_step_over", "step_over",
     "Step Over (F8): executes the next statement in the paused debugger, running called routines without stepping into them."},
    {"RunUntilReturnCommand", "debug_step_out", "step_out",
     "Run Until Return (Shift+F8): continues execution until the current routine returns, then halts in the caller."}};

// Appended to the descriptions in the table. The leading blank separates it from their last
// sentence.
constexpr char StepDescriptionEnd[] =
    " Requires an active debug session halted at a breakpoint. Waits until the process halts again and returns the new source position {currentFile, currentLine}; returns {finished:true} if the program ran to completion.";

/// One look at the debugged process.
struct TGlimpse
{
    // True by default, so the untouched object that `Glimpse` returns without a process already
    // says the right thing.
    bool Gone = true;
    TOTAProcessState State = psNoProcess;
    // Tells a new halt from the old one even if the position is the same, as when a step in a
    // one-line loop ends on the line it began on.
    int HaltCount = 0;
    // `Pause` waits for this verdict of `DebugHaltState`, whereas a step waits for
    // `ThreadStopped`, the thread's own state. The two are not interchangeable.
    bool Halted = false;
    bool ThreadStopped = false;
    /// An exception or a fault has halted the program, and the IDE asks the person whether to break or continue; in a
    /// session that debug_run started, its rule answers Continue, and a step goes on to the handler.
    bool AwaitsDecision = false;
    uint32_t ThreadId = 0;
    std::string File;
    int Line = 0;
    /// A frame of the current thread has source, not necessarily the innermost.
    bool FrameHasSource = false;
};

// Reads the debugger directly, so it belongs on the main thread: `WatchProcess` switches there for
// it, and `RunDebugStep` calls it from inside such a turn.
TGlimpse Glimpse()
{
    const auto process = LookupIdeDebugProcess(false).Process;
    TGlimpse glimpse;
    if (!process)
        return glimpse;
    glimpse.Gone = false;
    glimpse.State = process->GetProcessState();
    glimpse.HaltCount = process->GetHaltCount();
    // Without a current thread the fields of the process are filled and the others keep their
    // defaults, so such a look counts as neither halted nor stopped.
    if (const auto thread = process->GetCurrentThread()) {
        glimpse.Halted = DebugHaltState(*process, thread.Get()).State == hsHalted;
        glimpse.ThreadStopped = thread->GetState() == tsStopped;
        // All three parts are needed. With a live rule the question gets its answer without the
        // person, so the watch must go on instead of reporting a decision to be made.
        glimpse.AwaitsDecision = thread->GetState() == tsOther &&
                                 (glimpse.State == psException || glimpse.State == psFault) && !IsStandingRuleLive();
        glimpse.ThreadId = thread->GetOSThreadID();
        glimpse.File = thread->GetCurrentFile();
        glimpse.Line = thread->GetCurrentLine();
        // Frames are counted from 1. The loop ends at the first one with a file name, so a deep
        // stack costs little when the source is near the top.
        for (int frame = 1; frame <= thread->GetCallCount() && !glimpse.FrameHasSource; ++frame)
            glimpse.FrameHasSource = !thread->GetCallFrame(frame).FileName.empty();
    }
    return glimpse;
}

struct TWatch
{
    TGlimpse Last;
    bool TimedOut = false;
};

/// Until the process is gone or AIsThere says so.
TWatch WatchProcess(const std::function<bool(const TGlimpse&)>& AIsThere)
{
    TWatch watch;
    // `PollUntil` tells whether the condition was met, hence the negation. After a timeout `Last`
    // still holds the latest look, which the callers use for their answers.
    watch.TimedOut = !PollUntil(TimeLimits::Mcp::Halt.Value(), HaltPollInterval, [&] {
        watch.Last = SyncOnMainThread(Glimpse);
        // A vanished process ends the watch without a timeout and without asking `AIsThere`, so
        // callers have to test `Gone` before they use the other fields.
        return watch.Last.Gone || AIsThere(watch.Last);
    });
    return watch;
}

/// "resFault" for psResFault.
std::string ProcessStateName(TOTAProcessState AState)
{
    // Drops the two letters of the "ps" prefix. The name must be longer than that, because `front`
    // on an empty string is undefined.
    auto name = ProcessStateIdentifier(AState).substr(2);
    name.front() = LowerCase(name.front());
    return name;
}

TMcpToolResult ResultWithNote(TJson AAnswer, const std::string& ANote)
{
    AddLookupNote(AAnswer, ANote);
    return JsonResult(AAnswer);
}

TMcpToolResult Stop()
{
    const auto lookup = RequireDebugProcess(DebuggerErrors::NothingRunning.English);
    // Session and note are taken before `Terminate`, because the answer has to describe what was
    // found, and that changes with the call.
    const auto session = DebugSessionOf(*lookup.Process);
    const auto note = ProcessLookupNote(lookup);
    lookup.Process->Terminate();

    // `Terminate` is called in both cases. For a process that has already ended it closes the
    // session that was left open, so the answer must not claim that a program was terminated.
    const bool ended = session.State == dssEnded;
    auto answer = TJson::Object({{"success", true}, {"action", ended ? "closedEndedSession" : "terminated"}});
    if (ended)
        answer.Add(
            "note",
            fmt::format("The process ({}) had already ended; its debug session was still open and has been closed.",
                        session.Detail));
    return ResultWithNote(answer, note);
}

TMcpToolResult Continue()
{
    const auto lookup = RequireDebugProcess(DebuggerErrors::NothingToContinue.English);
    const auto verdict = DebugHaltState(*lookup.Process, lookup.Process->GetCurrentThread().Get());
    // Nothing has been done to the process yet, so an unclear state leaves it as it was.
    if (verdict.State == hsUnknown)
        return JsonErrorResult(Format(DebuggerErrors::ContinueUnknown.English, verdict.Description));

    auto answer = TJson::Object({{"resumed", verdict.State == hsHalted}});
    // Resuming happens in the halted case alone. For a running process the answer has `resumed`
    // false and `alreadyRunning` true.
    if (verdict.State == hsHalted)
        lookup.Process->Run(ormRun);
    else
        answer.Add("alreadyRunning", true);
    return ResultWithNote(answer, ProcessLookupNote(lookup));
}

TMcpToolResult Pause()
{
    // The test and the pause share one turn of the main thread. The waiting happens outside it, so
    // the debugger can get on with halting the process.
    const auto [already, note] = SyncOnMainThread([] {
        const auto lookup = RequireDebugProcess(DebuggerErrors::NothingToPause.English, true);
        const bool halted = DebugHaltState(*lookup.Process, lookup.Process->GetCurrentThread().Get()).State == hsHalted;
        if (!halted)
            lookup.Process->Pause();
        return std::pair(halted, ProcessLookupNote(lookup));
    });

    // If the process was halted before, the first look already satisfies the condition. That look
    // is still needed, since it supplies thread, file and line for the answer.
    const auto [last, timedOut] =
        WatchProcess([halted = already](const TGlimpse& ANow) { return halted || ANow.Halted; });
    // Tested first, because the remaining fields hold nothing but defaults when the process is
    // gone.
    if (last.Gone)
        return JsonErrorResult(DebuggerErrors::EndedWhilePausing.English);
    auto answer = TJson::Object({{"paused", !timedOut}, {"alreadyPaused", already}});
    // A timeout is not an error answer: the pause has been requested and may still take effect, so
    // the caller gets `paused` false and the last state seen.
    if (timedOut)
        answer.Add("timedOut", true)
            .Add("timeoutMs", TimeLimits::Mcp::Halt.Value().count())
            .Add("processState", ProcessStateName(last.State));
    else
        answer.Add("threadId", last.ThreadId)
            .Add("currentFile", last.File)
            .Add("currentLine", last.Line)
            .Add("hasSource", !last.File.empty());
    return ResultWithNote(answer, note);
}

/// The class and message of the newest exception.
TJson& AddLastException(TJson& AAnswer)
{
    // A scratch object takes what `AddExceptionFacts` writes, and two of its entries are copied,
    // so the step's answer gets no further keys.
    auto facts = TJson::Object();
    AddExceptionFacts(facts, SyncOnMainThread(LastEventLogException));
    return AAnswer.Add("exceptionClass", facts["exceptionClass"]).Add("exceptionMessage", facts["exceptionMessage"]);
}

/// The step met an exception, which halts the program until the person answers the IDE's question about it.
void AddAwaitedDecision(TJson& AAnswer, const TGlimpse& AHalt)
{
    AddLastException(AAnswer.Add("processState", ProcessStateName(AHalt.State)))
        .Add("message", "The program stopped at an exception, and the IDE asks whether to break there or continue; "
                        "the decision is the person's (ide_list_dialogs shows the question).");
}

/// The step met an exception that was answered with Continue, as each is in a session that debug_run started, and
/// the program went on with it.
void AddContinuedException(TJson& AAnswer, bool AEnded)
{
    AddLastException(AAnswer).Add(
        "message", AEnded ? "The step met an exception, which was answered with Continue (as a session that debug_run "
                            "started answers each one), and the program ended; ide_get_event_log says how."
                          : "The step met an exception, which was answered with Continue (as a session that debug_run "
                            "started answers each one), and went on to its handler.");
}

// Gives the IDE's step command and waits for the next halt. Two counters taken beforehand, of
// halts and of reported exceptions, show afterwards what the step ran into.
TMcpToolResult RunDebugStep(const std::string& AActionName, const std::string& AStepName)
{
    const auto [start, note, exceptions] = SyncOnMainThread([&] {
        // Comes first because it throws if no thread is halted; the IDE action is then not
        // executed.
        const auto halted = RequireHaltedThread(hpStep);
        // The look and the exception counter must be taken before the action. Taken afterwards,
        // they could already include the halt or the exception that this step causes.
        const auto before = Glimpse();
        const int reported = ReportedExceptions();
        if (!ExecuteIdeAction(AActionName))
            throw EInvalidOpException(Format(DebuggerErrors::NoAction.English, AActionName));
        return std::tuple(before, ProcessLookupNote(halted.Lookup), reported);
    });

    // The changed count is essential: right after the command the thread may still show as stopped
    // at its old place. With 4 halts at the start, a stopped thread counts from the moment the
    // number is no longer 4.
    const auto [last, timedOut] = WatchProcess([halts = start.HaltCount](const TGlimpse& ANow) {
        return (ANow.ThreadStopped || ANow.AwaitsDecision) && ANow.HaltCount != halts;
    });
    auto answer = TJson::Object({{"step", AStepName}});
    // A changed counter means that an exception was reported during the step. If the question
    // about it is still open, it has not been continued, so that case is left out.
    const bool continued = !last.AwaitsDecision && SyncOnMainThread(ReportedExceptions) != exceptions;
    if (last.Gone) {
        answer.Add("finished", true);
        if (continued)
            AddContinuedException(answer, true);
        else
            answer.Add("message", "Process is no longer paused (finished or detached)");
        return ResultWithNote(answer, note);
    }
    // After a timeout the last look may have no file, because the program is still running. The
    // position from before the step is then given, and the message warns that it may be stale.
    const auto& place = timedOut && last.File.empty() ? start : last;
    answer.Add("currentFile", place.File).Add("currentLine", place.Line);
    // The timeout has to come first, as the other messages describe a halt that was reached. An
    // ordinary step that ends in code with source falls through them all and gets no message.
    if (timedOut)
        answer.Add("timedOut", true)
            .Add("message", "Timed out waiting for the debugger to halt; position may be stale");
    else if (last.AwaitsDecision)
        AddAwaitedDecision(answer, last);
    else if (continued)
        AddContinuedException(answer, false);
    else if (!last.FrameHasSource)
        // The debugger steps only from code that has source, or out to such code.
        answer.Add("message", "No frame of the thread has source, so the step had nowhere to go; the thread stays "
                              "halted where it is. debug_continue runs the program on.");
    return ResultWithNote(answer, note);
}

} // namespace

void RegisterRunControlTools(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DebuggerErrorText);
    // Gives all tools of this file the JSON return type and the refusal while a dialog is open, so
    // a new tool added through it cannot miss them.
    const auto add = [&](TMcpToolInfo ATool, TMcpToolFunc ABody) {
        ATool.ReturnType = mrtJson;
        ARegistry.Add(std::move(ATool), std::move(ABody), {.RefuseIfDialogOpen = true});
    };
    add({.Name = "debug_stop", .Description = StopDescription, .Annotations = {.Idempotent = true}},
        WithBareErrors([] { return SyncOnMainThread(Stop); }));
    // Registered without a thread switch, like the steps below, because they wait for a halt; on
    // the main thread that wait would hold up the IDE. Stop and continue do not wait and run there
    // as a whole.
    add({.Name = "debug_pause", .Description = PauseDescription}, WithBareErrors(Pause));
    add({.Name = "debug_continue", .Description = ContinueDescription},
        WithBareErrors([] { return SyncOnMainThread(Continue); }));
    // The lambda keeps a copy of the row, whose pointers lead to string literals and so stay
    // valid. The description is turned into a string first, since two character pointers cannot be
    // joined with a plus sign.
    for (const auto& step : StepTools)
        add({.Name = step.ToolName, .Description = std::string(step.Description) + StepDescriptionEnd},
            [step] { return RunDebugStep(step.Action, step.StepName); });
}

} // namespace Kelm::Mcp
