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

/// Runs on the main thread, with the halted thread. At most one of its evaluations or modifications may be deferred,
/// the last one it starts: the thread takes no other while code runs.
using TEvaluatorStep = std::function<TOTAEvaluation(IOTAThread&)>;

/// Worker thread. Throws like `RequireHaltedThread`. A deferred outcome is waited for, whichever kind it is, so that
/// no code that the step started still runs in the debuggee when the tool answers, unless the wait runs out: then the
/// outcome stays `erDeferred`.
TDebugEvalResult RunEvaluatorStep(const TEvaluatorStep& AStep);

/// Empty for success. AWhat is "Evaluation", "Modification" or "Read-back".
std::string EvalOutcomeError(const TOTAEvaluation& AResult, std::string_view AWhat);

} // namespace Kelm::Mcp
