// The command line of Free Pascal for a build. Any thread.
#pragma once

#include "workbench/compiler/BuildRequest.h"

namespace Kelm::Workbench {

class TToolchain;

/// Free Pascal without its configuration file, in the Delphi mode, for the target: what every build begins with.
TStringArray TargetSwitches(TCompilerTarget ATarget);
/// The switches that decide what a compiled unit is like.
TStringArray CodeSwitches(const TBuildRequest& ARequest, const TToolchain& AToolchain);
/// What the compiler is to report.
TStringArray MessageSwitches(const TCodeOptions& ACode = {});
/// Compiles one unit of a package, without linking anything.
TStringArray UnitSwitches(const TBuildRequest& ARequest, const std::string& AUnitSource);
/// The rest, ending with the main source: what is reported, linked and written.
TStringArray OutputSwitches(const TBuildRequest& ARequest, const TToolchain& AToolchain);

} // namespace Kelm::Workbench
