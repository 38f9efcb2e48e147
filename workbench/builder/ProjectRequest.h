// What a project's options ask of the compiler. Main thread only.
#pragma once

#include "workbench/compiler/BuildRequest.h"

namespace Kelm::Workbench {

class TProject;
struct TEvaluatedProject;

/// Throws, with the reason in words for the user, for a project or platform that cannot be built here.
TBuildRequest RequestFor(const TProject& AProject, const TEvaluatedProject& AEvaluated, TBuildAction AAction);

} // namespace Kelm::Workbench
