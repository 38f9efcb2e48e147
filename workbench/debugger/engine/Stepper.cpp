/*
 * Decides at each stop whether a step is finished or how its thread gets closer to the end. Begin
 * stores the step, LineLeft and JumpingToHandler record what happened on the way, and Proceed
 * weighs that against the thread's frames. A breakpoint set on the way lasts until the next
 * Proceed or Cancel.
 */
#include "workbench/debugger/engine/Stepper.h"

#include <fmt/format.h>

namespace Kelm::Debug {

void TStepper::Begin(TOTARunMode AMode, int AThread, const TFrame& AOrigin)
{
    FStep = TStep{AMode, AThread, AOrigin};
}

void TStepper::Cancel()
{
    FStep.reset();
    ClearGoal();
}

bool TStepper::ThreadEnded(int AThread)
{
    // Without a step Thread() is 0, a number that gdb gives to no thread.
    if (AThread != Thread())
        return false;
    // The process runs: its breakpoint goes at the next stop.
    FStep.reset();
    return true;
}

void TStepper::LineLeft()
{
    if (FStep)
        FStep->LineLeft = true;
}

void TStepper::JumpingToHandler(int AThread)
{
    // The first argument is the buffer's address: at 0x1000, the handler is read from 0x1038.
    if (AThread == Thread())
        FStep->Handler = FTarget.Memory.ReadNumber(FTarget.Register(AThread, rgFirstArgument) + JumpBufferPc);
}

bool TStepper::MayEndIn(const TFrame& AFrame) const
{
    // The stack grows down, so a larger base is a caller. From 0x7000, stepping over may end at
    // 0x7000 or 0x7040, stepping into also at 0x6fc0.
    const auto origin = FStep->Origin.Base;
    return AFrame.Position && (FStep->Mode == ormStmtStepInto || AFrame.Base > origin ||
                               (FStep->Mode == ormStmtStepOver && AFrame.Base == origin));
}

bool TStepper::Proceed()
{
    ClearGoal();
    if (!FStep) {
        FTarget.Continue();
        return true;
    }
    const auto& frames = FTarget.Frames(FStep->Thread);
    const TFrame& top = frames.front();
    const bool landed = FStep->Handler == top.Pc;
    if (FStep->Handler && !landed) {
        RunTo(*FStep->Handler);
        return true;
    }
    FStep->Handler.reset();

    const bool lineLeft = std::exchange(FStep->LineLeft, false);
    const auto goal = std::ranges::find_if(frames, [this](const TFrame& AFrame) { return MayEndIn(AFrame); });
    const bool atOrigin = top.Base == FStep->Origin.Base && top.Position == FStep->Origin.Position;
    if (goal == frames.end()) {
        // The thread may still raise an exception into a frame with source, so the step is kept.
        FTarget.Continue();
    } else if (goal != frames.begin()) {
        // A recursive call may reach this address in a deeper frame first; the next Proceed then
        // finds the goal further out and runs again.
        RunTo(goal->Pc);
    } else if (landed || (atOrigin && !lineLeft)) {
        // An exception lands on the line of the `try`, from where it branches to the handler.
        FTarget.Gdb.Execute(
            fmt::format("-exec-{} --thread {}", FStep->Mode == ormStmtStepInto ? "step" : "next", FStep->Thread));
    } else {
        return false;
    }
    return true;
}

void TStepper::RunTo(uint64_t AAddress)
{
    FGoal = FTarget.InsertBreakpoint(fmt::format("-p {} *{:#x}", FStep->Thread, AAddress));
    FTarget.Continue();
}

void TStepper::ClearGoal()
{
    if (FGoal != 0)
        FTarget.DeleteBreakpoint(std::exchange(FGoal, 0));
}

} // namespace Kelm::Debug
