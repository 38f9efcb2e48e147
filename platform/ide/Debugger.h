// The debugger: source breakpoints, debugged processes and their threads. Getters answer from what the debugger last
// reported and never wait for it, so they may be polled.
#pragma once

#include "platform/ide/Notifier.h"

#include <string>

namespace Kelm {

// The numbers of these enumerations are part of the contract.
enum TOTAProcessState {
    psNothing,
    psRunning,
    psStopping,
    psStopped,
    psFault,
    psResFault,
    psTerminated,
    psException,
    psNoProcess
};
enum TOTAThreadState { tsStopped, tsRunnable, tsBlocked, tsNone, tsOther };
enum TOTANotifyReason { nrOther, nrRunning, nrStopped, nrException, nrFault };
enum TOTAEvaluateResult { erOK, erError, erDeferred, erBusy };

enum TOTARunMode { ormRun, ormStmtStepInto, ormStmtStepOver, ormRunUntilReturn };

struct IOTASourceBreakpoint : virtual IInterface
{
    /// As it was given.
    virtual std::string GetFileName() const = 0;
    /// Follows the line while its file is edited.
    virtual int GetLineNumber() const = 0;
    virtual bool GetEnabled() const = 0;
    virtual void SetEnabled(bool AValue) = 0;
    /// The condition, a Boolean expression; empty for none.
    virtual std::string GetExpression() const = 0;
    virtual void SetExpression(const std::string& AValue) = 0;
    /// Whether the running process has code for it.
    virtual bool GetValidInCurrentProcess() const = 0;
};

struct TOTAEvaluation
{
    TOTAEvaluateResult Outcome = erError;
    /// The value, or why there is none: a reason in English, as the add-ons' logs and agents read it.
    std::string Text;
    bool CanModify = false;
    /// The reason as a German window shows it; empty where it has none of its own, as gdb's messages have not.
    std::string GermanText{};
};

struct TOTACallFrame
{
    /// The routine and its arguments.
    std::string Header;
    /// Empty and 0 without source.
    std::string FileName;
    int LineNumber = 0;
};

struct IOTAThreadNotifier : virtual IOTANotifier
{
    static constexpr TGuid Iid{"{46F94C52-E225-4054-A5F0-F5E67E29B2C2}"};

    /// An exception is in the event log by now.
    virtual void ThreadNotify(TOTANotifyReason /*AReason*/) {}
    // The results of what was answered with `erDeferred`.
    virtual void EvaluateComplete(const TOTAEvaluation& /*AResult*/) {}
    virtual void ModifyComplete(const TOTAEvaluation& /*AResult*/) {}
};

struct IOTAThread : virtual IInterface
{
    virtual int AddNotifier(TRef<IOTAThreadNotifier> ANotifier) = 0;
    virtual void RemoveNotifier(int AIndex) = 0;

    virtual uint32_t GetOSThreadID() const = 0;
    virtual TOTAThreadState GetState() const = 0;
    /// What `tsOther` stands for.
    virtual std::string GetStateString() const = 0;
    virtual std::string GetThreadName() const = 0;
    /// Why this thread halted the process; empty if it did not.
    virtual std::string GetStatus() const = 0;
    /// The routine it is halted in.
    virtual std::string GetLocation() const = 0;
    /// Empty and 0 while it runs, and in code without source.
    virtual std::string GetCurrentFile() const = 0;
    virtual int GetCurrentLine() const = 0;
    virtual bool GetFrozen() const = 0;

    /// 0 while it runs.
    virtual int GetCallCount() const = 0;
    /// The innermost frame is number 1. Throws for an index out of range.
    virtual TOTACallFrame GetCallFrame(int AIndex) const = 0;

    /// An expression that runs code in the process needs AAllowSideEffects, and its result is deferred.
    virtual TOTAEvaluation Evaluate(const std::string& AExpression, bool AAllowSideEffects) = 0;
    /// Assigns to the expression that was evaluated last. Deferred if that runs code, as it does for a string.
    virtual TOTAEvaluation Modify(const std::string& AValue) = 0;
};

struct IOTAProcessNotifier : virtual IOTANotifier
{
    virtual void ThreadCreated(IOTAThread& /*AThread*/) {}
    virtual void ThreadDestroyed(IOTAThread& /*AThread*/) {}
};

struct IOTAProcess : virtual IInterface
{
    virtual int AddNotifier(TRef<IOTAProcessNotifier> ANotifier) = 0;
    virtual void RemoveNotifier(int AIndex) = 0;

    virtual uint32_t GetOSProcessId() const = 0;
    /// The full path.
    virtual std::string GetExeName() const = 0;
    virtual TOTAProcessState GetProcessState() const = 0;
    /// Grows with every halt, so that a step shows even if it ends where it began.
    virtual int GetHaltCount() const = 0;

    virtual int GetThreadCount() const = 0;
    /// Empty for an index out of range.
    virtual TRef<IOTAThread> GetThread(int AIndex) const = 0;
    /// Every halt makes the thread that caused it the current one.
    virtual TRef<IOTAThread> GetCurrentThread() const = 0;
    virtual void SetCurrentThread(IOTAThread& AThread) = 0;

    /// Resumes a halted process; a step moves the current thread. This and `Pause` return at once.
    virtual void Run(TOTARunMode AMode) = 0;
    virtual void Pause() = 0;
    /// Ends the process and its debug session.
    virtual void Terminate() = 0;
};

struct IOTADebuggerNotifier : virtual IOTANotifier
{
    virtual void ProcessCreated(IOTAProcess& /*AProcess*/) {}
    virtual void ProcessDestroyed(IOTAProcess& /*AProcess*/) {}
};

struct IOTADebuggerServices : virtual IInterface
{
    static constexpr TGuid Iid{"{587EAFAE-B8B2-4007-A233-BE09052BB67A}"};
    /// What the workbench answered before it took the IDE's own GUID; add-ons built then still ask for it.
    static constexpr TGuid FormerIid{"{7D3B5A16-92C4-4E0F-8B61-3FA7C0D9E254}"};

    virtual int AddNotifier(TRef<IOTADebuggerNotifier> ANotifier) = 0;
    virtual void RemoveNotifier(int AIndex) = 0;

    virtual int GetProcessCount() const = 0;
    /// Empty for an index out of range.
    virtual TRef<IOTAProcess> GetProcess(int AIndex) const = 0;
    /// May be empty although there are processes.
    virtual TRef<IOTAProcess> GetCurrentProcess() const = 0;
    virtual void SetCurrentProcess(IOTAProcess& AProcess) = 0;

    /// Breakpoints belong to the IDE's run, not to a project or a process. A line may have several.
    virtual int GetSourceBkptCount() const = 0;
    /// Empty for an index out of range.
    virtual TRef<IOTASourceBreakpoint> GetSourceBkpt(int AIndex) const = 0;
    /// The condition holds from the start, so a running process cannot halt there without it.
    virtual TRef<IOTASourceBreakpoint> NewSourceBreakpoint(const std::string& AFileName, int ALineNumber,
                                                           const std::string& ACondition = {}) = 0;
    virtual void RemoveBreakpoint(IOTASourceBreakpoint& ABreakpoint) = 0;
};

/// Whether the debugger still holds a process: running, halted, or ended while its session is not yet closed. Nothing
/// may build, clean or start the program then, for the process holds its files.
inline bool HasDebugSession(const IOTADebuggerServices& ADebugger)
{
    return ADebugger.GetCurrentProcess() || ADebugger.GetProcessCount() > 0;
}

} // namespace Kelm
