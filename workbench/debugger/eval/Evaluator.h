// Evaluates Pascal expressions over the process's memory. gdb never sees them: its Pascal mode lacks literals, sets,
// properties and `Length`, and this way no expression can become one of its commands. For the session's worker thread.
#pragma once

#include "workbench/debugger/eval/Calls.h"

namespace Kelm::Debug {

/// Thrown, before anything has been changed, where an evaluator without a runner would have to run code.
struct ECodeNeeded : EEvaluationError
{
    ECodeNeeded();
};

/// Failures are `EEvaluationError`.
class TEvaluator
{
public:
    /// ARunner may be null.
    TEvaluator(const TScope& AScope, TCodeRunner* ARunner) : FScope(AScope), FReader(AScope.Reader()), FRunner(ARunner)
    {}

    /// The call of a procedure gives a value without a type.
    TValue Evaluate(const TNode& ANode) const;
    void Assign(const TValue& ATarget, const TNode& AValue) const;

    /// Whether `Assign` takes it. Records and arrays are changed part by part.
    static bool CanAssign(const TValue& ATarget);

private:
    TValue Operand(const TNode& ANode) const;
    std::vector<TValue> Arguments(const TNode& ANode) const;
    TMeaning Resolve(const TNode& ANode) const;
    TMeaning Member(const TNode& AOwner, const std::string& AName) const;
    TValue ValueOf(const TMeaning& AMeaning) const;
    TValue Invoke(const TMeaning& ACallee, const std::vector<TValue>& AArguments) const;
    TValue Call(const TNode& ANode) const;
    TValue Intrinsic(const std::string& AName, const TNode& AArgument) const;
    TValue Index(const TNode& ANode) const;
    TValue Binary(const TNode& ANode) const;
    TValue ClassTest(const TNode& ANode) const;
    TValue Set(const TNode& ANode) const;
    TCodeRunner& Runner() const;

    const TScope& FScope;
    const TValueReader& FReader;
    TCodeRunner* FRunner;
};

} // namespace Kelm::Debug
