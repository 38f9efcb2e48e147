// How to start a project's program, for its active configuration and platform. Main thread only.
#pragma once

#include "platform/runtime/Text.h"

namespace Kelm::Workbench {

class TProject;

/// Macros are expanded and paths are full.
struct TRunSettings
{
    std::string Platform;
    /// What a build makes.
    std::string Target;
    /// The host application, else the target; empty for a library without a host.
    std::string Program;
    TStringArray Arguments;
    std::string WorkingFolder;
    /// "NAME=value".
    TStringArray Environment;
    bool IncludeSystemVariables = true;
    TStringArray SourceFolders;
};

TRunSettings ReadRunSettings(const TProject& AProject);

} // namespace Kelm::Workbench
