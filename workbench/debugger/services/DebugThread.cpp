/*
 * Keeps what a thread looked like at the last halt and answers add-ons from it. The process drives
 * it through `Halted`, `Resumed` and `Ended`. Evaluations go the other way, through `Submit` to
 * the process, and a deferred one leaves in `FPending` the notifier method that is to deliver its
 * result.
 */
#include "workbench/debugger/services/DebugThread.h"

#include "workbench/debugger/services/DebugProcess.h"

namespace Kelm::Workbench {

void TDebugThread::Halted(Debug::TThreadSnapshot ASnapshot, std::string AStatus)
{
    FSnapshot = std::move(ASnapshot);
    FStatus = std::move(AStatus);
}

void TDebugThread::Resumed()
{
    // Id and name stay, since `Evaluate` and `Modify` put the id into their requests.
    FSnapshot.Frames.clear();
    FStatus.clear();
}

void TDebugThread::Ended()
{
    Resumed();
    // Cleared before the notifiers run, so that one that calls back finds the thread ended:
    // `GetState` gives tsNone and `Submit` an error.
    FProcess = nullptr;
    // The session has gone with the call that was to deliver it.
    if (const auto pending = std::exchange(FPending, nullptr)) {
        const TOTAEvaluation ended{.Outcome = erError,
                                   .Text = Debug::ProgramEndedDuringCallText,
                                   .GermanText = Debug::ProgramEndedDuringCallGerman};
        FNotifiers.Notify([&](IOTAThreadNotifier& ANotifier) { (ANotifier.*pending)(ended); });
    }
    FNotifiers.Clear();
}

void TDebugThread::Notify(TOTANotifyReason AReason)
{
    FNotifiers.Notify([&](IOTAThreadNotifier& ANotifier) { ANotifier.ThreadNotify(AReason); });
}

TOTAThreadState TDebugThread::GetState() const
{
    if (!FProcess)
        return tsNone;
    // Until the user has decided, an exception is no halt that a step could be said to end at.
    return FProcess->AwaitsDecision() ? tsOther : Frames().empty() ? tsRunnable : tsStopped;
}

std::string TDebugThread::GetStateString() const
{
    return GetState() == tsOther ? "exception notification" : "";
}

TOTAEvaluation TDebugThread::Evaluate(const std::string& AExpression, bool AAllowSideEffects)
{
    FLastExpression = AExpression;
    return Submit({.ThreadId = Id(), .Expression = AExpression, .AllowSideEffects = AAllowSideEffects},
                  &IOTAThreadNotifier::EvaluateComplete);
}

TOTAEvaluation TDebugThread::Modify(const std::string& AValue)
{
    // Assigns to the expression of the latest `Evaluate`, even a failed one; before the first,
    // that expression is empty.
    return Submit({.ThreadId = Id(), .Expression = FLastExpression, .NewValue = AValue, .AllowSideEffects = true},
                  &IOTAThreadNotifier::ModifyComplete);
}

TOTAEvaluation TDebugThread::Submit(const Debug::TEvaluationRequest& ARequest, TCompletion ACompletion)
{
    if (!FProcess)
        return {.Outcome = erError, .Text = "The thread has ended", .GermanText = "Der Thread ist beendet"};
    // The callback holds a reference, so the thread outlives its removal from the process until
    // the result has come.
    auto result = FProcess->Evaluate(ARequest, [self = TRef(this), ACompletion](const TOTAEvaluation& AResult) {
        self->FPending = nullptr;
        self->FNotifiers.Notify([&](IOTAThreadNotifier& ANotifier) { (ANotifier.*ACompletion)(AResult); });
    });
    if (result.Outcome == erDeferred)
        FPending = ACompletion;
    return result;
}

} // namespace Kelm::Workbench
