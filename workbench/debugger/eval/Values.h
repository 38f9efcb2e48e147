// The values of expressions, and how Free Pascal lays them out in a process's memory. What cannot be read or does not
// have the asked type throws `EEvaluationError`. For the session's worker thread.
#pragma once

#include "platform/os/ProcessFacts.h"
#include "workbench/debugger/eval/Expression.h"
#include "workbench/debugger/symbols/Symbols.h"

#include <bitset>

namespace Kelm::Debug {

struct TValue
{
    const TType* Type = nullptr;
    /// Where it lies in the process. Without one it is in `Bytes`; a string is there as its UTF-8 text.
    std::optional<uint64_t> Address{};
    std::string Bytes{};
    /// Of an open array.
    int64_t Length = 0;
    /// A variable or a part of one.
    bool Assignable = false;
};

using TSetBits = std::bitset<256>;

/// "Integer", "Boolean", "string"...; null for another name.
const TType* FindBuiltInType(std::string_view AName);
const TType& BuiltInType(std::string_view AName);

bool IsOrdinal(const TType& AType);
bool IsNumber(const TType& AType);
bool IsText(const TType& AType);
bool IsArray(const TType& AType);
/// What can be nil.
bool IsReference(const TType& AType);
/// The lowest and the highest value of an ordinal type.
std::pair<long double, long double> RangeOf(const TType& AType);
std::string TypeName(const TType& AType);
[[noreturn]] void ThrowIncompatible(const TType& AFirst, const TType& ASecond);

TValue OrdinalValue(const TType& AType, int64_t AOrdinal);
TValue IntegerValue(int64_t AValue);
TValue BooleanValue(bool AValue);
/// AType is a floating-point type or Currency.
TValue RealValue(const TType& AType, long double AValue);
TValue TextValue(std::string AText);
/// AType must be a set type; without one, the value suits any.
TValue SetValue(const TSetBits& ABits, const TType* AType = nullptr);
TValue VariableAt(const TType& AType, uint64_t AAddress);

struct TArraySpan
{
    uint64_t Data;
    int64_t Low;
    int64_t Length;
};

class TValueReader
{
public:
    explicit TValueReader(const TProcessMemory& AMemory) : FMemory(AMemory) {}

    uint64_t PointerAt(uint64_t AAddress) const;
    std::string BytesOf(const TValue& AValue) const;
    void Write(uint64_t AAddress, std::string_view ABytes) const;

    /// Also the address that a reference holds.
    int64_t Ordinal(const TValue& AValue) const;
    bool Truth(const TValue& AValue) const;
    /// Exact for every integer too.
    long double Number(const TValue& AValue) const;
    /// Of a string or a character, as UTF-8.
    std::string Text(const TValue& AValue, size_t AMaxLength = 1 << 24) const;
    /// The characters that a pointer leads to, up to the first zero.
    std::string ZeroTerminated(uint64_t AAddress, size_t ACharSize, size_t AMaxLength) const;
    TSetBits SetBits(const TValue& AValue) const;

    /// Of an array, or of a string that lies in the process.
    TArraySpan Span(const TValue& AValue) const;
    TValue Element(const TValue& AValue, int64_t AIndex) const;

    /// The names of an instance's class and of its ancestors, in that order.
    TStringArray ClassNames(uint64_t AInstance) const;
    /// Empty unless the instance is an exception.
    std::string ExceptionMessage(uint64_t AInstance) const;

private:
    std::string Read(uint64_t AAddress, size_t ASize) const;

    const TProcessMemory& FMemory;
};

} // namespace Kelm::Debug
