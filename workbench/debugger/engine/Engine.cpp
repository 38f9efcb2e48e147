#include "workbench/debugger/engine/Engine.h"

#include "platform/runtime/Regex.h"
#include "workbench/core/Texts.h"
#include "workbench/debugger/engine/GdbRunner.h"
#include "workbench/debugger/eval/Display.h"
#include "workbench/debugger/eval/Evaluator.h"

#include <fmt/format.h>

#include <unistd.h>

#include <set>

namespace Kelm::Debug {

namespace {

/// With this routine of SysUtils in the program, a fault becomes an exception.
constexpr char FaultTranslator[] = "SYSUTILS_$$_RUNERRORTOEXCEPT$LONGINT$POINTER$POINTER";

/// The thread stands on a stack that lies below that of the other frames: it runs a handler called from there.
bool IsBelow(const TFrames& AInner, const TFrames& AOuter)
{
    return AInner.front().StackPointer < AOuter.front().StackPointer;
}

int MiInteger(const TJson& AValue)
{
    return static_cast<int>(MiNumber(AValue));
}

TSessionEnd EndOf(const TJson& AStop)
{
    if (AStop.Has("signal-name"))
        return {.Signal = AStop["signal-name"].AsString()};
    constexpr int Octal = 8;
    return {static_cast<int>(std::strtol(AStop["exit-code"].AsString().c_str(), nullptr, Octal))};
}

/// In both languages, where the reason has a German form.
TOTAEvaluation Failed(const Exception& AError)
{
    return {.Outcome = erError, .Text = AError.what(), .GermanText = AError.GermanMessage};
}

} // namespace

TEngine::TEngine(TGdb& AGdb, int AProcessId, std::chrono::milliseconds ACallLimit, TEngineEvents AEvents)
    : FCallLimit(ACallLimit), FEvents(std::move(AEvents)), FTarget(AGdb, AProcessId), FBreakpoints(AGdb)
{}

void TEngine::Handle(const TMiRecord& ARecord)
{
    const auto& results = ARecord.Results;
    if (ARecord.Class == "stopped") {
        Stopped(results);
    } else if (ARecord.Class == "thread-created") {
        AddThread(MiInteger(results["id"]));
    } else if (ARecord.Class == "thread-exited") {
        RemoveThread(MiInteger(results["id"]));
    } else if (ARecord.Class == "breakpoint-modified") {
        FBreakpoints.Update(results["bkpt"]);
    } else if (ARecord.Class == "library-loaded" || ARecord.Class == "library-unloaded") {
        // gdb says no more of a program that starts another one (exec) than that its libraries come and go.
        FTarget.Memory.Renew();
        FTarget.Symbols.ModulesChanged();
        (ARecord.Class == "library-loaded" ? FEvents.OnModuleLoaded
                                           : FEvents.OnModuleUnloaded)(results["id"].AsString());
    }
}

void TEngine::AddThread(int AThread)
{
    static const TRegex SystemId(R"((?:LWP|process) (\d+))");
    // A thread that has ended already is no longer listed, and goes unreported.
    const auto reply = FTarget.Gdb.Execute(fmt::format("-thread-info {}", AThread));
    if (const auto match = SystemId.Match(reply["threads"][0]["target-id"].AsString()))
        FEvents.OnThreadStarted(FThreads[AThread] = StrToIntDef(match->Group(1), 0));
}

void TEngine::RemoveThread(int AThread)
{
    // The program would run on, with nobody to halt it where the person stepping expects it.
    if (FStepper.ThreadEnded(AThread))
        Interrupt({.Reason = hrStep, .Message = ThreadEndedInStepText, .GermanMessage = ThreadEndedInStepGerman});
    if (const auto thread = FThreads.extract(AThread))
        FEvents.OnThreadEnded(thread.mapped());
}

int TEngine::GdbThread(int AThreadId) const
{
    for (const auto& [thread, id] : FThreads)
        if (id == AThreadId)
            return thread;
    throw EGdbError(fmt::format("The process has no thread {}", AThreadId));
}

void TEngine::Stopped(const TJson& AStop)
{
    const auto& reason = AStop["reason"].AsString();
    if (reason.starts_with("exited")) {
        FHalted = false;
        return FEvents.OnEnded(EndOf(AStop));
    }
    FTarget.ForgetFrames();
    const int thread = MiInteger(AStop["thread-id"]);
    const int breakpoint = MiInteger(AStop["bkptno"]);

    std::optional<THalt> halt;
    if (reason == "signal-received")
        halt = HaltAtSignal(thread, AStop);
    else if (reason == "end-stepping-range")
        FStepper.LineLeft();
    else if (breakpoint != 0 && FBreakpoints.IsRaise(breakpoint))
        halt = HaltAtException(thread);
    else if (breakpoint != 0 && FBreakpoints.IsJumpToHandler(breakpoint))
        FStepper.JumpingToHandler(thread);
    else if (breakpoint != 0)
        halt = HaltAtBreakpoint(thread);
    // The SIGSTOP of a pause can meet one that gdb sends a thread as it halts the program at a breakpoint, and the two
    // become one, which gdb takes for its own: that pause would never come, so a stop on its way takes its place.
    if (!halt && FInterruption && FSignalToPass.empty() && reason != "signal-received")
        halt = std::exchange(FInterruption, std::nullopt);

    if (halt)
        Publish(std::move(*halt), thread);
    else if (const auto signal = std::exchange(FSignalToPass, {}); !signal.empty())
        ProceedPassing(signal);
    else
        Proceed();
}

std::optional<THalt> TEngine::HaltAtSignal(int AThread, const TJson& AStop)
{
    const auto& signal = AStop["signal-name"].AsString();
    // Signal "0" is the stop at the first instruction.
    if (signal == "0")
        return std::nullopt;
    if (IsInterrupt(signal)) {
        // A SIGINT that the program sent, to itself or to its process group, or that anyone else sent, is the
        // program's, as without the debugger, also while an interruption of ours is on its way.
        if (signal == "SIGINT" && !IsSentByUs(AThread)) {
            FSignalToPass = signal;
            // Ours may have merged with it where the program sent it to the thread that ours went to; a second one of
            // ours goes the way of a pause that met another halt.
            if (FInterruption)
                FTarget.Interrupt();
            return std::nullopt;
        }
        // Without an interruption wanted, one of ours is a pause that met another halt on its way and is no longer
        // wanted; a SIGSTOP of the program's own would stop it for good.
        return std::exchange(FInterruption, std::nullopt);
    }

    THalt fault{.Reason = hrFault, .ExceptionClass = signal, .Message = AStop["signal-meaning"].AsString()};
    const auto& frames = FTarget.Frames(AThread);
    if (auto last = FFaults.extract(AThread); last && CannotTake(AThread, frames, last.mapped())) {
        // It would go on at each attempt, so the fault is shown once, where it happened, and the program dies of it.
        if (last.mapped().Shown) {
            LetDieOf(signal);
            return std::nullopt;
        }
        FTarget.ReplaceFrames(AThread, std::move(last.mapped().Frames));
        FFatalSignal = signal;
        return fault;
    }
    const bool translated = TranslatesFault(signal, frames);
    FFaults[AThread] = {frames, !translated};
    return translated ? std::nullopt : std::optional(fault);
}

bool TEngine::CannotTake(int AThread, const TFrames& AFrames, const TFault& ALast)
{
    // The handler of the last fault has faulted itself, as the run-time library's does on a corrupted heap.
    if (IsBelow(AFrames, ALast.Frames))
        return true;
    // The system could not call the handler, as on a stack that is used up, and has raised the fault itself.
    const auto& now = AFrames.front();
    const auto& last = ALast.Frames.front();
    return now.Pc == last.Pc && now.StackPointer == last.StackPointer && IsRaisedBySystem(AThread);
}

bool TEngine::IsRaisedBySystem(int AThread)
{
    constexpr uint64_t RaisedBySystem = 0x80;
    try {
        const auto code = FTarget.Gdb.Execute(
            fmt::format("-data-evaluate-expression --thread {} --language c $_siginfo.si_code", AThread));
        return MiNumber(code["value"]) == RaisedBySystem;
    } catch (const EGdbError&) {
        // What gdb cannot tell counts as the program's own fault.
        return false;
    }
}

bool TEngine::IsSentByUs(int AThread)
{
    try {
        const auto sender = FTarget.Gdb.Execute(fmt::format(
            "-data-evaluate-expression --thread {} --language c $_siginfo._sifields._kill.si_pid", AThread));
        return MiNumber(sender["value"]) == static_cast<uint64_t>(::getpid());
    } catch (const EGdbError&) {
        // What gdb cannot tell counts as a pause, as every SIGINT did.
        return true;
    }
}

void TEngine::ProceedPassing(const std::string& ASignal)
{
    // gdb keeps SIGINT from the program, and asks whether to pass a signal as it resumes the thread.
    FTarget.Gdb.ExecuteConsole(fmt::format("handle {} pass", ASignal));
    Proceed();
    FTarget.Gdb.ExecuteConsole(fmt::format("handle {} nopass", ASignal));
}

void TEngine::LetDieOf(const std::string& ASignal)
{
    FTarget.Gdb.ExecuteConsole(fmt::format("handle {} nostop noprint pass", ASignal));
}

bool TEngine::TranslatesFault(const std::string& ASignal, const TFrames& AFrames)
{
    // The signals for which the run-time library installs its handler.
    static const std::set<std::string, std::less<>> Faults = {"SIGSEGV", "SIGBUS", "SIGFPE", "SIGILL"};
    return Faults.contains(ASignal) &&
           FTarget.Symbols.FindSymbol(AFrames[FirstFrameWithSource(AFrames)].Pc, FaultTranslator) != 0;
}

std::optional<THalt> TEngine::HaltAtBreakpoint(int AThread)
{
    const auto& frames = FTarget.Frames(AThread);
    const TScope scope(FTarget.Symbols, FTarget.Memory, frames, 0);
    for (const auto& breakpoint : FBreakpoints.At(frames.front().Pc)) {
        try {
            if (TrimView(breakpoint.Condition).empty() ||
                scope.Reader().Truth(TEvaluator(scope, nullptr).Evaluate(ParseExpression(breakpoint.Condition))))
                return THalt{hrBreakpoint};
        } catch (const EEvaluationError& error) {
            return THalt{.Reason = hrBreakpoint, .Message = error.what(), .GermanMessage = error.GermanMessage};
        }
    }
    return std::nullopt;
}

std::optional<THalt> TEngine::HaltAtException(int AThread)
{
    const auto exception = FTarget.Register(AThread, rgFirstArgument);
    const auto fault = FFaults.extract(AThread);
    const bool fromFault = fault && fault.mapped().Frames.front().Pc == FTarget.Register(AThread, rgSecondArgument);
    // Without SysUtils the run-time library raises nothing for a fault, so that `finally` blocks run before the
    // program ends with a run-time error; the fault has halted the program already.
    if (fromFault && fault.mapped().Shown && exception == 0)
        return std::nullopt;

    THalt halt{.Reason = hrException, .ExceptionClass = "TObject"};
    try {
        const TValueReader reader(FTarget.Memory);
        halt.ExceptionClass = reader.ClassNames(exception).front();
        halt.Message = reader.ExceptionMessage(exception);
    } catch (const EEvaluationError&) {
        // What is raised need not be an object at all.
    }

    // The user wants to see the statement that raised or faulted, not the library's part in it.
    auto frames = FTarget.Frames(AThread);
    if (fromFault)
        frames = fault.mapped().Frames;
    else if (frames.size() > 1)
        frames.erase(frames.begin());
    FTarget.ReplaceFrames(AThread, std::move(frames));
    return halt;
}

void TEngine::Proceed()
{
    const int stepping = FStepper.Thread();
    if (!FStepper.Proceed())
        Publish({hrStep}, stepping);
}

void TEngine::Publish(THalt AHalt, int AThread)
{
    FHalted = true;
    FInterruption.reset();
    if (AHalt.Reason != hrException)
        FStepper.Cancel();
    AHalt.ThreadId = FThreads[AThread];
    AHalt.Address = FTarget.Frames(AThread).front().Pc;
    for (const auto& [thread, id] : FThreads)
        AHalt.Threads.push_back(Snapshot(thread));
    FEvents.OnHalted(std::move(AHalt));
}

TThreadSnapshot TEngine::Snapshot(int AThread)
{
    const int id = FThreads.at(AThread);
    TThreadSnapshot snapshot{id, ThreadName(id), {}};
    const auto& frames = FTarget.Frames(AThread);
    for (size_t index = 0; index < frames.size(); ++index) {
        const TFrame& frame = frames[index];
        auto header = RoutineName(frame, FTarget.Symbols);
        if (frame.Routine)
            header += DisplayArguments(TScope(FTarget.Symbols, FTarget.Memory, frames, index), *frame.Routine);
        snapshot.Frames.push_back({std::move(header), frame.Position.File, frame.Position.Line});
    }
    return snapshot;
}

void TEngine::Resume(TOTARunMode AMode, int AThreadId)
{
    if (!FHalted)
        return;
    FStepper.Cancel();
    if (AMode != ormRun) {
        const int thread = GdbThread(AThreadId);
        const auto& frames = FTarget.Frames(thread);
        // Such a step would have nowhere to end, and the program would run on as if continued.
        if (!frames.front().Position && FirstFrameWithSource(frames) == 0)
            return Publish({.Reason = hrStep, .Message = NoSourceToStepText, .GermanMessage = NoSourceToStepGerman},
                           thread);
        FStepper.Begin(AMode, thread, frames.front());
    }
    PassException();
}

void TEngine::PassException()
{
    if (!std::exchange(FHalted, false))
        return;
    FTarget.ForgetFrames();
    // The program meets its fault again at once, and in a handler that recurses until the stack is gone; stopping
    // at each of those would keep it alive for minutes.
    if (!FFatalSignal.empty())
        LetDieOf(std::exchange(FFatalSignal, {}));
    Proceed();
}

void TEngine::Pause()
{
    Interrupt({hrPause});
}

void TEngine::Interrupt(THalt AHalt)
{
    FInterruption.reset();
    if (FHalted)
        return;
    FInterruption = std::move(AHalt);
    FTarget.Interrupt();
}

void TEngine::ProcessEnded(const TProcessEnding& AEnding, bool AReportOverdue)
{
    // A running process: gdb's report of its end, with the exit code, is normally on its way.
    if (!FHalted && !AReportOverdue)
        return;
    const bool halted = std::exchange(FHalted, false);
    FStepper.Cancel();
    if (AEnding.ExitCode)
        return FEvents.OnEnded({AEnding.ExitCode});
    if (!AEnding.Signal.empty())
        return FEvents.OnEnded({.Signal = AEnding.Signal});
    FEvents.OnEnded({.Failure = halted ? ProcessEndedHaltedText : ProcessEndedUnreportedText});
}

TOTAEvaluation TEngine::Evaluate(const TEvaluationRequest& ARequest, bool AMayRunCode, std::stop_token ATakeBack)
{
    try {
        if (!FHalted)
            throw Workbench::TrError<EEvaluationError>("The process is not halted", "Der Prozess ist nicht angehalten");
        const auto& frames = FTarget.Frames(GdbThread(ARequest.ThreadId));
        const auto frame = std::min(ARequest.Frame.value_or(FirstFrameWithSource(frames)), frames.size() - 1);
        return EvaluateIn(TScope(FTarget.Symbols, FTarget.Memory, frames, frame), ARequest, AMayRunCode,
                          std::move(ATakeBack));
    } catch (const ECodeNeeded& error) {
        return ARequest.AllowSideEffects ? TOTAEvaluation{erDeferred} : Failed(error);
    } catch (const EProgramEnded& error) {
        // gdb's report of the end, with its exit code, is already on its way.
        FHalted = false;
        return Failed(error);
    } catch (const EEvaluationError& error) {
        return Failed(error);
    } catch (const EGdbError& error) {
        return Failed(error);
    }
}

TOTAEvaluation TEngine::EvaluateIn(const TScope& AScope, const TEvaluationRequest& ARequest, bool AMayRunCode,
                                   std::stop_token ATakeBack)
{
    std::optional<TGdbRunner> runner;
    if (AMayRunCode)
        runner.emplace(FTarget, FBreakpoints, GdbThread(ARequest.ThreadId), ARequest.ThreadId, FCallLimit,
                       std::move(ATakeBack));
    const TEvaluator evaluator(AScope, runner ? &*runner : nullptr);

    const auto value = evaluator.Evaluate(ParseExpression(ARequest.Expression));
    if (ARequest.NewValue)
        evaluator.Assign(value, ParseExpression(*ARequest.NewValue));
    return {erOK, value.Type ? DisplayValue(AScope, value) : "(no value)", TEvaluator::CanAssign(value)};
}

} // namespace Kelm::Debug
