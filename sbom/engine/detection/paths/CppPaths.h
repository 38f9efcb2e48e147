// The search paths and the output folder of a C++Builder project. TPathResolver hands a ".cbproj" over to these.
#pragma once

#include "sbom/engine/detection/paths/PathList.h"
#include "sbom/engine/detection/paths/ProjectContext.h"

namespace Kelm::Sbom {

/// Adds the project's include and library folders, then the IDE's.
void AddCppSearchPaths(TPathList& APaths, const TProjectContext& AProject);

std::string GetCppOutputPath(const TProjectContext& AProject);

} // namespace Kelm::Sbom
