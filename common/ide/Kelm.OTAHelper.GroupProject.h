// Finds a project of the open group by what an agent or a user calls it: its name, its file name, its path relative
// to the group or its full path. Main thread only.
#pragma once

#include "platform/ide/Module.h"
#include "platform/ide/Project.h"

namespace Kelm {

/// Empty, with the reason in AError, when no project or more than one fits. AGroup may be empty.
TRef<IOTAProject> FindGroupProject(const IOTAProjectGroup* AGroup, const std::string& AProject, std::string& AError);
/// The same in the main project group. A project opened without a group stands for a group of its own, as it does for
/// the MCP tools.
TRef<IOTAProject> FindGroupProject(const IOTAModuleServices& AModules, const std::string& AProject,
                                   std::string& AError);

} // namespace Kelm
