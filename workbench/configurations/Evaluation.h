// What a project comes to for its active configuration and platform. Main thread only.
#pragma once

#include "workbench/configurations/Properties.h"

namespace Kelm::Workbench {

class TProject;

enum class TTargetKind { tkProgram, tkLibrary, tkPackage };

struct TProjectTarget
{
    TTargetKind Kind = TTargetKind::tkProgram;
    std::string Platform;
    std::string File;
    /// With its point; empty for a Linux program.
    std::string Extension;
    std::string MapFile;
    /// What else the compiler may name the file: a directive of the source that a condition skips would give it
    /// another extension. A build may write any of them.
    std::vector<std::string> OtherFiles;
};

struct TEvaluatedProject
{
    /// The user's macros, the IDE's paths, then the project as it is in memory.
    TProperties Properties;
    TProjectTarget Target;
};

TEvaluatedProject Evaluate(const TProject& AProject);
/// The project's own folder, the folders of its units, and its search and include paths.
TStringArray SourceFoldersOf(const TProject& AProject, const TProperties& AProperties);

} // namespace Kelm::Workbench
