/*
 * Runs a step on the main thread against the halted thread, and words an outcome as an error text.
 * When the step is deferred, a watch registers as a notifier before the main thread is released,
 * and the worker then blocks on its waiter. The completion detaches the watch, stores the result
 * and wakes the worker.
 */
#include "mcp/tools/debugger/Kelm.MCP.Debug.Evaluator.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Debugger.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Wordings.h"
#include "platform/runtime/TimeLimits.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

/// Takes the first completion, of an evaluation or a modification: a thread runs the code of one at a time.
class TDebugDeferredWatch : public TNotifierObject<IOTAThreadNotifier>
{
public:
    // Main thread only.
    void Attach(IOTAThread& AThread)
    {
        FThread = &AThread;
        FIndex = AThread.AddNotifier(this);
    }

    void Detach()
    {
        if (const auto thread = std::exchange(FThread, nullptr))
            thread->RemoveNotifier(FIndex);
    }

    void EvaluateComplete(const TOTAEvaluation& AResult) override { Report(AResult); }
    void ModifyComplete(const TOTAEvaluation& AResult) override { Report(AResult); }

    /// Worker thread.
    std::optional<TOTAEvaluation> Await()
    {
        if (WatchWaiter(*FWaiter, TimeLimits::Mcp::DeferredResult.Value(), {}))
            return FResult;
        // The wait ran out, so the notifier is removed on the main thread; the captured reference
        // keeps the watch alive until then, though the worker has moved on.
        QueueOnMainThread([self = TRef(this)] { self->Detach(); });
        return std::nullopt;
    }

private:
    void Report(const TOTAEvaluation& AResult)
    {
        // Null once detached, so a second completion, or one after the timeout's detach, is
        // dropped.
        if (!FThread)
            return;
        // Keeps the object alive should removing the notifier release another reference to it.
        const TRef keep(this);
        Detach();
        // Stored before the signal, since the worker reads it as soon as it wakes.
        FResult = AResult;
        FWaiter->Signal();
    }

    const TRef<IToolWaiter> FWaiter = NewToolWaiter();
    TRef<IOTAThread> FThread;
    int FIndex = -1;
    TOTAEvaluation FResult;
};

} // namespace

TDebugEvalResult RunEvaluatorStep(const TEvaluatorStep& AStep)
{
    const auto watch = MakeRef<TDebugDeferredWatch>();
    const auto result = SyncOnMainThread([&] {
        const auto thread = RequireHaltedThread().Thread;
        // The completion comes through the main thread's queue, so it cannot overtake this.
        const auto first = AStep(*thread);
        if (first.Outcome == erDeferred)
            watch->Attach(*thread);
        return first;
    });
    const auto late = result.Outcome == erDeferred ? watch->Await() : std::nullopt;
    // If the wait runs out, late is empty: the outcome stays erDeferred and Deferred is false.
    return {late.value_or(result), late.has_value()};
}

std::string EvalOutcomeError(const TOTAEvaluation& AResult, std::string_view AWhat)
{
    switch (AResult.Outcome) {
    case erOK:
        return {};
    case erError:
        return AResult.Text.empty() ? Format(DebuggerErrors::StepFailedEmpty.English, AWhat)
                                    : Format(DebuggerErrors::StepFailed.English, AWhat, AResult.Text);
    case erDeferred:
        return Format(DebuggerErrors::StepDeferred.English, AWhat, TimeLimits::Mcp::DeferredResult.SecondsText());
    case erBusy:
        return std::string(DebuggerErrors::EvaluatorBusy.English);
    }
    return std::string(DebuggerErrors::UnknownOutcome.English);
}

} // namespace Kelm::Mcp
