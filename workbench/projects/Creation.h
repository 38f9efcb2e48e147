// Making a new project or module as a creator (Creators.h) says, the way File > New does. New files are written at
// once, without a byte-order mark, and the module is left modified for its owner. Main thread only.
#pragma once

#include "platform/ide/Creators.h"
#include "workbench/projects/Workspace.h"

namespace Kelm::Workbench {

/// Empty for a creator of a kind that the workbench cannot make. Throws when a file cannot be written.
TRef<IOTAModule> CreateFromCreator(TWorkspace& AWorkspace, IOTACreator& ACreator);

/// The workbench's own source of a new project of the kind ("Application", "Console", "Library", "Package").
std::string DefaultProjectSource(std::string_view AKind, const std::string& AName);
/// A resource file that holds no resource, which `{$R *.res}` can link until the project has an icon.
std::string EmptyResourceFile();

} // namespace Kelm::Workbench
