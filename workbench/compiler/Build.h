// Makes, builds or cleans one program or library with Free Pascal in its Delphi mode. Any thread.
#pragma once

#include "workbench/compiler/BuildRequest.h"

namespace Kelm::Workbench {

/// Never throws. A failure has been reported as an error, unless the build was cancelled.
bool RunBuild(const TBuildRequest& ARequest, const TBuildListener& AListener);

} // namespace Kelm::Workbench
