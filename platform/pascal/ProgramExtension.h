// The extension that Free Pascal gives a program or library: that of the last `{$EXTENSION 'ext'}` that it reads in
// the source or in a file that the source includes, however the build names the output, with the conditionals
// weighed as the symbols that it defines for the target tell (Conditions.h). The workbench names its builds by it, and
// the SBOM engine the program that a build wrote. Any thread.
#pragma once

#include "platform/pascal/Conditions.h"
#include "platform/runtime/Text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Pascal {

/// The argument of `{$NAME argument}` or `(*$NAME argument*)`, without its quotes; nothing for another directive or
/// one without an argument.
std::optional<std::string> DirectiveArgument(std::string_view ADirective, std::string_view AName);

/// An extension without its point, and whether the conditions around it may skip it.
struct TOutputExtension
{
    std::string Text;
    bool Conditional = false;
};

/// The extensions that a source and the files that it includes give the output, in the order in which the compiler
/// reads them; those that the conditions skip for certain are left out. An include file is found beside the file that
/// includes it, then in the folders; a name without extension also as .inc, .pp and .pas. Without the symbols of the
/// compiler every conditional one is marked.
std::vector<TOutputExtension> OutputExtensionsOf(const std::string& AFile, std::string_view AText,
                                                 const TStringArray& AFolders,
                                                 std::optional<std::vector<std::string>> ADefined);

/// The folders in which the compiler finds the files that a program includes, after the including file's own: the
/// project's, those of the units that the project names, its unit search path, then its include path; each once.
TStringArray IncludeFoldersOf(const std::string& AProjectFolder, const TStringArray& AUnitFiles,
                              const TStringArray& AUnitSearchPath, const TStringArray& AIncludePath);

/// The symbols once the switches of a command line have defined theirs (`-dNAME`, also a macro's `-dNAME:=value`)
/// and taken others back (`-uNAME`), in their order, as Free Pascal takes them.
void ApplySymbolSwitches(std::vector<std::string>& ASymbols, const TStringArray& ASwitches);

/// Free Pascal without its configuration file, in the Delphi mode, for the platform ("Linux64", "Win64"); nothing for
/// a platform that it does not build for here.
std::optional<TStringArray> FreePascalTargetSwitches(std::string_view APlatform);

/// The symbols that the compiler defines with these switches before it reads a source (`UNIX`, `CPUX64`, `FPC`...),
/// as it reports them; asked once per compiler and switches in a process. Nothing where it reports none.
std::optional<std::vector<std::string>> PredefinedSymbols(const std::string& ACompiler, const TStringArray& ASwitches);

} // namespace Kelm::Pascal
