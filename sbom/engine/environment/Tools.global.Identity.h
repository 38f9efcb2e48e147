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

// Append an entry to the array metadata.tools.components.
void AddGeneratorTool(TJson& ATools);
void AddIdeTool(TJson& ATools);

} // namespace Kelm::Sbom
