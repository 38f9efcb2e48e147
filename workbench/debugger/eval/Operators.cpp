/*
 * Calculates with values that have been evaluated, following Pascal's rules. ApplyBinary picks a
 * helper by the kinds of both operands, and ApplyUnary hands the signs it does not treat itself on
 * to ApplyBinary. Convert is strict and checks ranges, while Cast reinterprets and falls back on
 * Convert. Operands are read through the TValueReader and nothing is written to the program.
 * Results are new values without an address, except for a dereferenced pointer and a cast that
 * keeps its variable.
 */
#include "workbench/debugger/eval/Operators.h"
#include "workbench/core/Texts.h"

#include <fmt/format.h>

#include <cmath>

namespace Kelm::Debug {

namespace {

[[noreturn]] void ThrowNotApplicable(const std::string& AOperator, const TType& AType)
{
    throw Workbench::TrError<EEvaluationError>("Operator %s is not applicable to %s",
                                               "Der Operator %s ist auf %s nicht anwendbar", AOperator,
                                               TypeName(AType));
}

// Has to run before the division, since an integer division by zero would bring down the debugger
// itself.
void RequireDivisor(bool AIsNotZero)
{
    if (!AIsNotZero)
        throw Workbench::TrError<EEvaluationError>("Division by zero", "Division durch null");
}

/// Each unit describes the library's types anew, so types are told apart by what they hold.
bool AreAlike(const TType& AFirst, const TType& ASecond)
{
    // Size does not matter here: a Byte and an Int64 are alike, and ToOrdinal checks the range
    // afterwards.
    return AFirst.Kind == ASecond.Kind && (AFirst.Kind != tyEnum || AFirst.Enumerators == ASecond.Enumerators);
}

// The order is partial because a NaN, or two sets of which neither contains the other, compare as
// neither less, equal nor greater.
std::partial_ordering Compare(const TValueReader& AReader, const TValue& ALeft, const TValue& ARight)
{
    const TType &left = *ALeft.Type, &right = *ARight.Type;
    if (IsNumber(left) && IsNumber(right)) {
        // A literal has more digits than the variable it is compared with.
        const TType& narrow = left.Kind == tyFloat && left.Size < right.Size ? left : right;
        // With two floats the wider one is rounded to the narrower type. A Single that was
        // assigned 0.1 holds about 0.1000000015 and would otherwise differ from an Extended 0.1.
        // Rounding the narrower one to its own type changes nothing.
        const bool rounds = left.Kind == tyFloat && right.Kind == tyFloat;
        const auto number = [&](const TValue& AValue) {
            return AReader.Number(rounds ? RealValue(narrow, AReader.Number(AValue)) : AValue);
        };
        return number(ALeft) <=> number(ARight);
    }
    // Compares the bytes of the text, so case counts and 'Z' is less than 'a'. A character may be
    // compared with a string.
    if (IsText(left) && IsText(right))
        return AReader.Text(ALeft) <=> AReader.Text(ARight);
    if (left.Kind == tyBoolean && right.Kind == tyBoolean)
        return AReader.Truth(ALeft) <=> AReader.Truth(ARight);
    // "Less" means "is contained in": [1] <= [1, 2] holds. For [1] and [2] both <= and >= are
    // false and <> is true. Equality is tested first because equal sets contain each other.
    if (left.Kind == tySet && right.Kind == tySet) {
        const auto first = AReader.SetBits(ALeft), second = AReader.SetBits(ARight);
        return first == second              ? std::partial_ordering::equivalent
               : (first & second) == first  ? std::partial_ordering::less
               : (first & second) == second ? std::partial_ordering::greater
                                            : std::partial_ordering::unordered;
    }
    // References of different kinds may meet, which lets an object or a dynamic array be compared
    // with nil, a plain Pointer. Enumerations need the same enumerators.
    if (!(IsReference(left) && IsReference(right)) && !(left.Kind == tyEnum && AreAlike(left, right)))
        ThrowIncompatible(left, right);
    return AReader.Ordinal(ALeft) <=> AReader.Ordinal(ARight);
}

using TRelation = bool (*)(std::partial_ordering);
// An unordered result makes these tests false, except for <>, which is then true. Being in this
// map is also what marks an operator as a relation for ApplyBinary.
const std::map<std::string, TRelation> Relations = {{"=", std::is_eq},    {"<>", std::is_neq}, {"<", std::is_lt},
                                                    {"<=", std::is_lteq}, {">", std::is_gt},   {">=", std::is_gteq}};

/// Unsigned, so that an overflow wraps as it does in the program.
using TBitOperation = uint64_t (*)(uint64_t, uint64_t);
// Shift counts are taken modulo 64, so shl 65 shifts by 1; in C++ a shift by 64 or more is
// undefined. As the operands are unsigned, shr fills with zeros even for a negative number.
// ApplyBinary also uses the entries for and, or and xor on Booleans, as 0 and 1.
const std::map<std::string, TBitOperation> IntegerOperations = {
    {"+", [](uint64_t ALeft, uint64_t ARight) { return ALeft + ARight; }},
    {"-", [](uint64_t ALeft, uint64_t ARight) { return ALeft - ARight; }},
    {"*", [](uint64_t ALeft, uint64_t ARight) { return ALeft * ARight; }},
    {"and", [](uint64_t ALeft, uint64_t ARight) { return ALeft & ARight; }},
    {"or", [](uint64_t ALeft, uint64_t ARight) { return ALeft | ARight; }},
    {"xor", [](uint64_t ALeft, uint64_t ARight) { return ALeft ^ ARight; }},
    {"shl", [](uint64_t ALeft, uint64_t ARight) { return ALeft << ARight % 64; }},
    {"shr", [](uint64_t ALeft, uint64_t ARight) { return ALeft >> ARight % 64; }}};

bool IsUInt64(const TType& AType)
{
    return !AType.Signed && AType.Size == sizeof(uint64_t);
}

// The result has 64 bits whatever the operands' sizes: two Bytes of 200 and 100 add up to 300, not
// 44. It is unsigned as soon as one operand is an unsigned 64-bit integer; smaller unsigned types
// fit into Int64.
TValue OnIntegers(const TValueReader& AReader, const std::string& AOperator, const TValue& ALeft, const TValue& ARight)
{
    const auto left = AReader.Ordinal(ALeft), right = AReader.Ordinal(ARight);
    const bool isUnsigned = IsUInt64(*ALeft.Type) || IsUInt64(*ARight.Type);
    const TType& type = BuiltInType(isUnsigned ? "UInt64" : "Int64");
    if (const auto operation = IntegerOperations.find(AOperator); operation != IntegerOperations.end())
        return OrdinalValue(type, operation->second(left, right));

    RequireDivisor(right != 0);
    // The arguments' type decides between signed and unsigned division. Signed division truncates
    // towards zero: -7 div 2 is -3 and -7 mod 2 is -1.
    const auto divide = [&](auto ADividend, auto ADivisor) {
        return OrdinalValue(type, AOperator == "div" ? ADividend / ADivisor : ADividend % ADivisor);
    };
    // Below, a divisor of -1 is replaced by negating the dividend and dividing by 1: 7 div -1
    // gives -7, 7 mod -1 gives 0, and the lowest integer wraps to itself.
    if (isUnsigned)
        return divide(uint64_t(left), uint64_t(right));
    // The processor traps when the lowest integer is divided by -1.
    return right == -1 ? divide(0 - uint64_t(left), uint64_t(1)) : divide(left, right);
}

TValue OnReals(const std::string& AOperator, long double ALeft, long double ARight)
{
    const TType& type = BuiltInType("Extended");
    if (!MatchText(AOperator, {"+", "-", "*", "/"}))
        ThrowNotApplicable(AOperator, type);
    // The other operators pass without a look at the right operand.
    RequireDivisor(AOperator != "/" || ARight != 0);
    return RealValue(type, AOperator == "+"   ? ALeft + ARight
                           : AOperator == "-" ? ALeft - ARight
                           : AOperator == "*" ? ALeft * ARight
                                              : ALeft / ARight);
}

TValue OnSets(const TValueReader& AReader, const std::string& AOperator, const TValue& ALeft, const TValue& ARight)
{
    if (!MatchText(AOperator, {"+", "-", "*"}))
        ThrowNotApplicable(AOperator, *ALeft.Type);
    const auto left = AReader.SetBits(ALeft), right = AReader.SetBits(ARight);
    // A set type without a Target, such as the general one SetValue falls back on, gives way to
    // the other operand's type. SetValue throws if an element does not fit into the type chosen.
    return SetValue(AOperator == "+"   ? left | right
                    : AOperator == "-" ? left & ~right
                                       : left & right,
                    ALeft.Type->Target ? ALeft.Type : ARight.Type);
}

// An untyped pointer has no Target and is refused. The memory it leads to is not touched yet, so a
// bad address shows when the result is read.
TValue Dereference(const TValueReader& AReader, const TValue& APointer)
{
    if (APointer.Type->Kind != tyPointer || !APointer.Type->Target)
        ThrowNotApplicable("^", *APointer.Type);
    return VariableAt(*APointer.Type->Target, AReader.Ordinal(APointer));
}

// A pointer fits an object type only if it is nil. An object is judged by its actual class, not
// its declared one: an instance whose ancestors include the wanted class is accepted even if its
// variable was declared as something more general. AType must be a pointer or an object type.
bool FitsReference(const TValueReader& AReader, const TValue& AValue, const TType& AType)
{
    if (AValue.Type->Kind == tyPointer)
        return AType.Kind == tyPointer || AReader.Ordinal(AValue) == 0;
    if (AValue.Type->Kind != tyObject)
        return false;
    const auto instance = AReader.Ordinal(AValue);
    return AType.Kind == tyPointer || instance == 0 || IndexOfText(AReader.ClassNames(instance), AType.Target->Name);
}

TValue ToOrdinal(const TValueReader& AReader, const TValue& AValue, const TType& AType)
{
    const auto [low, high] = RangeOf(AType);
    const auto ordinal = AReader.Ordinal(AValue);
    // Ordinal turns the highest UInt64 into -1, which would pass as an Int64; Number gives
    // 18446744073709551615 and is refused. Characters and enumerations are not numbers and go by
    // their ordinal.
    const auto number = AType.Kind == tyInteger ? AReader.Number(AValue) : ordinal;
    if (number < low || number > high)
        throw Workbench::TrError<EEvaluationError>("The value is outside the range of %s",
                                                   "Der Wert liegt außerhalb des Bereichs von %s", TypeName(AType));
    return OrdinalValue(AType, ordinal);
}

} // namespace

TValue ApplyUnary(const TValueReader& AReader, const std::string& AOperator, const TValue& AOperand)
{
    const TType& type = *AOperand.Type;
    if (AOperator == "^")
        return Dereference(AReader, AOperand);
    if (AOperator == "@" && AOperand.Address)
        return OrdinalValue(BuiltInType("Pointer"), *AOperand.Address);
    if (AOperator == "not" && type.Kind == tyBoolean)
        return BooleanValue(!AReader.Truth(AOperand));
    // Keeps the operand's type, and OrdinalValue cuts the result to its size: not 5 is 250 for a
    // Byte and -6 for a SmallInt.
    if (AOperator == "not" && type.Kind == tyInteger)
        return OrdinalValue(type, ~AReader.Ordinal(AOperand));
    if (AOperator == "-" && type.Kind == tyInteger)
        return IntegerValue(0 - uint64_t(AReader.Ordinal(AOperand)));
    // Treated as 0 + x or 0 - x, which widens the result to the types that ApplyBinary yields.
    if (MatchText(AOperator, {"+", "-"}) && IsNumber(type))
        return ApplyBinary(AReader, AOperator, IntegerValue(0), AOperand);
    ThrowNotApplicable(AOperator, type);
}

// The order of the tests matters: relations and "in" take operands of different kinds, and mixed
// numbers and mixed texts have their turn before the kinds are required to match. Both operands
// are already evaluated, so "and" and "or" do not stop early.
TValue ApplyBinary(const TValueReader& AReader, const std::string& AOperator, const TValue& ALeft, const TValue& ARight)
{
    const TType &left = *ALeft.Type, &right = *ARight.Type;
    if (const auto relation = Relations.find(AOperator); relation != Relations.end())
        return BooleanValue(relation->second(Compare(AReader, ALeft, ARight)));
    if (AOperator == "in") {
        const auto bits = AReader.SetBits(ARight);
        // A negative ordinal becomes a huge unsigned number, so it fails the size test and counts
        // as not contained.
        const auto element = static_cast<uint64_t>(AReader.Ordinal(ALeft));
        return BooleanValue(element < bits.size() && bits[element]);
    }
    // The slash is left to the reals even between integers: 7 / 2 is 3.5.
    if (left.Kind == tyInteger && right.Kind == tyInteger && AOperator != "/")
        return OnIntegers(AReader, AOperator, ALeft, ARight);
    if (IsNumber(left) && IsNumber(right))
        return OnReals(AOperator, AReader.Number(ALeft), AReader.Number(ARight));
    if (IsText(left) && IsText(right) && AOperator == "+")
        return TextValue(AReader.Text(ALeft) + AReader.Text(ARight));
    if (left.Kind != right.Kind)
        ThrowIncompatible(left, right);
    if (left.Kind == tySet)
        return OnSets(AReader, AOperator, ALeft, ARight);
    if (left.Kind != tyBoolean || !MatchText(AOperator, {"and", "or", "xor"}))
        ThrowNotApplicable(AOperator, left);
    return BooleanValue(IntegerOperations.at(AOperator)(AReader.Truth(ALeft), AReader.Truth(ARight)));
}

// Tests go by the wanted type, and the reader throws if the value is of another kind. An integer
// may become a real, but a real does not become an integer. A text becomes a character only if it
// is a single UTF-16 unit.
TValue Convert(const TValueReader& AReader, const TValue& AValue, const TType& AType)
{
    const TType& from = *AValue.Type;
    if (AType.Kind == tyBoolean)
        return OrdinalValue(AType, AReader.Truth(AValue));
    if (IsOrdinal(AType) && (AreAlike(from, AType) || (AType.Kind == tyChar && IsText(from))))
        return ToOrdinal(AReader, AValue, AType);
    if (AType.Kind == tyFloat || AType.Kind == tyCurrency)
        return RealValue(AType, AReader.Number(AValue));
    if (AType.Kind == tyString || AType.Kind == tyShortString)
        return TextValue(AReader.Text(AValue));
    if (AType.Kind == tySet)
        return SetValue(AReader.SetBits(AValue), &AType);
    if ((AType.Kind == tyPointer || AType.Kind == tyObject) && FitsReference(AReader, AValue, AType))
        return OrdinalValue(AType, AReader.Ordinal(AValue));
    ThrowIncompatible(AType, from);
}

// Without the range check of Convert: Byte(300) keeps the low byte and gives 44.
TValue Cast(const TValueReader& AReader, const TValue& AValue, const TType& AType)
{
    const TType& from = *AValue.Type;
    const bool isScalar = IsOrdinal(AType) || AType.Kind == tyPointer || AType.Kind == tyObject;
    // Casts to a real or to Currency convert the number, even where the sizes agree and the bytes
    // could be reinterpreted.
    if (IsNumber(AType) && AType.Kind != tyInteger)
        return Convert(AReader, AValue, AType);
    // A variable cast to a type of its own size remains the same variable and can still be
    // assigned to. A Cardinal holding $FFFFFFFF then reads as the Integer -1. Two text types are
    // converted instead.
    if (AValue.Address && from.Size == AType.Size && AType.Size > 0 && !(IsText(from) && IsText(AType)))
        return {.Type = &AType, .Address = AValue.Address, .Assignable = AValue.Assignable};
    return isScalar ? OrdinalValue(AType, AReader.Ordinal(AValue)) : Convert(AReader, AValue, AType);
}

} // namespace Kelm::Debug
