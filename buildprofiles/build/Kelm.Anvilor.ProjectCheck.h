// Remarks on a project's build settings against the project as the IDE has it now: cells that cannot be built, and a
// switch that has no effect. They are notes for the user, not errors. Main thread only.
#pragma once

#include "buildprofiles/model/Kelm.Anvilor.Model.h"

#include "platform/ide/Project.h"

namespace Kelm::Anvilor {

TStringList CheckProject(IOTAProject& AProject, const TProjectSettings& ASettings);

} // namespace Kelm::Anvilor
