// What names mean in one frame of a halted thread. Valid until the process runs again. For the session's worker thread.
#pragma once

#include "workbench/debugger/eval/Values.h"
#include "workbench/debugger/symbols/Unwinder.h"

namespace Kelm::Debug {

using TOverloads = std::vector<const TRoutine*>;

/// A value, or routines to call, or a type; none of them for an unknown name.
struct TMeaning
{
    std::optional<TValue> Value{};
    TOverloads Routines{};
    /// The instance whose methods they are.
    std::optional<TValue> Self{};
    const TType* Type = nullptr;

    explicit operator bool() const { return Value || !Routines.empty() || Type; }
};

class TScope
{
public:
    TScope(TProgramSymbols& ASymbols, const TProcessMemory& AMemory, const TFrames& AFrames, size_t AFrame);

    const TValueReader& Reader() const { return FReader; }

    /// Locals, those of enclosing routines, members of Self, the frame's own unit, other units, built-in names.
    TMeaning Find(const std::string& AName) const;
    /// Of a record or an object. An object also shows what only its actual class has.
    TMeaning FindMember(const TValue& AOwner, const std::string& AName) const;
    /// A class variable of the class or of one of its ancestors.
    TMeaning FindClassVariable(const TType& AClass, const std::string& AName) const;

    /// One of the variables of the frame's own routine.
    TValue Local(const TVariable& AVariable) const { return ValueOf(AVariable, FFrame); }
    /// The instance that a reference leads to, as the record of its nearest class that has debug information.
    TValue InstanceOf(const TValue& AObject) const;

private:
    TValue ValueOf(const TVariable& AVariable, const TFrame& AFrame) const;
    const TFrame* EnclosingFrame(const TFrame& AFrame) const;
    TMeaning FindInFrame(const TFrame& AFrame, const std::string& AName) const;
    TMeaning FindGlobal(const std::string& AName) const;

    const TValueReader FReader;
    const TFrames& FFrames;
    const TFrame& FFrame;
    /// The frame's own first.
    std::vector<const TUnit*> FUnits;
};

} // namespace Kelm::Debug
