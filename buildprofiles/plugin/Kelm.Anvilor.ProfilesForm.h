// The dialogs that edit the build profiles and the version settings of a project or of the open group: the profiles
// with New, Rename and Delete, the version pattern, variables and texts, and for a project the cells of the selected
// profile as a matrix of platforms and configurations, for the group the project profile each project builds. They
// work on the settings that the caller loaded; the caller saves them after OK, so Cancel discards every change.
// Main thread only; modal.
#pragma once

#include "buildprofiles/model/Kelm.Anvilor.Model.h"

#include "platform/ide/Project.h"

namespace Kelm::Anvilor {

/// True when closed with OK.
bool EditProjectProfiles(IOTAProject& AProject, TProjectSettings& ASettings);
bool EditGroupProfiles(IOTAProjectGroup& AGroup, TGroupSettings& ASettings);

} // namespace Kelm::Anvilor
