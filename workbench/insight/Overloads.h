// Which overload of a compiled unit's routine a call means, by its arguments' types as far as the source shows them:
// a typecast, a literal, or a variable or parameter declared with a type name. Any thread.
#pragma once

#include "workbench/compiler/UnitIndex.h"

namespace Kelm::Workbench {

struct TCall
{
    /// The name is followed by an argument list.
    bool HasArguments = false;
    /// Each argument's type, empty where the source does not tell it.
    TStringArray ArgumentTypes;
};

/// The argument list that follows a name ending at AOffset of the text.
TCall CallAt(std::string_view AText, std::size_t AOffset);

/// The overload that the compiler would take for the call, of those that ACompiledUnit declares; the first where the
/// arguments do not decide. AOverloads must not be empty.
TDeclarationPlace ChooseOverload(const std::vector<TDeclarationPlace>& AOverloads, const TCall& ACall,
                                 const std::string& ACompiledUnit);

/// The same for overloads that a source declares, by the parameters of their headings: the index of the one that the
/// call means, 0 where the arguments do not decide.
std::size_t ChooseOverload(const std::vector<TStringArray>& AParameterTypes, const TCall& ACall);

} // namespace Kelm::Workbench
