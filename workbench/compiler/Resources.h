// The resources of a build: compiled scripts and the version information. Any thread.
#pragma once

#include "workbench/compiler/BuildRequest.h"

namespace Kelm::Workbench {

/// Writes the files and returns the compiler switches that link them.
TStringArray PrepareResources(const TBuildRequest& ARequest, const TBuildListener& AListener);
/// The files that carry version information in a unit folder.
TStringArray GeneratedVersionFiles(const std::string& AUnitFolder);

} // namespace Kelm::Workbench
