// What a Pascal program's debug information says about its types, variables and routines. Plain data, which belongs
// to the `TProgramSymbols` that read it.
#pragma once

#include "platform/runtime/Text.h"

#include <map>

namespace Kelm::Debug {

enum TTypeKind {
    tyUnknown,
    tyInteger,
    tyBoolean,
    tyChar,
    tyEnum,
    tyFloat,
    tyCurrency,
    tySet,
    tyString, ///< A pointer to counted characters.
    tyShortString,
    tyPointer,
    tyObject, ///< A reference; its target is the record of the instance.
    tyRecord,
    tyArray,
    tyDynArray,
    tyOpenArray
};

struct TType;
struct TRoutine;

struct TField
{
    std::string Name;
    const TType* Type;
    uint64_t Offset;
};

struct TType
{
    TTypeKind Kind = tyUnknown;
    std::string Name;
    size_t Size = 0;
    bool Signed = false;
    /// What is pointed to, or the type of an element or character. Null for an untyped pointer.
    const TType* Target = nullptr;

    /// Of a static array.
    const TType* Index = nullptr;
    /// The bounds of a static array, an enumeration or a subrange.
    std::optional<std::pair<int64_t, int64_t>> Bounds;
    /// The distance between an array's elements.
    size_t Stride = 0;
    std::map<int64_t, std::string> Enumerators;

    const TType* Parent = nullptr;
    /// A property that reads a field is listed as a second field at the same offset.
    std::vector<TField> Fields;
    std::vector<const TRoutine*> Methods;
    /// The file of the unit whose debug information describes the record.
    std::string SourceFile;
};

enum TStorage { stNone, stAbsolute, stFramePointer, stStackPointer, stConstant };

struct TVariable
{
    std::string Name;
    const TType* Type = nullptr;
    TStorage Storage = stNone;
    /// The address, or the distance from the register.
    int64_t Offset = 0;
    /// The place holds the variable's address, as it does for a `var` parameter.
    bool Indirect = false;
    /// With `stConstant`.
    std::string Bytes;
    bool IsParameter = false;
};

// The compiler's own names.
inline constexpr char SelfName[] = "this";
/// Self of a class method, which is the class.
inline constexpr char ClassSelfName[] = "self";
inline constexpr char ResultName[] = "$result";
inline constexpr char OuterFrameName[] = "$parentfp";
/// Followed by the class's name, "_" and the variable's, names a class variable among the unit's variables.
inline constexpr char ClassVariablePrefix[] = "$_static_";
inline constexpr char OpenArrayHighPrefix[] = "$high";

inline bool IsSelf(const TVariable& AVariable)
{
    return AVariable.IsParameter && (AVariable.Name == SelfName || AVariable.Name == ClassSelfName);
}

/// One that is written in the source.
inline bool IsDeclaredParameter(const TVariable& AVariable)
{
    return AVariable.IsParameter && !IsSelf(AVariable) && !AVariable.Name.starts_with('$');
}

template <typename T>
using TByName = std::map<std::string, T, TTextLess>;

struct TUnit
{
    std::string SourceFile;
    /// Global variables, constants and the values of enumerations.
    TByName<TVariable> Variables;
    TByName<const TType*> Types;
    TByName<std::vector<const TRoutine*>> Routines;
};

struct TRoutine
{
    std::string Name;
    const TUnit* Unit = nullptr;
    /// The record of a method's class.
    const TType* Owner = nullptr;
    /// Both 0 for a routine that is only declared here.
    uint64_t Start = 0;
    uint64_t End = 0;
    /// Null for a procedure.
    const TType* Result = nullptr;
    /// Of a virtual method, in its class's table.
    std::optional<uint64_t> VirtualOffset;
    /// The parameters, hidden ones included, in the order of passing; then the locals.
    std::vector<TVariable> Variables;
};

} // namespace Kelm::Debug
