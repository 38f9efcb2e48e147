// Makes, builds or cleans one program or library with Free Pascal in its Delphi mode. Any thread.
#pragma once

#include "workbench/compiler/BuildRequest.h"

namespace Kelm::Workbench {

/// Never throws. A failure has been reported as an error, unless the build was cancelled.
bool RunBuild(const TBuildRequest& ARequest, const TBuildListener& AListener);

/// Every file that the request writes, or that a clean removes; they need not exist.
TStringArray FilesOfBuild(const TBuildRequest& ARequest);

} // namespace Kelm::Workbench
