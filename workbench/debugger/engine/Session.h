// One run of a program under gdb. The work is done in order on a thread of its own; everything here is called on the
// main thread, and the events arrive through its queue. A handler may destroy the session.
#pragma once

#include "workbench/debugger/engine/SessionTypes.h"

#include <functional>
#include <memory>

namespace Kelm::Debug {

/// All must be set.
struct TSessionEvents
{
    std::function<void(int AThreadId)> OnThreadStarted;
    std::function<void(int AThreadId)> OnThreadEnded;
    std::function<void(std::string APath)> OnModuleLoaded;
    std::function<void(std::string APath)> OnModuleUnloaded;
    /// Lines that the program has printed.
    std::function<void(std::vector<std::string>)> OnOutput;
    /// `IsBreakpointValid` has another answer for one of them.
    std::function<void()> OnBreakpointsChanged;
    std::function<void(THalt)> OnHalted;
    /// The last event.
    std::function<void(TSessionEnd)> OnEnded;
};

class TSession
{
public:
    /// Returns once the process exists. Throws with the reason if it cannot be started.
    TSession(const TLaunch& ALaunch, TSessionEvents AEvents);
    /// Kills the process and gdb, whatever they are doing. Events that have not arrived are dropped.
    ~TSession();

    int ProcessId() const;

    /// Adds it, or replaces the one with its id.
    void SetBreakpoint(const TBreakpointSpec& ASpec);
    void RemoveBreakpoint(int AId);
    bool IsBreakpointValid(int AId) const;

    // These three return at once; `OnHalted` or `OnEnded` follows. The first two take back a call that an evaluation
    // still runs in the program, as one is that takes too long.
    void Resume(TOTARunMode AMode, int AThreadId);
    /// Resumes at an exception without giving up the step that it interrupted.
    void PassException();
    void Pause();

    /// What the program has printed and `OnOutput` has yet to bring, an unfinished last line included.
    std::vector<std::string> TakeOutput();

    /// If the answer is `erDeferred`, AOnComplete gets the result later, and until then the answer is `erBusy`.
    TOTAEvaluation Evaluate(const TEvaluationRequest& ARequest, std::function<void(TOTAEvaluation)> AOnComplete);

private:
    class TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace Kelm::Debug
