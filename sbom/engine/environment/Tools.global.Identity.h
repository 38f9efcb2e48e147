// How an SBOM names the engine, the IDE and the kind of project. Uses the cached root of Tools.global.IdePaths.h.
#pragma once

#include "platform/runtime/Json.h"

namespace Kelm::Sbom {

enum TProjectKind { pkDelphi, pkCpp };

bool IsCppProject(std::string_view AProjectFile);
std::string ProductNameOf(TProjectKind AKind);

inline constexpr std::string_view SupportedPlatforms[] = {"Win32", "Win64", "Win64x", "Linux64"};
// The platform in the IDE's own spelling, whatever its letter case.
std::optional<std::string> FindSupportedPlatform(std::string_view APlatform);
bool IsSupportedPlatform(std::string_view APlatform);

// The four-part version of the module that this code is linked into; empty when it has none.
std::string GetEngineFileVersion();
// "Delphi", with the version when the installation is known.
std::string IdeToolName();

struct TToolIdentity
{
    std::string Name;
    std::string Version; ///< May be empty.
    std::string Publisher;
};

// The IDE that registered its program beside the installation's root, else the one that the root's name tells.
TToolIdentity IdeIdentity();
// The compiler that stamped its name into the binary, if it is one that does.
std::optional<TToolIdentity> CompilerOf(const std::string& ABinary);
// The compiler and its version, else the IDE's name.
std::string FrameworkName(const std::optional<TToolIdentity>& ACompiler);

// Append an entry to the array metadata.tools.components.
void AddGeneratorTool(TJson& ATools);
void AddIdeTool(TJson& ATools);
void AddTool(TJson& ATools, const TToolIdentity& ATool);
// The compiler that stamped the program. Where no IDE installation is found, as on a build agent, the IDE's entry only
// named a product that did not build it, and goes.
void AddCompilerTool(TJson& ATools, const TToolIdentity& ACompiler);

} // namespace Kelm::Sbom
