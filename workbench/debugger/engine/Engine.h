// Decides what each of gdb's reports means: which stops are halts, and what the user is shown at one. For the
// session's worker thread.
#pragma once

#include "workbench/debugger/engine/BreakpointTable.h"
#include "workbench/debugger/engine/Stepper.h"

namespace Kelm::Debug {

class TScope;

struct TEngineEvents
{
    std::function<void(int AThreadId)> OnThreadStarted;
    std::function<void(int AThreadId)> OnThreadEnded;
    std::function<void(std::string APath)> OnModuleLoaded;
    std::function<void(std::string APath)> OnModuleUnloaded;
    std::function<void(THalt)> OnHalted;
    std::function<void(TSessionEnd)> OnEnded;
};

class TEngine
{
public:
    TEngine(TGdb& AGdb, int AProcessId, std::chrono::milliseconds ACallLimit, TEngineEvents AEvents);

    int ProcessId() const { return FTarget.ProcessId; }
    TBreakpointTable& Breakpoints() { return FBreakpoints; }

    void Handle(const TMiRecord& ARecord);

    // Both do nothing unless the process is halted.
    void Resume(TOTARunMode AMode, int AThreadId);
    /// Lets an exception take its course; a step that it interrupted goes on to the handler.
    void PassException();
    void Pause();
    /// The system says that the process has ended. gdb notices that only while the process runs, so a halted one would
    /// seem to live on; and gdb can lose sight of one that ends as it runs, which AReportOverdue says it has done.
    void ProcessEnded(const TProcessEnding& AEnding, bool AReportOverdue);

    /// Without AMayRunCode, `erDeferred` for a request that has to run some; with it, ATakeBack interrupts the call
    /// that runs.
    TOTAEvaluation Evaluate(const TEvaluationRequest& ARequest, bool AMayRunCode, std::stop_token ATakeBack = {});

private:
    struct TFault
    {
        TFrames Frames;
        /// It halted the program, rather than be left to the run-time library to turn into an exception.
        bool Shown = false;
    };

    void AddThread(int AThread);
    void RemoveThread(int AThread);
    int GdbThread(int AThreadId) const;

    void Stopped(const TJson& AStop);
    std::optional<THalt> HaltAtSignal(int AThread, const TJson& AStop);
    /// The run-time library turns this fault into an exception.
    bool TranslatesFault(const std::string& ASignal, const TFrames& AFrames);
    /// The thread meets this fault again because the program could not take the last one.
    bool CannotTake(int AThread, const TFrames& AFrames, const TFault& ALast);
    /// The system itself raised the signal that stopped the thread, as it does when it cannot call a handler.
    bool IsRaisedBySystem(int AThread);
    /// We sent the signal that stopped the thread.
    bool IsSentByUs(int AThread);
    /// Resumes the program with the signal that stopped it, which gdb would otherwise keep from it.
    void ProceedPassing(const std::string& ASignal);
    /// Lets the program meet the signal unhalted, as it would without the debugger.
    void LetDieOf(const std::string& ASignal);
    std::optional<THalt> HaltAtBreakpoint(int AThread);
    std::optional<THalt> HaltAtException(int AThread);
    void Proceed();
    /// Halts the running program with AHalt, for the thread that gets the interruption.
    void Interrupt(THalt AHalt);
    void Publish(THalt AHalt, int AThread);
    TThreadSnapshot Snapshot(int AThread);

    TOTAEvaluation EvaluateIn(const TScope& AScope, const TEvaluationRequest& ARequest, bool AMayRunCode,
                              std::stop_token ATakeBack);

    const std::chrono::milliseconds FCallLimit;
    const TEngineEvents FEvents;
    TTarget FTarget;
    TBreakpointTable FBreakpoints;
    TStepper FStepper{FTarget};

    /// The system's ids by gdb's numbers.
    std::map<int, int> FThreads;
    bool FHalted = false;
    /// The halt that an interruption on its way is to bring; none once another halt has come first.
    std::optional<THalt> FInterruption;
    /// The signal that stopped the program and is to reach it as it goes on.
    std::string FSignalToPass;
    /// The last fault that each thread was left to take, until it has become an exception.
    std::map<int, TFault> FFaults;
    /// A fault that the program cannot survive, which it is left to meet unhalted once it is resumed.
    std::string FFatalSignal;
};

} // namespace Kelm::Debug
