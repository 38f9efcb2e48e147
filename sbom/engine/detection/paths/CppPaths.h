// The search paths and the output folder of a C++Builder project. TPathResolver hands a ".cbproj" over to these.
#pragma once

#include "sbom/engine/detection/paths/PathList.h"

namespace Kelm::Sbom {

/// Adds the project's include and library folders, then the IDE's.
void AddCppSearchPaths(TPathList& APaths, const std::string& AProjectFile, const std::string& APlatform,
                       const std::string& AConfig);

std::string GetCppOutputPath(const std::string& AProjectFile, const std::string& APlatform, const std::string& AConfig);

} // namespace Kelm::Sbom
