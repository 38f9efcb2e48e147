// What a method of a class takes and gives, read from its heading, so that a designer can tell whether an existing
// method may handle an event. Any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Pascal {

/// A parameter as a method type matches it: how it is passed and its type, never its name.
struct TParameter
{
    /// `var`, `const`, `constref` or `out` in lower case; empty for a value parameter.
    std::string Modifier;
    /// As written, `array of` and unit prefixes included; empty for an untyped parameter.
    std::string TypeName;

    bool operator==(const TParameter&) const = default;
};

struct TMethodSignature
{
    std::vector<TParameter> Params;
    /// Empty for a procedure.
    std::string ResultType;

    bool operator==(const TMethodSignature&) const = default;
};

/// The heading of a routine, from `class` or its kind to the `;` behind it: `procedure TForm1.Go(const A, B: string)`.
TMethodSignature ReadMethodSignature(std::string_view AHeading);

/// Each overload of the method of the class as its declarations read, else as the headings of its implementations;
/// empty when the class has no method of that name.
std::vector<TMethodSignature> FindMethodSignatures(std::string_view AUnit, std::string_view AClass,
                                                   std::string_view AName);

} // namespace Kelm::Pascal
