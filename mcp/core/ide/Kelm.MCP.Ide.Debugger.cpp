/*
 * Finds the IDE's debugger, its process and its thread, judges whether they are halted, running or
 * ended, and words the outcome for an agent. The Require functions build on each other, from the
 * service through the process to the halted thread, and throw at the first step that fails. The
 * session functions answer a different question, whether a debug session stands in the way, and
 * return a state with a detail text that DebugSessionRefusal turns into a message. Reads of the
 * process that may throw go through TryRead, so an unreadable state still yields a verdict.
 */
#include "mcp/core/ide/Kelm.MCP.Ide.Debugger.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"
#include "mcp/core/ide/Kelm.MCP.Ide.DebugWordings.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/runtime/TimeLimits.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

using namespace std::chrono_literals;

/// What the IDE cannot tell is a state of its own here, not a failure.
template <typename TRead>
auto TryRead(TRead ARead) -> std::optional<decltype(ARead())>
{
    try {
        return ARead();
    } catch (const std::exception&) {
        // Only exceptions derived from std::exception end here; others pass through to the caller.
        return std::nullopt;
    }
}

std::optional<TOTAProcessState> TryReadState(const IOTAProcess& AProcess)
{
    return TryRead([&] { return AProcess.GetProcessState(); });
}

std::string ExeFileName(const IOTAProcess& AProcess)
{
    return ExtractFileName(TryRead([&] { return AProcess.GetExeName(); }).value_or(""));
}

std::string DescribeThread(const IOTAThread* AThread)
{
    if (!AThread)
        return "no current thread";
    const auto text = "thread " + ThreadStateName(AThread->GetState());
    return AThread->GetState() == tsOther ? fmt::format("{} \"{}\"", text, AThread->GetStateString()) : text;
}

} // namespace

std::string ThreadStateName(TOTAThreadState AState)
{
    // The enumerator's value is the index, so the names must stay in the order of TOTAThreadState.
    static constexpr std::array Names{"stopped", "runnable", "blocked", "none", "other"};
    // The cast turns a negative value into a very large one, so this single comparison covers both
    // ends of the array.
    return size_t(AState) < Names.size() ? Names[AState] : "unknown";
}

std::string ProcessStateIdentifier(TOTAProcessState AState)
{
    static constexpr std::array Names{"psNothing",  "psRunning",    "psStopping",  "psStopped",  "psFault",
                                      "psResFault", "psTerminated", "psException", "psNoProcess"};
    return size_t(AState) < Names.size() ? Names[AState] : "psUnknown";
}

THaltVerdict DebugHaltState(const IOTAProcess& AProcess, const IOTAThread* AThread)
{
    const auto process = TryReadState(AProcess);
    // A missing thread counts as tsNone, which is neither halted nor running, so the process state
    // alone decides.
    const auto thread = AThread ? AThread->GetState() : tsNone;
    THaltVerdict verdict;
    verdict.Description =
        DescribeThread(AThread) + ", process " + (process ? ProcessStateIdentifier(*process) : "state unknown");
    // The halted test comes first: a stopped thread in a process that reports psRunning is
    // hsHalted. An unreadable process state is an empty optional, which equals no enumerator, so
    // then only the thread counts.
    if (thread == tsStopped || process == psStopped || process == psFault || process == psResFault ||
        process == psException)
        verdict.State = hsHalted;
    else if (thread == tsRunnable || thread == tsBlocked || process == psRunning)
        verdict.State = hsRunning;
    // With no thread and an unreadable process, the state stays hsUnknown and the text is "no
    // current thread, process state unknown".
    return verdict;
}

std::string NoCurrentProcessText(const TDebugProcessLookup& ALookup, std::string_view ADefault)
{
    // The wording about several processes needs at least two candidates; with none or one, the
    // caller's own text applies.
    if (ALookup.Candidates < 2)
        return std::string(ADefault);
    return Format(DebugErrors::NoneCurrent.English, ALookup.Candidates);
}

std::string ProcessLookupNote(const TDebugProcessLookup& ALookup)
{
    if (!ALookup.FromList || !ALookup.Process)
        return {};
    return fmt::format("The IDE had no current debug process (it drops it when the active project changes); the "
                       "session of {} was taken from the debugger's process list{}.",
                       ExeFileName(*ALookup.Process), ALookup.Restored ? " and made the current process again" : "");
}

void AddLookupNote(TJson& AAnswer, const std::string& ANote)
{
    if (!ANote.empty())
        AAnswer.Add("debugProcessNote", ANote);
}

TRef<IOTADebuggerServices> RequireDebugger()
{
    if (auto debugger = IdeService<IOTADebuggerServices>())
        return debugger;
    throw EInvalidOpException(std::string(DebugErrors::NoDebuggerServices.English));
}

TDebugProcessLookup RequireDebugProcess(std::string_view AWithoutSession, bool ARestore)
{
    auto lookup = LookupDebugProcess(RequireDebugger().Get(), ARestore);
    if (!lookup.Process)
        throw EInvalidOpException(NoCurrentProcessText(lookup, AWithoutSession));
    return lookup;
}

THaltedThread RequireHaltedThread(THaltPurpose APurpose)
{
    const bool stepping = APurpose == hpStep;
    const auto lookup = RequireDebugProcess(DebugErrors::NoSessionToHalt.English, stepping);
    const auto thread = lookup.Process->GetCurrentThread();
    if (!thread)
        throw EInvalidOpException(std::string(DebugErrors::NoCurrentThread.English));

    const auto verdict = DebugHaltState(*lookup.Process, thread.Get());
    const auto& state = verdict.Description;
    if (verdict.State == hsRunning)
        throw EInvalidOpException(stepping ? Format(DebugErrors::RunningWhileStepping.English, state)
                                           : Format(DebugErrors::Running.English, state));
    // An undetermined state is refused like a running one, so a returned thread has always been
    // judged halted.
    if (verdict.State == hsUnknown)
        throw EInvalidOpException(stepping ? Format(DebugErrors::HaltUnknownWhileStepping.English, state)
                                           : Format(DebugErrors::HaltUnknown.English, state));
    return {lookup, thread};
}

bool IsDebuggerActive()
{
    const auto debugger = IdeService<IOTADebuggerServices>();
    // A missing service and a query that throws both read as no session.
    return debugger && TryRead([&] { return HasDebugSession(*debugger); }).value_or(false);
}

bool IsDebuggerActiveSync()
{
    return SyncOnMainThread(IsDebuggerActive);
}

TDebugSession DebugSessionOf(const IOTAProcess& AProcess)
{
    const auto state = TryReadState(AProcess);
    const auto pid = DebuggeePid() != 0 ? DebuggeePid() : ValidatedOSProcessId(&AProcess);
    // A pid of 0 means that no id is known, and then only the reported state can mark the end.
    // Otherwise the system has the last word: psRunning with a pid that is no longer alive gives
    // dssEnded.
    const bool gone =
        state == psTerminated || state == psNoProcess || (pid != 0 && !IsProcessAlive(static_cast<int>(pid)));
    return {gone ? dssEnded : dssActive, ExeFileName(AProcess) + (state ? ", " + ProcessStateIdentifier(*state) : "")};
}

TDebugSession DebugSessionStateNow()
{
    if (!IsDebuggerActive())
        return {};
    const auto lookup = TryRead([] { return LookupIdeDebugProcess(false); }).value_or(TDebugProcessLookup());
    if (lookup.Process)
        return DebugSessionOf(*lookup.Process);
    // Several processes without a current one still count as active, with a detail such as "2
    // processes".
    if (lookup.Candidates > 0)
        return {dssActive, fmt::format("{} processes", lookup.Candidates)};
    return {};
}

TDebugSession WaitForNoDebugSession()
{
    TDebugSession session;
    // Only dssEnded is worth waiting for; an active session or none ends the polling at once. Each
    // reading is taken on the main thread, while the wait itself stays on the worker.
    PollUntil(TimeLimits::Mcp::SessionClose.Value(), 100ms, [&] {
        session = SyncOnMainThread(DebugSessionStateNow);
        return session.State != dssEnded;
    });
    // If the time runs out, this is the last reading, still dssEnded.
    return session;
}

std::string DebugSessionRefusal(const TDebugSession& ASession)
{
    // Every state but dssEnded gets the active wording, so callers rule out dssNone before they
    // ask.
    if (ASession.State == dssEnded)
        return Format(DebugErrors::SessionNotClosed.English, ASession.Detail,
                      TimeLimits::Mcp::SessionClose.SecondsText());
    return Format(DebugErrors::SessionActive.English, ASession.Detail);
}

} // namespace Kelm::Mcp
