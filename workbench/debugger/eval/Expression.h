// The syntax of Pascal expressions. No state; any thread.
#pragma once

#include "platform/runtime/Exceptions.h"

#include <vector>

namespace Kelm::Debug {

/// The message is shown in place of the value.
struct EEvaluationError : Exception
{
    using Exception::Exception;
};

enum TNodeKind {
    nkNumber,
    nkString, ///< The text is its value.
    nkName,
    nkUnary,  ///< The text is the operator, in lower case.
    nkBinary, ///< The same; also ".." inside a set.
    nkMember, ///< The text is the member's name.
    nkIndex,  ///< The indexed value, then the indexes.
    nkCall,   ///< What is called, then the arguments.
    nkSet
};

struct TNode
{
    TNodeKind Kind;
    std::string Text;
    std::vector<TNode> Operands{};
};

/// Throws `EEvaluationError`.
TNode ParseExpression(std::string_view AText);

} // namespace Kelm::Debug
