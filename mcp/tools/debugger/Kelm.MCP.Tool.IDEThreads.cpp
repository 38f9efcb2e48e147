// debug_get_call_stack, debug_list_threads and debug_set_current_thread.
#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Answers.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Threads.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Wordings.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/TimeLimits.h"

namespace Kelm::Mcp {

namespace {

// Milliseconds from which LogIfSlow writes a line; the comparison is >=, so a read of exactly 1000
// ms is already logged.
constexpr uint64_t NotablySlowMs = 1000;

// The 40 s and 5 s in the descriptions are plain text and cannot follow a changed limit, so a new
// default stops the build here until the texts are adapted too.
static_assert(TimeLimits::Mcp::MainThreadRead.Default() == std::chrono::seconds(40),
              "the descriptions name this limit");
static_assert(TimeLimits::Mcp::WaitChains.Default() == std::chrono::seconds(5), "ListDescription names this limit");
constexpr char CallStackDescription[] =
    "Returns the current call stack of the debugged application. Only works when the debugger is stopped at "
    "a breakpoint or exception. Returns stack frames with function names, file paths, and line numbers. The "
    "answer comes within 40 s: if the IDE main thread is busy that long (e.g. the debugger loads symbols for "
    "a halted process), the answer says so (stillRunning) instead of timing out.";
constexpr char ListDescription[] =
    "Lists all threads of the debugged process with OS thread id, state, name, location and, for threads "
    "that are actually waiting, wait-chain information straight from Windows' Wait Chain Traversal: blocked, "
    "blockedBy (the chain it waits on, e.g. \"CriticalSection -> thread 4711 (process 1234)\") and "
    "waitCycleDetected, which marks a genuine deadlock. Threads that are not waiting carry none of these "
    "three fields - that keeps the blocked ones visible at a glance. WCT covers critical sections, mutexes, "
    "ALPC, COM, SendMessage and thread/process waits; a thread parked on an event object is NOT reported as "
    "blocked, because Windows does not track those. Complements debug_get_call_stack, which only covers the "
    "current thread; isCurrent marks the thread that debug_get_call_stack and debug_evaluate refer to. Works "
    "while the process is running, but states are only stable once it is halted (debug_pause). Read-only: it "
    "does not switch the debug context. The answer comes within 40 s: if the IDE main thread is busy that "
    "long (e.g. the debugger loads symbols for a halted process), the answer says so (stillRunning) instead "
    "of timing out. Wait-chain queries share a budget of 5 s; threads beyond it are counted in "
    "waitChainSkipped.";
constexpr char SwitchDescription[] =
    "Switches the debug context to another thread of the debugged process, so that debug_get_call_stack and "
    "debug_evaluate report that thread instead of the one the IDE picked. This is how you read the stacks of "
    "the other threads during a deadlock analysis. Takes the OS thread id from debug_list_threads (field "
    "threadId). Requires a debug session halted at a breakpoint or via debug_pause - switching inside a "
    "running process is refused, because the debugger resets the context at the next halt anyway. The answer "
    "contains the thread the IDE reports as current AFTER the switch, in the same field shape "
    "debug_list_threads uses, so the change can be verified rather than assumed.";

struct TSwitchArgs
{
    // Declared as an int, but SetCurrentThread reads the argument as text and parses it itself, so
    // that thread ids above INT_MAX are accepted as well.
    TArg<int> ThreadId{
        "threadId",
        "OS thread id to switch to, as reported by debug_list_threads in the threadId field. An unknown id is an error and lists the ids the process actually has.",
        Required};
};

/// APattern takes the tool's name, ACount and the milliseconds.
void LogIfSlow(uint64_t AStartTick, std::string_view AKey, TFormatPattern<std::string, int, uint64_t> APattern,
               int ACount)
{
    // A faster read leaves no trace in the log, which keeps ordinary calls from filling it.
    if (const auto elapsed = TickCount() - AStartTick; elapsed >= NotablySlowMs)
        PluginLogInfo(Loc::FormatBoth(AKey, APattern, CurrentToolName(), ACount, elapsed));
}

// Posts ARead to the IDE main thread and waits for it up to the limit. Running out of time does
// not cancel the read: it still finishes later, so ARead must not refer to anything that lives in
// the caller's frame.
TMcpToolResult ReadInTime(TMcpToolFunc ARead)
{
    // The name is copied while the call is still running, because the callback comes after the
    // call has returned, when the current tool can no longer be asked for.
    const auto logLate = [tool = CurrentToolName()](const TMcpToolResult&) {
        PluginLogInfo(Loc::FormatBoth(
            "DebugLog.LateRead", "%s: the read in the IDE main thread finished after the call had returned.", tool));
    };
    const auto waiter = PostToolWork(std::move(ARead), {.OnLateResult = logLate});
    // Read once, so that the busy answer names the same time that was waited.
    const auto limit = TimeLimits::Mcp::MainThreadRead.Value();
    return WaitForToolWaiter(*waiter, limit) ? waiter->GetResult() : MainThreadBusyResult(limit);
}

// Shared ending of the thread list and the switch. AAnswer is taken by value, so the additions
// stay out of the caller's object.
TMcpToolResult ResultForProcess(TJson AAnswer, const TDebugProcessLookup& ALookup)
{
    AAnswer.Add("osProcessId", PidJson(ValidatedOSProcessId(ALookup.Process.Get())));
    AddLookupNote(AAnswer, ProcessLookupNote(ALookup));
    return JsonResult(AAnswer);
}

// Runs in the main thread through ReadInTime and describes the current thread, which SwitchTo can
// change.
TMcpToolResult CallStackResult()
{
    const auto start = TickCount();
    // Process is dereferenced right below without a check, so this relies on RequireDebugProcess
    // to leave with the given text when there is no process.
    const auto lookup = RequireDebugProcess(DebuggerErrors::NoProcessRunning.English);
    const auto thread = lookup.Process->GetCurrentThread();
    if (!thread)
        return JsonErrorResult(DebuggerErrors::NoThread.English);
    const int count = thread->GetCallCount();
    // No frames is answered as an error rather than as an empty list; a process that is running
    // ends up here.
    if (count == 0)
        return JsonErrorResult(DebuggerErrors::NoCallStack.English);

    auto frames = TJson::Array();
    // The debugger numbers frames from 1 while the JSON array starts at 0: with three frames,
    // frames[0] carries index 1 and frames[2] index 3.
    for (int index = 1; index <= count; ++index) {
        const auto frame = thread->GetCallFrame(index);
        frames.Append(TJson::Object({{"index", index},
                                     {"header", frame.Header},
                                     {"fileName", frame.FileName},
                                     {"lineNumber", frame.LineNumber}}));
    }
    auto answer = TJson::Object({{"frames", frames},
                                 {"threadId", thread->GetOSThreadID()},
                                 {"currentFile", thread->GetCurrentFile()},
                                 {"currentLine", thread->GetCurrentLine()},
                                 {"frameCount", count}});
    AddLookupNote(answer, ProcessLookupNote(lookup));
    LogIfSlow(start, "DebugLog.SlowFrames", "%s: reading %d frame(s) in the IDE main thread took %d ms", count);
    return JsonResult(answer);
}

// The main thread's half of debug_list_threads. Wait chains are left to AddWaitChainsToAnswer, so
// that querying them does not hold up the IDE.
TMcpToolResult ThreadsResult()
{
    const auto start = TickCount();
    const auto lookup = RequireDebugProcess(DebuggerErrors::NoSessionForThreads.English);
    // May be null; then no thread is marked as current and currentThreadId is absent from the
    // answer.
    const auto current = lookup.Process->GetCurrentThread();
    const auto threads = TJson::ArrayOf(ProcessThreads(*lookup.Process), [&](const TRef<IOTAThread>& AThread) {
        // Compares OS ids instead of references, so the mark does not depend on both calls handing
        // out the same object for a thread.
        return ThreadJson(*AThread, current && AThread->GetOSThreadID() == current->GetOSThreadID());
    });
    auto answer = TJson::Object({{"threads", threads}, {"count", threads.Count()}});
    if (current)
        answer.Add("currentThreadId", current->GetOSThreadID());
    LogIfSlow(start, "DebugLog.SlowThreads", "%s: reading %d thread(s) in the IDE main thread took %d ms",
              threads.Count());
    return ResultForProcess(answer, lookup);
}

// Second half of debug_list_threads, run after the posted read has ended. It works on a parsed
// copy of the answer's text and returns a new result.
TMcpToolResult AddWaitChainsToAnswer(const TMcpToolResult& AResult)
{
    const auto start = TickCount();
    try {
        auto answer = TJson::Parse(AResult.Text);
        // Find points into answer, so the chains are added in place. ThreadsResult puts "threads"
        // into each successful answer, which is why the pointer is used unchecked.
        const int skipped = AddThreadWaitChains(*answer.Find("threads"), TimeLimits::Mcp::WaitChains.Value());
        if (skipped > 0)
            answer.Add("waitChainSkipped", skipped)
                .Add(
                    "waitChainNote",
                    fmt::format(
                        "Wait-chain information was not queried for the last {} thread(s): querying took longer than {} s in total (Windows asks the debugged process for it). The other fields of those threads are complete.",
                        skipped, TimeLimits::Mcp::WaitChains.SecondsText()));
        // LogIfSlow passes name, count and milliseconds in that order; this sentence needs the
        // time first, hence the numbered placeholders.
        LogIfSlow(start, "DebugLog.SlowWaitChains", "%0:s: wait-chain queries took %2:d ms (%1:d thread(s) skipped)",
                  skipped);
        return JsonResult(answer);
    } catch (const std::exception& error) {
        PluginLogWarning(Loc::FormatBoth("DebugLog.WaitChainsFailed",
                                         "debug_list_threads: adding wait-chain information failed: %s",
                                         Loc::ErrorText(error)));
        // The chains are an addition, so their failure must not cost the agent the list. AResult
        // was not touched and goes out as the main thread built it.
        return AResult;
    }
}

TMcpToolResult ListThreads()
{
    const auto result = ReadInTime(WithBareErrors(ThreadsResult));
    // An error holds no threads array to extend and is passed on as it is.
    return result.IsError ? result : AddWaitChainsToAnswer(result);
}

// Must run in the main thread. Finds the thread by its OS id, makes it current and reads the
// current thread back, since the answer has to show what the debugger did and not what was asked.
TMcpToolResult SwitchTo(uint32_t AThreadId)
{
    const auto lookup = RequireHaltedThread().Lookup;
    const auto threads = ProcessThreads(*lookup.Process);
    const auto idOf = [](const TRef<IOTAThread>& AThread) { return AThread->GetOSThreadID(); };
    const auto wanted = std::ranges::find(threads, AThreadId, idOf);
    // The ids the process has go into the message, so an agent can correct itself without another
    // call.
    if (wanted == threads.end()) {
        std::vector<uint32_t> known;
        std::ranges::transform(threads, std::back_inserter(known), idOf);
        return JsonErrorResult(
            Format(DebuggerErrors::NoSuchThread.English, AThreadId, fmt::format("{}", fmt::join(known, ", "))));
    }

    lookup.Process->SetCurrentThread(**wanted);
    // Three outcomes are told apart: no current thread, another thread than the wanted one, and
    // the switch as asked.
    const auto current = lookup.Process->GetCurrentThread();
    if (!current)
        return JsonErrorResult(DebuggerErrors::NoThreadAfterSwitch.English);
    if (idOf(current) != AThreadId)
        return JsonErrorResult(Format(DebuggerErrors::SwitchIgnored.English, idOf(current), AThreadId));
    auto thread = ThreadJson(*current, true);
    AddWaitChain(AThreadId, thread);
    return ResultForProcess(TJson::Object({{"thread", thread}}), lookup);
}

TMcpToolResult SetCurrentThread(const TSwitchArgs& AArgs)
{
    const auto text = Trim(ArgString(AArgs.ThreadId));
    if (text.empty())
        return JsonErrorResult(DebuggerErrors::ThreadIdRequired.English);
    const auto id = TryStrToInt64(text);
    // Parsing to 64 bits comes before the cast: 4294967296 is refused here, whereas cast to
    // uint32_t it would turn into thread 0.
    if (!id || *id < 0 || *id > UINT32_MAX)
        return JsonErrorResult(Format(DebuggerErrors::ThreadIdNotANumber.English, text));
    // The lambda's result is returned from here, so id outlives its use and can be captured by
    // reference.
    return SyncOnMainThread([&] { return SwitchTo(static_cast<uint32_t>(*id)); });
}

} // namespace

void RegisterThreadTools(TToolRegistry& ARegistry)
{
    // Has to be a named local: a temporary would end before the registrations below.
    const TToolFamily family(ARegistry, DebuggerErrorText);
    ARegistry.Add({.Name = "debug_get_call_stack",
                   .Description = CallStackDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  [] { return ReadInTime(CallStackResult); });
    // ListThreads goes in unwrapped, because it already puts WithBareErrors around the part that
    // runs in the main thread.
    ARegistry.Add({.Name = "debug_list_threads",
                   .Description = ListDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  ListThreads);
    // Not read-only, since it moves the debug context, but idempotent: switching to the same
    // thread twice leaves the same one current.
    ARegistry.Add({.Name = "debug_set_current_thread",
                   .Description = SwitchDescription,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  WithBareErrors(SetCurrentThread));
}

} // namespace Kelm::Mcp
