/*
 * Walks the syntax tree of an expression and computes its value from the process's memory.
 * `Resolve` finds what a name or member means without calling it, which may be a type, a value or
 * routines, and `ValueOf` then turns that into a value, calling a routine if need be. Nested nodes
 * go through `Operand`, which insists on a value, while `Evaluate` itself may return the empty
 * result of a procedure. Code runs solely through `Runner`, so without a runner such an expression
 * fails there. `Assign` evaluates and converts before it writes.
 */
#include "workbench/debugger/eval/Evaluator.h"

#include "workbench/core/Texts.h"
#include "workbench/debugger/eval/Operators.h"

#include <fmt/format.h>

#include <charconv>

namespace Kelm::Debug {

namespace {

TValue NumberValue(const std::string& AText)
{
    const bool isHex = AText.starts_with('$');
    const char* end = AText.data() + AText.size();
    const auto isWhole = [&](std::from_chars_result AResult) {
        return AResult.ec == std::errc() && AResult.ptr == end;
    };
    if (uint64_t number; isWhole(std::from_chars(AText.data() + isHex, end, number, isHex ? 16 : 10)))
        return OrdinalValue(BuiltInType(number > INT64_MAX ? "UInt64" : "Int64"), number);
    if (long double number; isWhole(std::from_chars(AText.data(), end, number)))
        return RealValue(BuiltInType("Extended"), number);
    throw Workbench::TrError<EEvaluationError>("Invalid number %s", "Ungültige Zahl %s", AText);
}

TValue BoundOf(const TType& AType, bool AHigh)
{
    if (AType.Kind == tyArray)
        return OrdinalValue(AType.Index ? *AType.Index : BuiltInType("Int64"),
                            AHigh ? AType.Bounds->second : AType.Bounds->first);
    if (!IsOrdinal(AType))
        throw Workbench::TrError<EEvaluationError>("%s has no bounds", "%s hat keine Grenzen", TypeName(AType));
    const auto [low, high] = RangeOf(AType);
    // Ordinals are carried as signed 64-bit numbers. The upper bound of an unsigned 64-bit type
    // does not fit, but -1 has the same bits, all of them set.
    return OrdinalValue(AType, AHigh ? static_cast<int64_t>(high > INT64_MAX ? -1 : high) : static_cast<int64_t>(low));
}

// A character or a text without an address, such as a literal, has no memory to take a span from,
// so its text is counted instead.
int64_t LengthOf(const TValueReader& AReader, const TValue& AValue)
{
    if (AValue.Type->Kind == tyChar || (IsText(*AValue.Type) && !AValue.Address))
        return std::ssize(AReader.Text(AValue));
    return AReader.Span(AValue).Length;
}

bool IsIntrinsic(const std::string& AName)
{
    return MatchText(AName, {"Assigned", "Chr", "High", "Length", "Low", "Ord", "SizeOf"});
}

bool IsDesignator(const TNode& ANode)
{
    return ANode.Kind == nkName || ANode.Kind == nkMember;
}

// Tells whether brackets after a name hold arguments or an index into the result. One overload
// with a declared parameter is enough.
bool TakesArguments(const TMeaning& AMeaning)
{
    return !AMeaning.Value && std::ranges::any_of(AMeaning.Routines, [](const TRoutine* ARoutine) {
        return std::ranges::any_of(ARoutine->Variables, IsDeclaredParameter);
    });
}

TValue Valued(TValue AValue)
{
    if (!AValue.Type)
        throw Workbench::TrError<EEvaluationError>("A procedure has no value", "Eine Prozedur hat keinen Wert");
    return AValue;
}

} // namespace

ECodeNeeded::ECodeNeeded()
    : EEvaluationError(
          "The expression calls a routine or a property's access method, and side effects are not allowed",
          "Der Ausdruck ruft eine Routine oder die Zugriffsmethode einer Eigenschaft auf, und Seiteneffekte sind nicht "
          "erlaubt")
{}

// Unary, binary and other composite nodes have their own methods. What remains, names and members
// above all, is resolved first and then valued.
TValue TEvaluator::Evaluate(const TNode& ANode) const
{
    switch (ANode.Kind) {
    case nkNumber:
        return NumberValue(ANode.Text);
    case nkString:
        return TextValue(ANode.Text);
    case nkUnary:
        return ApplyUnary(FReader, ANode.Text, Operand(ANode.Operands[0]));
    case nkBinary:
        return Binary(ANode);
    case nkIndex:
        return Index(ANode);
    case nkCall:
        return Call(ANode);
    case nkSet:
        return Set(ANode);
    default:
        return ValueOf(Resolve(ANode));
    }
}

TValue TEvaluator::Operand(const TNode& ANode) const
{
    return Valued(Evaluate(ANode));
}

std::vector<TValue> TEvaluator::Arguments(const TNode& ANode) const
{
    std::vector<TValue> values;
    // Operand 0 is the callee or the indexed expression, so the arguments start at 1.
    for (size_t index = 1; index < ANode.Operands.size(); ++index)
        values.push_back(Operand(ANode.Operands[index]));
    return values;
}

TMeaning TEvaluator::Resolve(const TNode& ANode) const
{
    // A composite expression can mean nothing but its value. Names and members keep their meaning
    // open, so that `Call` can still supply arguments and `ClassTest` can accept a class.
    if (!IsDesignator(ANode))
        return {Operand(ANode)};
    auto meaning = ANode.Kind == nkName ? FScope.Find(ANode.Text) : Member(ANode.Operands[0], ANode.Text);
    if (!meaning)
        throw Workbench::TrError<EEvaluationError>("Undeclared identifier: '%s'", "Undeklarierter Bezeichner: '%s'",
                                                   ANode.Text);
    return meaning;
}

TMeaning TEvaluator::Member(const TNode& AOwner, const std::string& AName) const
{
    // Only a name or member can denote a class, so the other owners go straight to their value.
    if (!IsDesignator(AOwner))
        return FScope.FindMember(Operand(AOwner), AName);
    const auto owner = Resolve(AOwner);
    // Of a class itself, only its class variables; for anything else it is no value.
    if (owner.Type && owner.Type->Kind == tyObject)
        if (auto variable = FScope.FindClassVariable(*owner.Type, AName))
            return variable;
    // The owner may be a routine without parameters: `ValueOf` calls it, and the member is sought
    // in its result.
    return FScope.FindMember(Valued(ValueOf(owner)), AName);
}

// As in Pascal, the bare name of a routine calls it without arguments.
TValue TEvaluator::ValueOf(const TMeaning& AMeaning) const
{
    if (AMeaning.Type)
        throw Workbench::TrError<EEvaluationError>("%s is a type, not a value", "%s ist ein Typ, kein Wert",
                                                   TypeName(*AMeaning.Type));
    return AMeaning.Value ? *AMeaning.Value : Invoke(AMeaning, {});
}

// The one way to the runner. Passing through here turns a missing runner into `ECodeNeeded` before
// `CallRoutine` or a string assignment starts.
TCodeRunner& TEvaluator::Runner() const
{
    if (!FRunner)
        throw ECodeNeeded();
    return *FRunner;
}

TValue TEvaluator::Invoke(const TMeaning& ACallee, const std::vector<TValue>& AArguments) const
{
    return CallRoutine(FReader, Runner(), ACallee, AArguments);
}

TValue TEvaluator::Call(const TNode& ANode) const
{
    const TNode& callee = ANode.Operands[0];
    const bool hasOneArgument = ANode.Operands.size() == 2;
    // Checked before `Resolve`, which would report an intrinsic as undeclared. A routine of the
    // program with the same name takes precedence.
    if (callee.Kind == nkName && hasOneArgument && IsIntrinsic(callee.Text) &&
        FScope.Find(callee.Text).Routines.empty())
        return Intrinsic(callee.Text, ANode.Operands[1]);
    const auto meaning = Resolve(callee);
    // A type name with one argument is a cast, such as Integer(X); with any other number it falls
    // through to the error below.
    if (meaning.Type && hasOneArgument)
        return Cast(FReader, Operand(ANode.Operands[1]), *meaning.Type);
    if (meaning.Routines.empty())
        throw Workbench::TrError<EEvaluationError>("'%s' is not a routine", "'%s' ist keine Routine", callee.Text);
    return Invoke(meaning, Arguments(ANode));
}

TValue TEvaluator::Intrinsic(const std::string& AName, const TNode& AArgument) const
{
    const TType* named = AArgument.Kind == nkName ? FScope.Find(AArgument.Text).Type : nullptr;
    const bool takesType = MatchText(AName, {"High", "Low", "SizeOf"});
    // These three also accept a type. It becomes a value with a type and nothing else, so the code
    // below must not read its content unless it has an address.
    const auto value = named && takesType ? TValue{named} : Operand(AArgument);
    const TType& type = *value.Type;

    if (SameText(AName, "SizeOf") && type.Size == 0)
        throw Workbench::TrError<EEvaluationError>("The size of %s is not known", "Die Größe von %s ist nicht bekannt",
                                                   TypeName(type));
    if (SameText(AName, "SizeOf"))
        return IntegerValue(type.Size);
    if (SameText(AName, "Length"))
        return IntegerValue(LengthOf(FReader, value));
    if (SameText(AName, "Ord"))
        return IntegerValue(FReader.Ordinal(value));
    if (SameText(AName, "Chr"))
        return OrdinalValue(BuiltInType("WideChar"), FReader.Ordinal(value));
    // For a record, the pointer at its start decides; anything else is compared as an ordinal.
    if (SameText(AName, "Assigned"))
        return BooleanValue(
            (type.Kind == tyRecord && value.Address ? FReader.PointerAt(*value.Address) : FReader.Ordinal(value)) != 0);
    const bool high = SameText(AName, "High");
    // Static arrays, ordinals and bare types have bounds fixed by the type. Otherwise the present
    // length counts: an empty dynamic array starting at 0 has a High of 0 + 0 - 1 = -1.
    if (type.Kind == tyArray || IsOrdinal(type) || !value.Address)
        return BoundOf(type, high);
    const auto span = FReader.Span(value);
    return IntegerValue(high ? span.Low + span.Length - 1 : span.Low);
}

TValue TEvaluator::Index(const TNode& ANode) const
{
    const auto meaning = Resolve(ANode.Operands[0]);
    // All indices go to the routine in one call, as for an array property. Without declared
    // parameters the routine is called first and its result is indexed.
    if (TakesArguments(meaning))
        return Invoke(meaning, Arguments(ANode));
    auto value = Valued(ValueOf(meaning));
    // Each index applies to the result of the one before, so A[1, 2] equals A[1][2]. A typed
    // pointer is indexed like an array from 0: with elements of 4 bytes at $1000, P[3] is at
    // $100C.
    for (const auto& index : Arguments(ANode)) {
        const TType& type = *value.Type;
        const auto position = FReader.Ordinal(index);
        value = type.Kind == tyPointer && type.Target
                    ? VariableAt(*type.Target, FReader.Ordinal(value) + position * type.Target->Size)
                    : FReader.Element(value, position);
    }
    return value;
}

TValue TEvaluator::Binary(const TNode& ANode) const
{
    // Handled before any operand is evaluated, since the right one is a class and `Operand` would
    // reject it.
    if (ANode.Text == "is" || ANode.Text == "as")
        return ClassTest(ANode);
    const auto left = Operand(ANode.Operands[0]);
    const bool shortCircuits = left.Type->Kind == tyBoolean && (ANode.Text == "and" || ANode.Text == "or");
    // True decides an "or" and False an "and", so the right side is not evaluated. That matters in
    // Assigned(P) and (P^.X = 1), where it could not be read for nil. For integers the same words
    // are bit operations and need both sides.
    if (shortCircuits && FReader.Truth(left) == (ANode.Text == "or"))
        return BooleanValue(FReader.Truth(left));
    return ApplyBinary(FReader, ANode.Text, left, Operand(ANode.Operands[1]));
}

TValue TEvaluator::ClassTest(const TNode& ANode) const
{
    const auto object = Operand(ANode.Operands[0]);
    const TType* type = Resolve(ANode.Operands[1]).Type;
    if (object.Type->Kind != tyObject || !type || type->Kind != tyObject)
        throw Workbench::TrError<EEvaluationError>("Operator %s needs an object and a class",
                                                   "Der Operator %s verlangt ein Objekt und eine Klasse", ANode.Text);
    if (ANode.Text == "as")
        return Convert(FReader, object, *type);
    const auto instance = FReader.Ordinal(object);
    // nil is an instance of no class and gives False before its class names are read. Classes are
    // compared by name, ignoring the type's address or identity.
    return BooleanValue(instance != 0 && IndexOfText(FReader.ClassNames(instance), type->Target->Name));
}

// Both ends of a range are inclusive: [1, 3..5] sets the bits 1, 3, 4 and 5. A reversed range such
// as 5..3 adds nothing, because the loop does not run.
TValue TEvaluator::Set(const TNode& ANode) const
{
    TSetBits bits;
    for (const auto& item : ANode.Operands) {
        const bool isRange = item.Kind == nkBinary && item.Text == "..";
        const auto first = FReader.Ordinal(Operand(isRange ? item.Operands[0] : item));
        const auto last = isRange ? FReader.Ordinal(Operand(item.Operands[1])) : first;
        // Checking the low end of the first and the high end of the last element suffices, as the
        // loop stays between them.
        if (first < 0 || last >= static_cast<int64_t>(bits.size()))
            throw Workbench::TrError<EEvaluationError>("The elements of a set must lie in 0..255",
                                                       "Die Elemente einer Menge müssen in 0..255 liegen");
        for (auto element = first; element <= last; ++element)
            bits[element] = true;
    }
    return SetValue(bits);
}

bool TEvaluator::CanAssign(const TValue& ATarget)
{
    return ATarget.Assignable && !IsArray(*ATarget.Type) && ATarget.Type->Kind != tyRecord &&
           ATarget.Type->Kind != tyUnknown;
}

void TEvaluator::Assign(const TValue& ATarget, const TNode& AValue) const
{
    if (!CanAssign(ATarget))
        throw Workbench::TrError<EEvaluationError>("The expression cannot be assigned to",
                                                   "Dem Ausdruck kann nichts zugewiesen werden");
    const TType& type = *ATarget.Type;
    auto bytes = Convert(FReader, Operand(AValue), type).Bytes;
    // Replacing a string is left to the runner, since the variable holds a pointer to its text and
    // not the text itself. Without a runner this throws and the variable keeps its value.
    if (type.Kind == tyString)
        return Runner().AssignString(ATarget, bytes);
    if (type.Kind == tyShortString) {
        // The capacity of a string[N] is not in the debug information; only its present length is known to fit.
        const auto room = FReader.Span(ATarget).Length;
        if (std::ssize(bytes) > room)
            throw Workbench::TrError<EEvaluationError>(
                "The short string is not known to hold more than %d characters",
                "Es ist nicht bekannt, dass der kurze String mehr als %d Zeichen fasst", room);
        // In memory a short string starts with its length, so abc is written as 3, a, b, c. The
        // check above keeps the length within one byte.
        bytes.insert(0, 1, static_cast<char>(bytes.size()));
    }
    FReader.Write(*ATarget.Address, bytes);
}

} // namespace Kelm::Debug
