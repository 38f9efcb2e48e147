// Pascal's operators and conversions on values that have been evaluated. For the session's worker thread.
#pragma once

#include "workbench/debugger/eval/Values.h"

namespace Kelm::Debug {

// Operators are written in lower case.
TValue ApplyUnary(const TValueReader& AReader, const std::string& AOperator, const TValue& AOperand);
TValue ApplyBinary(const TValueReader& AReader, const std::string& AOperator, const TValue& ALeft,
                   const TValue& ARight);

/// As an assignment converts. Throws for a value of another kind or outside the range. Strings stay text.
TValue Convert(const TValueReader& AReader, const TValue& AValue, const TType& AType);
/// As `TType(Value)` does.
TValue Cast(const TValueReader& AReader, const TValue& AValue, const TType& AType);

} // namespace Kelm::Debug
