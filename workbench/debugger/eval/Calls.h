// Calling the program's routines from an expression: which argument is passed how. For the session's worker thread.
#pragma once

#include "workbench/debugger/eval/Scope.h"

namespace Kelm::Debug {

/// Runs code in the halted thread. What it allocates lives until the evaluation is over.
class TCodeRunner
{
public:
    /// Zeroed memory in the process.
    virtual uint64_t Allocate(size_t ASize) = 0;
    /// A string variable of that type with that text.
    virtual TValue NewString(const TType& AType, const std::string& AText) = 0;
    virtual void AssignString(const TValue& AVariable, const std::string& AText) = 0;
    /// Arguments and result are ordinals, references or reals; AResult is null for none.
    virtual TValue Call(uint64_t AEntry, const std::vector<TValue>& AArguments, const TType* AResult) = 0;

protected:
    ~TCodeRunner() = default;
};

/// Picks the overload that takes the arguments. A procedure gives a value without a type.
TValue CallRoutine(const TValueReader& AReader, TCodeRunner& ARunner, const TMeaning& ACallee,
                   const std::vector<TValue>& AArguments);

} // namespace Kelm::Debug
