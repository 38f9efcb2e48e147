// The installed Free Pascal, and what the workbench makes from it once and keeps in the local application data: the
// Win64 runtime units, a linker that writes readable maps, and folders in which add-ons find the compiler's own units.
// Any thread, any number of processes.
#pragma once

#include "workbench/compiler/BuildRequest.h"

#include <optional>
#include <string>
#include <vector>

namespace Kelm::Workbench {

/// A Win64 unit without code that links the resource file of the same name. It is among the runtime units.
inline constexpr char VersionUnitName[] = "KelmVersionInfo";

class TToolchain
{
public:
    /// Throws `EBuildError` when Free Pascal is not installed.
    static const TToolchain& Installed();

    const std::string& Compiler() const { return FCompiler; }
    /// Empty when the compiler's sources are not installed.
    const std::string& SourceFolder() const { return FSourceFolder; }

    /// The symbols that the compiler defines for the target before it reads a source (`UNIX`, `CPUX64`, `FPC`...),
    /// as it reports them; nothing where it reports none.
    std::optional<std::vector<std::string>> PredefinedSymbols(TCompilerTarget ATarget) const;

    /// Where the compiled runtime units are, as the compiler takes it.
    std::string UnitPath(TCompilerTarget ATarget) const;
    /// Those of the compiler's units that each project compiles for itself when it uses them.
    TStringArray UncompiledUnitFolders(TCompilerTarget ATarget) const;
    void PrepareUnits(TCompilerTarget ATarget, const TBuildListener& AListener) const;

    /// Returns the folder from which the compiler is to take its linker.
    std::string PrepareMapLinker() const;

    /// Where the sources of the compiler's units and their include files lie, the likeliest first.
    TStringArray SourceFolders(TCompilerTarget ATarget) const;
    /// The compiled unit of that name among the compiler's own; empty when there is none.
    std::string FindCompiledUnit(std::string_view AUnitName, TCompilerTarget ATarget) const;

    /// Holds "<unit>.pas" for the compiler's units. Its parent's name tells their maker and version.
    std::string BrowsingFolder(TCompilerTarget ATarget) const;
    void PrepareBrowsingFolder(TCompilerTarget ATarget) const;

private:
    TToolchain();

    std::string CacheFolder() const;
    TStringArray RuntimeSourceFolders(TCompilerTarget ATarget) const;
    TStringArray LinuxPackageSourceFolders() const;
    TStringArray BelowSources(std::string_view AParent, std::initializer_list<std::string_view> AFolders) const;
    void CompileWin64Units(const std::string& AFolder, const TBuildListener& AListener) const;

    std::string FCompiler;
    std::string FVersion;
    std::string FLinuxUnits;
    std::string FSourceFolder;
};

} // namespace Kelm::Workbench
