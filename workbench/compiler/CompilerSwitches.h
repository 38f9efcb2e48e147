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
/// The files that the compiler and its linker may write by a name that the project's additional switches give, with
/// full paths: -Fe's file of messages, -FW's feedback file, and what a switch passed on to the linker (-k) names, such
/// as its -o, -Map or --dependency-file, also among the switches of a file that "@file" names. Every name that such a
/// switch may hold counts, with its quotes and without: the whole of it, what follows a "=", and an absolute path
/// within it; a relative one lies in the folder where the compiler runs. The output and unit folders that such
/// switches name are overridden by the build's own.
TStringArray FilesNamedBySwitches(const TBuildRequest& ARequest);

} // namespace Kelm::Workbench
