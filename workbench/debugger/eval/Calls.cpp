/*
 * Calls a routine of the halted program with values from an expression. `CallRoutine` tries the
 * overloads in order, each in its own `TCall`: `Bind` checks and converts the arguments and finds
 * the entry address, then `Run` lays them out in memory or as plain values and starts the code.
 * `Run` relies on what `Bind` stored, so it must come second and once. Memory for strings and
 * results comes from the runner, which is why none is requested while an overload may still be
 * rejected.
 */
#include "workbench/debugger/eval/Calls.h"

#include "workbench/core/Texts.h"
#include "workbench/debugger/eval/Operators.h"

#include <fmt/format.h>

namespace Kelm::Debug {

namespace {

// A length byte and up to 255 characters. The full size is reserved because the routine may fill
// all of it, whatever the type's size says.
constexpr size_t ShortStringSize = 256;

TValue PointerTo(uint64_t AAddress)
{
    return OrdinalValue(BuiltInType("Pointer"), AAddress);
}

/// The result is among the parameters, or has no place of its own, when the caller provides its memory. A number
/// comes back in a register, so if it has no place, the routine was optimised to keep it in one.
bool IsResultParameter(const TVariable& AVariable)
{
    if (AVariable.Name != ResultName)
        return false;
    const bool inRegister = AVariable.Type && (IsOrdinal(*AVariable.Type) || IsNumber(*AVariable.Type));
    return AVariable.Indirect || (AVariable.Storage == stNone && !inRegister);
}

class TCall
{
public:
    TCall(const TValueReader& AReader, const TRoutine& ARoutine, const std::optional<TValue>& ASelf)
        : FReader(AReader), FRoutine(ARoutine), FSelf(ASelf)
    {}

    /// Runs no code, so an overload that does not fit leaves no trace.
    void Bind(const std::vector<TValue>& AArguments)
    {
        if (std::ranges::count_if(FRoutine.Variables, IsDeclaredParameter) != std::ssize(AArguments))
            throw Workbench::TrError<EEvaluationError>("Wrong number of arguments for '%s'",
                                                       "Falsche Anzahl von Argumenten für '%s'", FRoutine.Name);
        // The number of arguments fitted so far is also the index of the next one, so hidden
        // parameters in between do not shift the pairing.
        for (const auto& variable : FRoutine.Variables)
            if (IsDeclaredParameter(variable))
                FArguments.push_back(Fit(variable, AArguments[FArguments.size()]));
        // Looked up here rather than in `Run`, so that a routine without an address counts as a
        // misfit and the next overload gets its chance.
        FEntry = EntryPoint();
    }

    // Walks the variables in their declared order, because hidden parameters such as Self or the
    // result take their places among the declared ones. What fails here ends the evaluation; no
    // further overload is tried.
    TValue Run(TCodeRunner& ARunner)
    {
        std::vector<TValue> passed;
        std::optional<TValue> result;
        auto argument = FArguments.begin();
        for (const auto& variable : FRoutine.Variables) {
            if (IsDeclaredParameter(variable)) {
                passed.push_back(Pass(ARunner, variable, *argument++));
            } else if (IsResultParameter(variable)) {
                result = NewResult(ARunner);
                passed.push_back(PointerTo(*result->Address));
            } else if (variable.IsParameter) {
                passed.push_back(Hidden(variable));
            }
        }
        // A result in provided memory is announced to the runner as none. The value handed back is
        // then the one made by `NewResult`, whose address the routine has filled.
        const TType* returned = result ? nullptr : FRoutine.Result;
        if (returned && !IsOrdinal(*returned) && !IsNumber(*returned) && !IsReference(*returned))
            Unsupported("returns " + TypeName(*returned), "gibt " + TypeName(*returned) + " zurück");
        const auto value = ARunner.Call(FEntry, passed, returned);
        return result.value_or(value);
    }

private:
    /// AWhy says what the routine does that rules it out, AGermanWhy the same with "sie" (die Routine) before it.
    [[noreturn]] void Unsupported(const std::string& AWhy, const std::string& AGermanWhy) const
    {
        throw EEvaluationError(
            fmt::format("'{}' cannot be called from the debugger: it {}", FRoutine.Name, AWhy),
            fmt::format("'{}' kann nicht aus dem Debugger aufgerufen werden: sie {}", FRoutine.Name, AGermanWhy));
    }

    // A virtual method is looked up through the instance, so the override of its actual class
    // runs. If the instance at $1000 starts with $5000 and the offset is $20, the entry is read
    // from $5020. The static address is not needed then and may be 0.
    uint64_t EntryPoint() const
    {
        if (FRoutine.VirtualOffset && FSelf)
            return FReader.PointerAt(FReader.PointerAt(*FSelf->Address) + *FRoutine.VirtualOffset);
        if (FRoutine.Start == 0)
            Unsupported("was not linked, or has no debug information",
                        "wurde nicht gelinkt oder hat keine Debug-Informationen");
        return FRoutine.Start;
    }

    // A plain value parameter gets the argument converted to its type. A parameter passed by
    // reference, or a dynamic array, needs an argument in memory with the same kind and size,
    // because the routine works on that memory as it is and a converted copy would have no
    // address.
    TValue Fit(const TVariable& AParameter, const TValue& AArgument) const
    {
        if (!AParameter.Type || AParameter.Type->Kind == tyUnknown || AParameter.Type->Kind == tyOpenArray)
            Unsupported("has an untyped parameter or an open array",
                        "hat einen untypisierten Parameter oder ein offenes Array");
        const TType &wanted = *AParameter.Type, &given = *AArgument.Type;
        if (!AParameter.Indirect && wanted.Kind != tyDynArray) {
            if (wanted.Kind == tyRecord || wanted.Kind == tyArray || wanted.Kind == tyShortString)
                Unsupported(fmt::format("takes {} by value", TypeName(wanted)),
                            fmt::format("erwartet {} als Wertparameter", TypeName(wanted)));
            return Convert(FReader, AArgument, wanted);
        }
        if (!AArgument.Address)
            throw Workbench::TrError<EEvaluationError>("A variable is required for the parameter '%s'",
                                                       "Für den Parameter '%s' ist eine Variable nötig",
                                                       AParameter.Name);
        if (wanted.Kind != given.Kind || wanted.Size != given.Size)
            ThrowIncompatible(wanted, given);
        return AArgument;
    }

    TValue Pass(TCodeRunner& ARunner, const TVariable& AParameter, const TValue& AArgument) const
    {
        if (AParameter.Indirect)
            return PointerTo(*AArgument.Address);
        // A string parameter is the pointer held in a string variable, so a variable is made and
        // its content passed, not its address.
        if (AParameter.Type->Kind == tyString)
            return PointerTo(FReader.PointerAt(*ARunner.NewString(*AParameter.Type, AArgument.Bytes).Address));
        if (AParameter.Type->Kind != tySet)
            return AArgument;
        if (AArgument.Bytes.size() > sizeof(uint64_t))
            Unsupported("takes a large set", "erwartet eine große Menge");
        // A small set travels in a register like a number. The bytes stay the same and just the
        // type changes, to one that `TCodeRunner::Call` accepts.
        return {.Type = &BuiltInType("UInt64"), .Bytes = AArgument.Bytes};
    }

    TValue Hidden(const TVariable& AParameter) const
    {
        if (!IsSelf(AParameter) || !FSelf)
            Unsupported("is a constructor, a destructor or a nested routine",
                        "ist ein Konstruktor, ein Destruktor oder eine verschachtelte Routine");
        // A class method expects the class as Self, which is the pointer at the start of the
        // instance. An ordinary method expects the instance's own address.
        const bool isClassMethod = AParameter.Type && AParameter.Type->Kind == tyPointer;
        return PointerTo(isClassMethod ? FReader.PointerAt(*FSelf->Address) : *FSelf->Address);
    }

    TValue NewResult(TCodeRunner& ARunner) const
    {
        const TType& type = *FRoutine.Result;
        // The routine assigns to its result, so a string result must already be a valid, empty
        // string variable.
        if (type.Kind == tyString)
            return {.Type = &type, .Address = ARunner.NewString(type, "").Address};
        return {.Type = &type, .Address = ARunner.Allocate(type.Kind == tyShortString ? ShortStringSize : type.Size)};
    }

    const TValueReader& FReader;
    const TRoutine& FRoutine;
    const std::optional<TValue>& FSelf;
    std::vector<TValue> FArguments;
    uint64_t FEntry = 0;
};

} // namespace

// The first overload that fits wins, even if a later one would match more closely. With overloads
// of one and two parameters and two arguments, the first is rejected by the count and the second
// runs. If none fits, the objection to the first is reported. ACallee must have at least one
// routine, or there is no objection to throw.
TValue CallRoutine(const TValueReader& AReader, TCodeRunner& ARunner, const TMeaning& ACallee,
                   const std::vector<TValue>& AArguments)
{
    std::optional<EEvaluationError> firstObjection;
    for (const auto* routine : ACallee.Routines) {
        TCall call(AReader, *routine, ACallee.Self);
        try {
            call.Bind(AArguments);
        } catch (const EEvaluationError& error) {
            if (!firstObjection)
                firstObjection = error;
            continue;
        }
        // Outside the `try`, so an error raised once code may have run does not start another
        // overload.
        return call.Run(ARunner);
    }
    throw firstObjection.value();
}

} // namespace Kelm::Debug
