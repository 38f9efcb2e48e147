// The parts of the server's status that come from the IDE and from other plug-ins. Each reports a failure inside
// itself, so that one faulty service never hides the rest. For the worker thread of a call.
#pragma once

#include "platform/runtime/Json.h"

namespace Kelm::Mcp {

/// Adds "activeProject", "projectGroup" and, after a failure, "projectInfoError".
void AddProjectInfo(TJson& AStatus);

TJson BuildIdeInfo();
TJson BuildPluginsInfo();
TJson BuildInksealInfo();
TJson BuildAnvilorInfo();

} // namespace Kelm::Mcp
