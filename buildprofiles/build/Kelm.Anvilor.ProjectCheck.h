// Remarks on a project's build settings against the project as the IDE has it now: cells that cannot be built, and a
// switch that has no effect. They are notes for the user, not errors. Main thread only.
#pragma once

#include "buildprofiles/model/Kelm.Anvilor.Model.h"
#include "buildprofiles/store/Kelm.Anvilor.SettingsStore.h"

#include "platform/ide/Project.h"

namespace Kelm::Anvilor {

std::vector<Loc::TBilingual> CheckProject(IOTAProject& AProject, const TProjectSettings& ASettings);

/// Loads the settings and answers the notes to show beside them: the problems of the stored section, then the remarks
/// on the settings against the project or group.
std::vector<Loc::TBilingual> LoadWithNotes(const TSettingsStore& AStore, IOTAProject& AProject,
                                           TProjectSettings& ASettings);
std::vector<Loc::TBilingual> LoadWithNotes(const TSettingsStore& AStore, IOTAProjectGroup& AGroup,
                                           TGroupSettings& ASettings);

} // namespace Kelm::Anvilor
