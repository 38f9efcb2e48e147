// The declarations in the interface of compiled units, read with ppudump, and the source files they lie in. Any
// thread; what has been read is kept until the unit changes.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

namespace Kelm::Workbench {

/// A type as a compiled unit refers to it: by its number in the unit that declares it.
struct TTypeReference
{
    std::string Unit; ///< Empty for the unit that refers to it.
    int Id = 0;
};

struct TDeclarationPlace
{
    std::string Name;
    std::string FileName; ///< Full path; empty when the source cannot be found.
    int Line = 0;
    int Column = 0; ///< From 1.
    /// Of a routine of a compiled unit, one entry for each overload: its parameters' types, and how many of them
    /// have no default.
    std::vector<TTypeReference> ParameterTypes{};
    std::size_t RequiredParameters = 0;
};

/// What ppudump tells of a compiled unit, as JSON: its "Files" and the symbols of its "Interface". APurpose says why it
/// is needed, for the text of the `EBuildError` thrown when ppudump is missing or cannot read the unit.
TJson DumpCompiledUnit(const std::string& ACompiledUnit, std::string_view APurpose);

/// The names of a compiled unit's interface, in its order. The unit's source files are looked for beside the unit,
/// in ASourceFolders, then among the compiler's own sources. Throws `EBuildError` when ppudump is missing or fails.
std::vector<TDeclarationPlace> UnitDeclarations(const std::string& ACompiledUnit, const TStringArray& ASourceFolders);

/// The compiled unit's own source file, looked for as its declarations' files are; empty when it cannot be found.
/// Throws `EBuildError` like `UnitDeclarations`.
std::string CompiledUnitSource(const std::string& ACompiledUnit, const TStringArray& ASourceFolders);

/// The name of a type that the compiled unit refers to, as its declaring unit names it; empty when that cannot be read.
std::string TypeName(const std::string& ACompiledUnit, const TTypeReference& AType);

/// Of a unit name: the compiled unit among AUnitFolders, then the compiler's own; empty when none is found.
std::string FindCompiledUnit(std::string_view AUnitName, const TStringArray& AUnitFolders);

} // namespace Kelm::Workbench
