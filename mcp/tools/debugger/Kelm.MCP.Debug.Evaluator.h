// Runs the IDE's evaluator for a tool. What has to run code in the debugged program is answered later, through a
// thread notifier; the call waits for that on its worker thread, so that the IDE can deliver it.
#pragma once

#include "platform/ide/Debugger.h"

#include <functional>

namespace Kelm::Mcp {

struct TDebugEvalResult : TOTAEvaluation
{
    /// It arrived through the notifier.
    bool Deferred = false;
};

enum TDebugDeferredKind { dkEvaluate, dkModify };

/// Runs on the main thread, with the halted thread.
using TEvaluatorStep = std::function<TOTAEvaluation(IOTAThread&)>;

/// Worker thread. Throws like `RequireHaltedThread`. The outcome stays `erDeferred` if the result does not arrive.
TDebugEvalResult RunEvaluatorStep(const TEvaluatorStep& AStep, TDebugDeferredKind AAwaits);

/// Empty for success. AWhat is "Evaluation", "Modification" or "Read-back".
std::string EvalOutcomeError(const TOTAEvaluation& AResult, std::string_view AWhat);

} // namespace Kelm::Mcp
