/*
 * Gives meaning to the bytes of the halted program and builds values of the debugger's own. A
 * value either has an address, whose memory is read anew on each use, or carries its bytes in the
 * layout the program would use; BytesOf hides the difference. Text made here is the exception,
 * since it holds the characters and not a pointer. Reads of the program's memory go through
 * TValueReader::Read, so a failed one surfaces as EEvaluationError.
 */
#include "workbench/debugger/eval/Values.h"

#include "platform/runtime/Encoding.h"
#include "workbench/core/Texts.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>

namespace Kelm::Debug {

namespace {

// Currency is a 64-bit integer that counts ten-thousandths: 1.25 is stored as 12500.
constexpr long double CurrencyScale = 10000;
// Ends the walk through the ancestors when damaged memory leads in circles.
constexpr size_t MaxClassDepth = 64;

// Free Pascal 3.2 on x86-64. A string's length, or a dynamic array's last index, lies right before its data.
constexpr uint64_t CountBeforeData = 8;
constexpr uint64_t VmtParentRef = 16;
constexpr uint64_t VmtClassName = 24;
// The instance starts with the pointer to its VMT, which takes the first eight bytes.
constexpr uint64_t ExceptionMessageField = 8;

const TType AnsiCharType{tyChar, "Char", 1};
const TType WideCharType{tyChar, "WideChar", 2};
const TType AnySetType{tySet, "set", TSetBits().size() / 8};

// The character types are copies, so their addresses differ from those the string types point to;
// compare types by content, not by address. ShortString has a size of 0 here because its length
// byte tells how much to read.
const TType BuiltInTypes[] = {{tyInteger, "ShortInt", 1, true},
                              {tyInteger, "SmallInt", 2, true},
                              {tyInteger, "Integer", 4, true},
                              {tyInteger, "LongInt", 4, true},
                              {tyInteger, "Int64", 8, true},
                              {tyInteger, "NativeInt", 8, true},
                              {tyInteger, "Byte", 1},
                              {tyInteger, "Word", 2},
                              {tyInteger, "Cardinal", 4},
                              {tyInteger, "UInt64", 8},
                              {tyInteger, "NativeUInt", 8},
                              {tyBoolean, "Boolean", 1},
                              {tyFloat, "Single", 4},
                              {tyFloat, "Double", 8},
                              {tyFloat, "Extended", 10},
                              {tyPointer, "Pointer", 8},
                              {tyPointer, "PChar", 8, false, &AnsiCharType},
                              {tyString, "string", 8, false, &AnsiCharType},
                              {tyShortString, "ShortString", 0, false, &AnsiCharType},
                              AnsiCharType,
                              WideCharType};

// Keeps the low bytes, which come first on x86-64: 300 in one byte is $2C. A size beyond the
// value's own is cut, so nothing after it is copied.
template <typename T>
std::string BytesFrom(T AValue, size_t ASize)
{
    return {reinterpret_cast<const char*>(&AValue), std::min(ASize, sizeof AValue)};
}

// Missing high bytes are zero, so the two bytes FF FF read as a uint64_t give 65535. The sign is
// left to the caller.
template <typename T>
T FromBytes(std::string_view ABytes)
{
    T value{};
    std::memcpy(&value, ABytes.data(), std::min(ABytes.size(), sizeof value));
    return value;
}

std::string DecodeCharacters(const std::string& ABytes, size_t ACharSize)
{
    // Single bytes count as UTF-8 if they are valid as such, and as ANSI otherwise: a lone $E9 is
    // not valid UTF-8 and is decoded as ANSI.
    return ACharSize == 2 ? Decode(ABytes, encUtf16LE) : IsValidUtf8(ABytes) ? ABytes : Decode(ABytes, encAnsi);
}

/// AWanted names the kind of value, AGermanWanted the same in German.
void Require(bool AHolds, std::string_view AWanted, std::string_view AGermanWanted, const TValue& AValue)
{
    if (!AHolds)
        throw EEvaluationError(fmt::format("{} expected but {} found", AWanted, TypeName(*AValue.Type)),
                               fmt::format("{} erwartet, aber {} gefunden", AGermanWanted, TypeName(*AValue.Type)));
}

} // namespace

const TType* FindBuiltInType(std::string_view AName)
{
    const auto found =
        std::ranges::find_if(BuiltInTypes, [&](const TType& AType) { return SameText(AType.Name, AName); });
    return found == std::end(BuiltInTypes) ? nullptr : &*found;
}

// The name must be in the table, because an unknown one would dereference null. Use
// FindBuiltInType for names that a user typed.
const TType& BuiltInType(std::string_view AName)
{
    return *FindBuiltInType(AName);
}

bool IsOrdinal(const TType& AType)
{
    return AType.Kind == tyInteger || AType.Kind == tyBoolean || AType.Kind == tyChar || AType.Kind == tyEnum;
}

bool IsNumber(const TType& AType)
{
    return AType.Kind == tyInteger || AType.Kind == tyFloat || AType.Kind == tyCurrency;
}

// A character is text and ordinal at once, so the order in which callers test the two matters.
bool IsText(const TType& AType)
{
    return AType.Kind == tyString || AType.Kind == tyShortString || AType.Kind == tyChar;
}

bool IsArray(const TType& AType)
{
    return AType.Kind == tyArray || AType.Kind == tyDynArray || AType.Kind == tyOpenArray;
}

bool IsReference(const TType& AType)
{
    return AType.Kind == tyPointer || AType.Kind == tyObject || AType.Kind == tyDynArray;
}

// Explicit bounds go before the size. Otherwise one byte has 256 values: 0..255, or -128..127 if
// signed. A long double has room for both the lowest Int64 and the highest UInt64.
std::pair<long double, long double> RangeOf(const TType& AType)
{
    if (AType.Kind == tyBoolean)
        return {0, 1};
    if (AType.Bounds)
        return *AType.Bounds;
    const auto count = std::ldexp(1.0L, static_cast<int>(AType.Size * 8));
    return AType.Signed ? std::pair(-count / 2, count / 2 - 1) : std::pair(0.0L, count - 1);
}

std::string TypeName(const TType& AType)
{
    return !AType.Name.empty() ? AType.Name : IsArray(AType) ? "array" : "an unnamed type";
}

void ThrowIncompatible(const TType& AFirst, const TType& ASecond)
{
    throw Workbench::TrError<EEvaluationError>("Incompatible types: %s and %s", "Inkompatible Typen: %s und %s",
                                               TypeName(AFirst), TypeName(ASecond));
}

// Cuts to the type's size without a range check. The value points to AType, which must outlive it.
TValue OrdinalValue(const TType& AType, int64_t AOrdinal)
{
    return {.Type = &AType, .Bytes = BytesFrom(AOrdinal, AType.Size)};
}

TValue IntegerValue(int64_t AValue)
{
    return OrdinalValue(BuiltInType("Int64"), AValue);
}

TValue BooleanValue(bool AValue)
{
    return OrdinalValue(BuiltInType("Boolean"), AValue);
}

TValue RealValue(const TType& AType, long double AValue)
{
    // Rounds to the nearest ten-thousandth, with halves away from zero: 1.23456 is stored as
    // 12346.
    if (AType.Kind == tyCurrency)
        return OrdinalValue(AType, std::llround(AValue * CurrencyScale));
    return {.Type = &AType,
            .Bytes = AType.Size == sizeof(float)    ? BytesFrom(static_cast<float>(AValue), AType.Size)
                     : AType.Size == sizeof(double) ? BytesFrom(static_cast<double>(AValue), AType.Size)
                                                    : BytesFrom(AValue, AType.Size)};
}

// Bytes holds the whole text while the type's size is that of a pointer. BytesOf would cut the
// text to eight bytes, so readers have to test for a string without an address first.
TValue TextValue(std::string AText)
{
    return {.Type = &BuiltInType("string"), .Bytes = std::move(AText)};
}

// Element n is bit n % 8 of byte n / 8: 10 sets the value 4 in byte 1. An element beyond the
// type's bytes throws, where writing it would run past the end. Null for AType means the widest
// set.
TValue SetValue(const TSetBits& ABits, const TType* AType)
{
    TValue value{AType ? AType : &AnySetType};
    value.Bytes.resize(value.Type->Size);
    for (size_t bit = 0; bit < ABits.size(); ++bit) {
        if (ABits[bit] && bit / 8 >= value.Bytes.size())
            throw Workbench::TrError<EEvaluationError>("The element is outside the range of %s",
                                                       "Das Element liegt außerhalb des Bereichs von %s",
                                                       TypeName(*value.Type));
        if (ABits[bit])
            value.Bytes[bit / 8] |= static_cast<char>(1 << bit % 8);
    }
    return value;
}

// Reads nothing, so a bad address is noticed on first use.
TValue VariableAt(const TType& AType, uint64_t AAddress)
{
    return {.Type = &AType, .Address = AAddress, .Assignable = true};
}

std::string TValueReader::Read(uint64_t AAddress, size_t ASize) const
{
    if (auto bytes = FMemory.Read(AAddress, ASize))
        return std::move(*bytes);
    throw Workbench::TrError<EEvaluationError>(
        "Inaccessible value at address $%s", "Kein Zugriff auf den Wert an Adresse $%s", fmt::format("{:X}", AAddress));
}

void TValueReader::Write(uint64_t AAddress, std::string_view ABytes) const
{
    if (!FMemory.Write(AAddress, ABytes))
        throw Workbench::TrError<EEvaluationError>("The memory at address $%s cannot be written",
                                                   "Der Speicher an Adresse $%s kann nicht beschrieben werden",
                                                   fmt::format("{:X}", AAddress));
}

uint64_t TValueReader::PointerAt(uint64_t AAddress) const
{
    return FromBytes<uint64_t>(Read(AAddress, sizeof(uint64_t)));
}

std::string TValueReader::BytesOf(const TValue& AValue) const
{
    return AValue.Address ? Read(*AValue.Address, AValue.Type->Size) : AValue.Bytes.substr(0, AValue.Type->Size);
}

int64_t TValueReader::Ordinal(const TValue& AValue) const
{
    const TType& type = *AValue.Type;
    if (type.Kind == tyString && !AValue.Address) {
        // A literal such as 'A' serves as a character if it is a single UTF-16 unit, here 65.
        // Characters above U+FFFF need two units and are refused.
        const auto units = Encode(AValue.Bytes, encUtf16LE);
        Require(units.size() == 2, "A single character", "Ein einzelnes Zeichen", AValue);
        return FromBytes<uint16_t>(units);
    }
    // Currency yields its scaled integer, which Number then divides.
    Require(IsOrdinal(type) || IsReference(type) || type.Kind == tyCurrency, "An ordinal value", "Ein ordinaler Wert",
            AValue);
    const auto bits = FromBytes<uint64_t>(BytesOf(AValue));
    // Shifting up and back down copies the sign bit: for a ShortInt with the byte $FF the shift is
    // 56 and the result -1. Unsigned types are not shifted and give 255. The condition on the size
    // also rules out a shift by 64, which is undefined.
    const auto unused = type.Signed && type.Size > 0 && type.Size < 8 ? 64 - 8 * type.Size : 0;
    return static_cast<int64_t>(bits << unused) >> unused;
}

bool TValueReader::Truth(const TValue& AValue) const
{
    Require(AValue.Type->Kind == tyBoolean, "A Boolean", "Ein Boolean-Wert", AValue);
    return Ordinal(AValue) != 0;
}

long double TValueReader::Number(const TValue& AValue) const
{
    const TType& type = *AValue.Type;
    Require(IsNumber(type), "A number", "Eine Zahl", AValue);
    if (type.Kind == tyCurrency)
        return Ordinal(AValue) / CurrencyScale;
    // An unsigned 64-bit integer comes out of Ordinal as a negative number if its top bit is set;
    // the cast restores 18446744073709551615 from -1.
    if (type.Kind == tyInteger)
        return type.Signed ? static_cast<long double>(Ordinal(AValue)) : static_cast<uint64_t>(Ordinal(AValue));
    const auto bytes = BytesOf(AValue);
    return type.Size == sizeof(float)    ? FromBytes<float>(bytes)
           : type.Size == sizeof(double) ? FromBytes<double>(bytes)
                                         : FromBytes<long double>(bytes);
}

// AMaxLength counts characters, not bytes, and limits what is read from the program. Text that the
// value carries itself is returned whole.
std::string TValueReader::Text(const TValue& AValue, size_t AMaxLength) const
{
    const TType& type = *AValue.Type;
    Require(IsText(type), "A string", "Ein String", AValue);
    if (type.Kind == tyChar)
        return DecodeCharacters(BytesOf(AValue), type.Size);
    if (!AValue.Address)
        return AValue.Bytes;
    const auto span = Span(AValue);
    const auto charSize = type.Target->Size;
    return DecodeCharacters(Read(span.Data, std::min<uint64_t>(span.Length, AMaxLength) * charSize), charSize);
}

std::string TValueReader::ZeroTerminated(uint64_t AAddress, size_t ACharSize, size_t AMaxLength) const
{
    std::string bytes;
    // Reads one character at a time, since the memory right after the terminator may not be
    // readable. AMaxLength ends the loop if no terminator comes.
    while (bytes.size() < AMaxLength * ACharSize) {
        const auto next = Read(AAddress + bytes.size(), ACharSize);
        if (FromBytes<uint32_t>(next) == 0)
            break;
        bytes += next;
    }
    return DecodeCharacters(bytes, ACharSize);
}

TSetBits TValueReader::SetBits(const TValue& AValue) const
{
    Require(AValue.Type->Kind == tySet, "A set", "Eine Menge", AValue);
    const auto bytes = BytesOf(AValue);
    TSetBits bits;
    // The reverse of SetValue: a first byte of 5 means the elements 0 and 2. Elements beyond the
    // type's bytes stay out of the set.
    for (size_t bit = 0; bit < std::min(bits.size(), bytes.size() * 8); ++bit)
        bits[bit] = bytes[bit / 8] >> bit % 8 & 1;
    return bits;
}

// Needs a variable, as it returns an address in the program. Low is the index of the first
// element: array[3..7] gives 3 and a length of 5, strings start at 1, dynamic and open arrays at
// 0.
TArraySpan TValueReader::Span(const TValue& AValue) const
{
    const TType& type = *AValue.Type;
    Require(AValue.Address && (IsArray(type) || (IsText(type) && type.Target)), "An array", "Ein Array", AValue);
    const auto address = *AValue.Address;
    if (type.Kind == tyArray)
        return {address, type.Bounds->first, type.Bounds->second - type.Bounds->first + 1};
    if (type.Kind == tyOpenArray)
        return {address, 0, AValue.Length};
    if (type.Kind == tyShortString)
        return {address + 1, 1, FromBytes<uint8_t>(Read(address, 1))};

    const bool isString = type.Kind == tyString;
    const auto data = PointerAt(address);
    // Nil is an empty string or array and has no count to read. A dynamic array stores its last
    // index, so 1 is added: 4 means five elements. A string's count is taken as it is.
    const auto length = data ? static_cast<int64_t>(PointerAt(data - CountBeforeData) + !isString) : 0;
    // A variable not yet initialised may hold a random pointer; an absurd count reveals it before
    // a huge read is attempted.
    if (length < 0 || length > INT32_MAX)
        throw Workbench::TrError<EEvaluationError>("Inaccessible value: the variable is not initialized",
                                                   "Kein Zugriff auf den Wert: Die Variable ist nicht initialisiert");
    return {data, isString, length};
}

TValue TValueReader::Element(const TValue& AValue, int64_t AIndex) const
{
    const auto span = Span(AValue);
    // With a length of 0 no index passes.
    if (AIndex < span.Low || AIndex >= span.Low + span.Length)
        throw Workbench::TrError<EEvaluationError>("Index %d is out of range (%d..%d)",
                                                   "Index %d liegt außerhalb des Bereichs (%d..%d)", AIndex, span.Low,
                                                   span.Low + span.Length - 1);
    const TType& type = *AValue.Type;
    // In an array[3..7] of Integer, index 5 lies (5 - 3) * 4 = 8 bytes after the start. The stride
    // counts where it exceeds the element's size.
    auto element = VariableAt(*type.Target, span.Data + (AIndex - span.Low) * std::max(type.Stride, type.Target->Size));
    // Other variables may share a string's characters.
    element.Assignable = AValue.Assignable && type.Kind != tyString;
    return element;
}

// The actual class comes first, then its ancestors. An instance begins with the address of its
// VMT. The parent's slot there holds the address of another pointer, which in turn leads to the
// parent's VMT, hence the two reads; a slot of 0 marks the root class.
TStringArray TValueReader::ClassNames(uint64_t AInstance) const
{
    TStringArray names;
    for (auto vmt = PointerAt(AInstance); names.size() < MaxClassDepth;) {
        names.push_back(Text(VariableAt(BuiltInType("ShortString"), PointerAt(vmt + VmtClassName))));
        const auto parent = PointerAt(vmt + VmtParentRef);
        if (parent == 0)
            break;
        vmt = PointerAt(parent);
    }
    return names;
}

std::string TValueReader::ExceptionMessage(uint64_t AInstance) const
{
    // The message is at a fixed place in Exception and its descendants; in other classes those
    // bytes mean something else, so they give an empty text.
    if (!IndexOfText(ClassNames(AInstance), "Exception"))
        return {};
    return Text(VariableAt(BuiltInType("string"), AInstance + ExceptionMessageField));
}

} // namespace Kelm::Debug
