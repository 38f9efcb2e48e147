// Takes a step to its end. gdb forgets a step at any stop on the way (a breakpoint whose condition is false, an
// exception), does not follow an exception to its handler, and stops in code without source. So the step is kept
// here, and gdb is only asked to leave one line or to run to one address. For the session's worker thread.
#pragma once

#include "platform/ide/Debugger.h"
#include "workbench/debugger/engine/Target.h"

namespace Kelm::Debug {

class TStepper
{
public:
    explicit TStepper(TTarget& ATarget) : FTarget(ATarget) {}

    /// AOrigin is the frame in which the user sees the thread.
    void Begin(TOTARunMode AMode, int AThread, const TFrame& AOrigin);
    void Cancel();
    /// True if it was the thread of a step, which has ended with it.
    bool ThreadEnded(int AThread);
    int Thread() const { return FStep ? FStep->Thread : 0; }

    /// gdb has stepped off a line.
    void LineLeft();
    /// The thread stands in the routine that jumps to a `finally` or `except` block.
    void JumpingToHandler(int AThread);

    /// At a stop that is no halt by itself. Lets the process run on and returns true, unless a step ends here.
    bool Proceed();

private:
    struct TStep
    {
        TOTARunMode Mode;
        int Thread;
        TFrame Origin;
        bool LineLeft = false;
        /// Where an exception is about to land.
        std::optional<uint64_t> Handler{};
    };

    bool MayEndIn(const TFrame& AFrame) const;
    void RunTo(uint64_t AAddress);
    void ClearGoal();

    TTarget& FTarget;
    std::optional<TStep> FStep;
    /// The number of the breakpoint of `RunTo`, or 0.
    int FGoal = 0;
};

} // namespace Kelm::Debug
