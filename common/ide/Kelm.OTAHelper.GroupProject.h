// Finds a project of the open group by what an agent or a user calls it: its name, its file name, its path relative
// to the group or its full path. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ide/Module.h"
#include "platform/ide/Project.h"

namespace Kelm {

/// The reasons that FindGroupProject gives, in English as answers carry them; a family of tools whose errors they
/// become takes them into the wordings by which its Kelm tab reads them back.
namespace GroupProjectErrors {

/// The project as given, and the names of the group's projects.
inline constexpr Loc::TWording NotInGroup{"GroupProject.NotInGroup",
                                          "Project \"%s\" is not in the open project group. Projects: %s"};
/// The project as given, and the paths that fit it.
inline constexpr Loc::TWording Ambiguous{"GroupProject.Ambiguous", "Project \"%s\" is ambiguous - pass the path: %s"};
inline constexpr Loc::TWording Required{"GroupProject.Required",
                                        "project is required - a project of the open project group (name, file name, "
                                        "path relative to the group or full path)."};
inline constexpr Loc::TWording NoGroup{"GroupProject.NoGroup", "No project group is open."};

inline constexpr Loc::TWording All[] = {NotInGroup, Ambiguous, Required, NoGroup};

} // namespace GroupProjectErrors

/// Empty, with the reason in AError, when no project or more than one fits. AGroup may be empty.
TRef<IOTAProject> FindGroupProject(const IOTAProjectGroup* AGroup, const std::string& AProject, std::string& AError);
/// The same in the main project group. A project opened without a group stands for a group of its own, as it does for
/// the MCP tools.
TRef<IOTAProject> FindGroupProject(const IOTAModuleServices& AModules, const std::string& AProject,
                                   std::string& AError);

} // namespace Kelm
