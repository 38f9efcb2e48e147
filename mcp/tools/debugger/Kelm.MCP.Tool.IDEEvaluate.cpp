// debug_evaluate and debug_set_value.
#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Evaluator.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Wordings.h"
#include "platform/runtime/TimeLimits.h"

namespace Kelm::Mcp {

namespace {

// The texts below say "10 s" in plain words. A changed default stops the build here, as a reminder
// to change the words too.
static_assert(TimeLimits::Mcp::DeferredResult.Default() == std::chrono::seconds(10),
              "both descriptions name this limit");
constexpr char EvaluateDescription[] =
    "Evaluates a Delphi expression in the context of the currently paused debugger (current stack frame) and "
    "returns its value as a string. Requires an active debug session halted at a breakpoint - use "
    "debug_pause if the application is running. Variables and fields are read directly. A function call or a "
    "property with an access method (getter or setter) needs code to run in the debuggee: the evaluator then "
    "delivers the value asynchronously, and the tool waits up to 10 s for it - deferred=true marks such a "
    "value, and the code has run in the debuggee. Function calls need allowSideEffects=true; without it the "
    "evaluator refuses them. canModify tells whether the evaluator could assign to the expression; "
    "debug_set_value only assigns values that are read directly (deferred=false).";
constexpr char SetValueDescription[] =
    "Assigns a new value to a variable or expression in the halted debuggee (the IDE's Evaluate/Modify). "
    "Requires a debug session halted at a breakpoint - use debug_pause if the application is running. "
    "Evaluates the expression and assigns to it in one atomic step, then reads the value back, and returns "
    "oldValue, requestedValue and the re-evaluated valueAfter, so the caller can judge the outcome; changed "
    "reports whether the value now differs from before (false is also the correct answer when the new value "
    "equals the old one). An assignment that needs code in the debuggee (e.g. to a string) completes "
    "asynchronously: the tool waits up to 10 s for it, and deferred=true marks it. Refuses cleanly when the "
    "expression is not assignable (canModify=false) or can only be read by running code (a function call, a "
    "property with an access method) - for such a property, call its setter with debug_evaluate and "
    "allowSideEffects=true (e.g. Self.SetLeft(100)), or assign its backing field, which bypasses the setter. "
    "Use debug_evaluate to read a value without changing it.";

// Puts "Error: " in front, so callers pass the bare reason. `[[noreturn]]` tells the compiler that
// nothing after a call runs, which is why the checks below need no return of their own.
[[noreturn]] void Refuse(const std::string& AReason)
{
    throw EToolRefusal("Error: " + AReason);
}

struct TEvaluateArgs
{
    TArg<std::string> Expression{"expression",
                                 "The Delphi expression to evaluate (e.g. a variable name or expression).", Required};
    TArg<bool> AllowSideEffects{
        "allowSideEffects",
        "Let the evaluator call functions and property access methods in the debuggee to compute the value - "
        "such code can change the program state. Default false."};
};

struct TSetValueArgs
{
    TArg<std::string> Expression{
        "expression",
        "The variable or property path to assign to (e.g. \"lRetryCount\", \"Self.FCaption\"). Must be "
        "assignable - check canModify via debug_evaluate if unsure.",
        Required};
    TArg<std::string> NewValue{
        "newValue",
        "The new value in IDE evaluator syntax (e.g. 0, True, 'text'). Note the camelCase spelling, matching "
        "allowSideEffects on debug_evaluate.",
        Required};
    TArg<bool> AllowSideEffects{
        "allowSideEffects",
        "Passed to the evaluator for reading the expression before and after the assignment. An expression that "
        "needs code to run for reading is refused either way, so this hardly matters; the assignment itself may "
        "run code regardless (e.g. for a string). Default false."};
};

// Passes a good result through, so it can be wrapped around a call, and leaves by exception
// otherwise. `AWhat` names the step: `SetValue` uses it with three different names, so the message
// tells whether reading, assigning or reading back failed.
template <typename TResult>
TResult RequireSuccess(TResult AResult, std::string_view AWhat)
{
    // An empty text from `EvalOutcomeError` stands for success.
    if (const auto error = EvalOutcomeError(AResult, AWhat); !error.empty()) {
        // Has to come before `Refuse`, which throws. It notes both language texts of the
        // evaluator, while the caller gets the English error.
        NoteCaughtError(Loc::ErrorText(AResult.Text, AResult.GermanText));
        Refuse(error);
    }
    return AResult;
}

// A reading that can be repeated. `Evaluate` hands it to `RunEvaluatorStep` as a step of its own;
// `SetValue` calls it inside its assigning step and then runs it again, so the values before and
// after come from the same expression and the same flag.
struct TReading
{
    std::string Expression;
    bool AllowSideEffects;

    TOTAEvaluation operator()(IOTAThread& AThread) const { return AThread.Evaluate(Expression, AllowSideEffects); }
};

TReading ReadingArguments(const TArg<std::string>& AExpression, const TArg<bool>& AAllowSideEffects)
{
    const auto expression = ArgString(AExpression);
    // The trimmed view serves the check alone. The expression itself goes on as it was given, so "
    // Count " reaches the evaluator with its blanks, and the answer shows it that way.
    if (TrimView(expression).empty())
        Refuse(std::string(DebuggerErrors::ExpressionRequired.English));
    return {expression, ArgBool(AAllowSideEffects)};
}

TMcpToolResult Evaluate(const TEvaluateArgs& AArgs)
{
    const auto reading = ReadingArguments(AArgs.Expression, AArgs.AllowSideEffects);
    // `RunEvaluatorStep` supplies the thread that `reading` evaluates on. A failed outcome leaves
    // here by exception, so the answer below is built from a successful result.
    const auto result = RequireSuccess(RunEvaluatorStep(reading), DebuggerErrors::StepEvaluation.English);
    return JsonResult(TJson::Object({{"expression", reading.Expression},
                                     {"value", result.Text},
                                     {"canModify", result.CanModify},
                                     {"deferred", result.Deferred}}));
}

/// The value before an assignment, from a reading that ran no code. The reading also makes the expression the target
/// of the thread's next `Modify`.
std::string AssignableValue(const TOTAEvaluation& ABefore, const std::string& AExpression)
{
    // Success is checked first, so an expression that fails to evaluate is reported with the
    // evaluator's error and not as one that cannot be assigned to.
    if (!RequireSuccess(ABefore, DebuggerErrors::StepEvaluation.English).CanModify)
        Refuse(Format(DebuggerErrors::NotAssignable.English, AExpression));
    return ABefore.Text;
}

// Works in two evaluator steps: the first reads the old value and assigns, the second reads the
// value back. Both use the same `reading`.
TMcpToolResult SetValue(const TSetValueArgs& AArgs)
{
    const auto reading = ReadingArguments(AArgs.Expression, AArgs.AllowSideEffects);
    const auto newValue = ArgString(AArgs.NewValue);
    // Tests for an empty argument without trimming. An empty Delphi string can still be assigned:
    // it is written as two quotes, which makes an argument of two characters.
    if (newValue.empty())
        Refuse(std::string(DebuggerErrors::NewValueRequired.English));

    // These two carry results out of the lambda, whose return value has room for one evaluation
    // only. They must be declared outside it, because they are used after the step has ended.
    std::string oldValue;
    bool readingRunsCode = false;
    // Reading and assigning share one step and one thread because `Modify` acts on the expression
    // that the thread evaluated last. An evaluation in between would change the target.
    const auto assign = [&](IOTAThread& AThread) {
        const auto before = reading(AThread);
        // Its code runs already: the step waits for it before this refuses, so the program is halted again then.
        if (before.Outcome == erDeferred) {
            // Tells the code after the step that `before` was returned in place of an assignment;
            // `Modify` has not been called in this case.
            readingRunsCode = true;
            return before;
        }
        // Throws out of the step if the reading failed or the expression cannot be assigned to, so
        // `Modify` is not reached then.
        oldValue = AssignableValue(before, reading.Expression);
        return AThread.Modify(newValue);
    };
    const auto assigned = RunEvaluatorStep(assign);
    // Must stand before the check of `assigned`, which in this case holds the outcome of the
    // reading. Checked first, a failed reading would be reported as a failed modification, and a
    // good one would pass for an assignment.
    if (readingRunsCode)
        Refuse(Format(DebuggerErrors::ReadingRunsCode.English, reading.Expression));
    RequireSuccess(assigned, DebuggerErrors::StepModification.English);
    // A separate step, run after the assignment's step has returned, so that a deferred assignment
    // is not read back too early.
    const auto after = RequireSuccess(RunEvaluatorStep(reading), DebuggerErrors::StepReadBack.English);
    // `changed` compares texts: assigning 5 to a variable that shows "5" gives false, and so do
    // two values that the evaluator prints alike. `deferred` speaks of the assignment, not of the
    // reading back.
    return JsonResult(TJson::Object({{"expression", reading.Expression},
                                     {"oldValue", oldValue},
                                     {"requestedValue", newValue},
                                     {"valueAfter", after.Text},
                                     {"changed", after.Text != oldValue},
                                     {"deferred", assigned.Deferred}}));
}

} // namespace

void RegisterEvaluationTools(TToolRegistry& ARegistry)
{
    // Both bodies are registered without `SyncOnMainThread`; they reach the debugger through
    // `RunEvaluatorStep`.
    const TToolFamily family(ARegistry, DebuggerErrorText);
    ARegistry.Add({.Name = "debug_evaluate", .Description = EvaluateDescription, .ReturnType = mrtJson}, Evaluate,
                  {.RefuseIfDialogOpen = true});
    ARegistry.Add({.Name = "debug_set_value",
                   .Description = SetValueDescription,
                   .Annotations = {.Destructive = true, .Idempotent = true},
                   .ReturnType = mrtJson},
                  SetValue, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
