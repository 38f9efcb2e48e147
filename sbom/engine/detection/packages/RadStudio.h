// The libraries that come with the IDE and end up in every program: how their folders group into packages, who made
// them, and which update is installed. Without an installation nothing here claims a folder.
#pragma once

#include "sbom/engine/detection/packages/Packages.h"

namespace Kelm::Sbom {

/// The root of the package that a folder of the installation belongs to; nothing for a folder outside it.
std::optional<std::string> RADStudioPackageRoot(const std::string& AFolder);
/// The same for a C++Builder library or start-up object below "lib", which is known by its file name. The root need
/// not exist.
std::optional<std::string> CppLibraryRoot(const std::string& AFile);

bool TryClassifyCppRuntime(TPackage& APackage);
bool TryClassifyDelphiSubsystem(TPackage& APackage);

/// Warns when an SBOM that was put into the installation describes another update than the installed one.
void CheckAnchorVersion(const TPackage& APackage, const std::string& ASBOMFile);

} // namespace Kelm::Sbom
