/*
 * Stands between a debugging session and the IDE with its add-ons. Session events enter through
 * the functions built in SessionEvents, update the threads, the current thread and the state, and
 * go out as log lines, debugger signals and notifier calls. Commands go the other way: Run and
 * PassException instruct the session, and Resumed then sets the state to running. After an
 * exception or a fault, a flag marks that a decision is awaited. Terminate and the session's own
 * end both lead to Ended, which does its work once and drops the session.
 */
#include "workbench/debugger/services/DebugProcess.h"

#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "workbench/core/IndexedItem.h"
#include "workbench/core/Texts.h"
#include "workbench/debugger/services/Debugger.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelm::Workbench {

using namespace Debug;

namespace {

std::string StatusText(THaltReason AReason)
{
    // Indexed by the halt reason, so the order must match that of the enumeration.
    static constexpr const char* Texts[] = {"breakpoint", "step", "paused", "exception", "fault"};
    return Texts[AReason];
}

/// Where a fault happened: the source line of the innermost frame, else its address and the line of the first frame
/// with source that led to it; empty where the debugger knows neither.
std::string FaultPlace(const THalt& AHalt)
{
    // If the halted thread has no snapshot, there are no frames and the address alone can be told.
    const auto halted = std::ranges::find(AHalt.Threads, AHalt.ThreadId, &TThreadSnapshot::Id);
    const std::vector<TOTACallFrame> none;
    const auto& frames = halted == AHalt.Threads.end() ? none : halted->Frames;
    const auto source = std::ranges::find_if(
        frames, [](const TOTACallFrame& AFrame) { return !AFrame.FileName.empty() && AFrame.LineNumber > 0; });
    const auto address = AHalt.Address ? fmt::format("${:X}", AHalt.Address) : std::string();
    if (source == frames.end())
        return address;
    const auto line = TrFormat("%s line %d", "%s Zeile %d", source->FileName, source->LineNumber);
    if (address.empty())
        return line;
    if (source == frames.begin())
        return fmt::format("{} ({})", line, address);
    return TrFormat("%s, called from %s", "%s, aufgerufen aus %s", address, line);
}

/// Add-ons read the class and the message out of this line, in both languages; a fault says first where it happened.
std::string ExceptionEvent(const THalt& AHalt)
{
    // Line breaks in the message become spaces, which keeps the event on one line.
    const auto raised = TrFormat("Exception class %s with message '%s'", "Exception-Klasse %s mit Meldung '%s'",
                                 AHalt.ExceptionClass, AdjustLineBreaks(AHalt.Message, " "));
    const auto place = AHalt.Reason == hrFault ? FaultPlace(AHalt) : std::string();
    return place.empty() ? raised : TrFormat("Fault at %s. %s", "Fehler bei %s. %s", place, raised);
}

std::string BreakpointEvent(const THalt& AHalt, const TDebugThread& AThread)
{
    const auto place = TrFormat("Source Breakpoint: %s line %d", "Quelltexthaltepunkt: %s Zeile %d",
                                AThread.GetCurrentFile(), AThread.GetCurrentLine());
    // At a breakpoint, a message means that its condition failed to evaluate.
    if (AHalt.Message.empty())
        return place;
    return TrFormat("%s. Its condition could not be evaluated: %s", "%s. Die Bedingung ist nicht auswertbar: %s", place,
                    ShownText(AHalt.Message, AHalt.GermanMessage));
}

std::string EndEvent(const TSessionEnd& AEnd)
{
    // Asks whether there is a code at all, so exit code 0 is reported too. Terminate passes an
    // empty end, which falls through to the last text.
    if (AEnd.ExitCode)
        return TrFormat("Process Exit: exit code %d", "Prozessende: Exitcode %d", *AEnd.ExitCode);
    if (!AEnd.Signal.empty())
        return TrFormat("Process Exit: killed by %s", "Prozessende: durch %s beendet", AEnd.Signal);
    if (AEnd.Failure == ProcessEndedUnreportedText)
        return Tr("Process Exit: exit code unknown", "Prozessende: Exitcode unbekannt");
    return Tr("Process Exit: terminated", "Prozessende: abgebrochen");
}

/// The session's own words for how the process ended, in the IDE's language; what gdb reported stays as it came.
std::string ShownFailure(const std::string& AFailure)
{
    // Recognised by the exact text, so the session must report these very constants to get a
    // translation.
    if (AFailure == ProcessEndedHaltedText)
        return Tr(ProcessEndedHaltedText, "Der Prozess wurde beendet, während er angehalten war.");
    if (AFailure == ProcessEndedUnreportedText)
        return Tr(ProcessEndedUnreportedText, "Der Prozess ist beendet; gdb hat nicht gemeldet, wie er endete.");
    return AFailure;
}

} // namespace

TDebugProcess::TDebugProcess(TDebugger& ADebugger, const TLaunch& ALaunch)
    : FDebugger(ADebugger), FExeName(ALaunch.Program), FSession(std::make_unique<TSession>(ALaunch, SessionEvents())),
      FId(FSession->ProcessId())
{
    Log(TrFormat("Process Start: %s", "Prozessstart: %s", FExeName));
}

TSessionEvents TDebugProcess::SessionEvents()
{
    // Whoever hears of an event may terminate the process, which drops the debugger's reference.
    const auto held = [this](auto AHandler) {
        // Arguments are taken by value, so a halt or an end stays valid even when the handler
        // drops the session that reported it.
        return [this, AHandler](auto... AArguments) {
            const TRef keep(this);
            std::invoke(AHandler, this, AArguments...);
        };
    };
    const auto logged = [this](std::string APattern) {
        // The pattern is translated once, when the session is set up; the log shows the file name
        // without its directory.
        return [this, APattern](const std::string& APath) {
            Log(Format(RuntimePattern(APattern), ExtractFileName(APath)), TEventWeight::ewRoutine);
        };
    };
    return {.OnThreadStarted = held(&TDebugProcess::ThreadStarted),
            .OnThreadEnded = held(&TDebugProcess::ThreadEnded),
            .OnModuleLoaded = logged(Tr("Module Load: %s", "Modul geladen: %s")),
            .OnModuleUnloaded = logged(Tr("Module Unload: %s", "Modul entladen: %s")),
            .OnOutput = [this](const TStringArray& ALines) { FDebugger.OnOutput.Emit(ALines); },
            .OnBreakpointsChanged = [this] { FDebugger.Breakpoints.UpdateMarks(); },
            .OnHalted = held(&TDebugProcess::Halted),
            .OnEnded = held(&TDebugProcess::Ended)};
}

void TDebugProcess::Log(const std::string& AEvent, TEventWeight AWeight)
{
    // For a program /tmp/demo with process id 4711, "Thread Exit: Thread ID 7" becomes "Thread
    // Exit: Thread ID 7. Process demo (4711)".
    FDebugger.OnEvent.Emit(
        TrFormat("%s. Process %s (%d)", "%s. Prozess %s (%d)", AEvent, ExtractFileName(FExeName), FId), AWeight);
}

TRef<TDebugThread> TDebugProcess::FindThread(int AId) const
{
    const auto found = std::ranges::find(FThreads, AId, [](const auto& AThread) { return AThread->Id(); });
    return found == FThreads.end() ? nullptr : *found;
}

TRef<IOTAThread> TDebugProcess::GetThread(int AIndex) const
{
    return ItemAt(FThreads, AIndex);
}

void TDebugProcess::SetCurrentThread(IOTAThread& AThread)
{
    // Looked up by id among this process's threads; if there is no match, the current thread
    // stays.
    if (const auto thread = FindThread(static_cast<int>(AThread.GetOSThreadID()))) {
        FCurrentThread = thread;
        FDebugger.OnChange.Emit();
    }
}

void TDebugProcess::ThreadStarted(int AId)
{
    const auto thread = MakeRef<TDebugThread>(*this, AId);
    FThreads.push_back(thread);
    // The first thread becomes current, so there is one to show before any halt.
    if (!FCurrentThread)
        FCurrentThread = thread;
    Log(TrFormat("Thread Start: Thread ID %d", "Thread-Start: Thread-ID %d", AId), TEventWeight::ewRoutine);
    FNotifiers.Notify([&](IOTAProcessNotifier& ANotifier) { ANotifier.ThreadCreated(*thread); });
}

void TDebugProcess::ThreadEnded(int AId)
{
    // This reference keeps the thread alive after it leaves the list, as the notifiers and its own
    // Ended still need it.
    const auto thread = FindThread(AId);
    if (!thread)
        return;
    std::erase(FThreads, thread);
    // If 2 of the threads 1, 2 and 3 was current and ends, 1 takes over; after the last one there
    // is none.
    if (FCurrentThread == thread)
        FCurrentThread = FThreads.empty() ? nullptr : FThreads.front();
    Log(TrFormat("Thread Exit: Thread ID %d", "Thread-Ende: Thread-ID %d", AId), TEventWeight::ewRoutine);
    FNotifiers.Notify([&](IOTAProcessNotifier& ANotifier) { ANotifier.ThreadDestroyed(*thread); });
    thread->Ended();
}

void TDebugProcess::Halted(const THalt& AHalt)
{
    // Threads take their snapshots before anything is logged or emitted. Only the one that caused
    // the halt gets a status text; the others get an empty one.
    for (const auto& snapshot : AHalt.Threads)
        if (const auto thread = FindThread(snapshot.Id))
            thread->Halted(snapshot, snapshot.Id == AHalt.ThreadId ? StatusText(AHalt.Reason) : "");
    const auto cause = FindThread(AHalt.ThreadId);
    // Can be null if the session names an unknown thread; Run allows for that.
    FCurrentThread = cause;
    FState = AHalt.Reason == hrException ? psException : AHalt.Reason == hrFault ? psFault : psStopped;
    FAwaitsDecision = FState != psStopped;
    ++FHaltCount;

    // Pauses, and steps without a message, leave no line in the log. A step's message goes out
    // without the process suffix.
    if (FAwaitsDecision)
        Log(ExceptionEvent(AHalt));
    else if (AHalt.Reason == hrBreakpoint && cause)
        Log(BreakpointEvent(AHalt, *cause));
    else if (AHalt.Reason == hrStep && !AHalt.Message.empty())
        FDebugger.OnEvent.Emit(ShownText(AHalt.Message, AHalt.GermanMessage), TEventWeight::ewNotable);
    FDebugger.OnChange.Emit();
    if (cause)
        cause->Notify(FState == psException ? nrException : FState == psFault ? nrFault : nrStopped);
    // Read again, because a handler called above may already have resumed the process or called
    // Break.
    if (FAwaitsDecision)
        FDebugger.OnException.Emit(*this, AHalt);
}

void TDebugProcess::Break()
{
    // Ends only the waiting: the process stays halted and keeps its exception or fault state. A
    // second call emits nothing.
    if (std::exchange(FAwaitsDecision, false))
        FDebugger.OnChange.Emit();
}

void TDebugProcess::PassException()
{
    // After Break the exception can no longer be passed on from here; Run is what continues then.
    if (!FAwaitsDecision)
        return;
    FSession->PassException();
    Resumed();
}

void TDebugProcess::Run(TOTARunMode AMode)
{
    if (!IsHalted())
        return;
    // A step needs a thread to act on. Without a current one, any mode becomes a plain run with
    // thread id 0.
    FSession->Resume(FCurrentThread ? AMode : ormRun, FCurrentThread ? FCurrentThread->Id() : 0);
    Resumed();
}

void TDebugProcess::Resumed()
{
    // Set at once, without waiting for word from the session, so that listeners of OnChange
    // already see a running process.
    FState = psRunning;
    FAwaitsDecision = false;
    for (const auto& thread : FThreads)
        thread->Resumed();
    FDebugger.OnChange.Emit();
    // The copy holds the thread during the call, even if a listener changes the current thread.
    if (const auto thread = FCurrentThread)
        thread->Notify(nrRunning);
}

void TDebugProcess::Pause()
{
    // Only a request: the state changes when the session reports the halt.
    if (FState == psRunning)
        FSession->Pause();
}

TOTAEvaluation TDebugProcess::Evaluate(const TEvaluationRequest& ARequest,
                                       std::function<void(TOTAEvaluation)> AOnComplete)
{
    // This error is returned directly, and AOnComplete is not called.
    if (!IsHalted())
        return {erError, Tr("The process is not halted", "Der Prozess ist nicht angehalten")};
    return FSession->Evaluate(ARequest, std::move(AOnComplete));
}

void TDebugProcess::Terminate()
{
    // The session takes with it what it has not handed out, such as a prompt that waits for input.
    if (FSession)
        if (const auto lines = FSession->TakeOutput(); !lines.empty())
            FDebugger.OnOutput.Emit(lines);
    // Harmless after the end, since Ended returns when there is no session.
    Ended({});
}

void TDebugProcess::Ended(const TSessionEnd& AEnd)
{
    // The missing session marks the end as handled, so a listener called below may terminate again
    // without repeating it.
    if (!FSession)
        return;
    // ProcessEnded may drop the debugger's reference, and the notifiers are cleared after that.
    const TRef keep(this);
    FSession.reset();
    FState = psTerminated;
    FAwaitsDecision = false;
    // ThreadEnded takes the thread off the list, which ends this loop. Going from the back leaves
    // the first thread available as the current one until last.
    while (!FThreads.empty())
        ThreadEnded(FThreads.back()->Id());
    if (!AEnd.Failure.empty()) {
        const auto failure = ShownFailure(AEnd.Failure);
        FDebugger.OnEvent.Emit(failure, TEventWeight::ewNotable);
        FDebugger.OnFailure.Emit(failure);
    }
    Log(EndEvent(AEnd));
    FDebugger.ProcessEnded();
    // Comes last, because the notifiers still hear of the threads that end above.
    FNotifiers.Clear();
}

} // namespace Kelm::Workbench
