// The dialog that edits the build profiles and the version settings of a project: the profiles with New, Rename and
// Delete, the cells of the selected profile as a matrix of platforms and configurations, and the version pattern. It
// works on the settings that the caller loaded; the caller saves them after OK, so Cancel discards every change.
// Main thread only; modal.
#pragma once

#include "buildprofiles/model/Kelm.Anvilor.Model.h"

#include "platform/ide/Project.h"

namespace Kelm::Anvilor {

/// True when closed with OK.
bool EditProjectProfiles(IOTAProject& AProject, TProjectSettings& ASettings);

} // namespace Kelm::Anvilor
