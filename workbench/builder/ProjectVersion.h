// The version information that a project's options describe. Main thread only.
#pragma once

#include "workbench/compiler/VersionInfo.h"

namespace Kelm::Workbench {

class TProject;
struct TEvaluatedProject;

/// Nothing when the project includes none. Throws for a number that a version cannot hold.
std::optional<TVersionInfo> VersionOf(const TEvaluatedProject& AProject);
/// Counts the build number of the active configuration and platform up, if the project asks for that.
void IncrementBuildNumber(TProject& AProject);

} // namespace Kelm::Workbench
