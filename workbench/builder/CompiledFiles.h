// Which open modules a build reads from the disk, so that it saves those and leaves every other buffer as it is.
// Main thread only.
#pragma once

#include "workbench/modules/IdeModule.h"

#include <set>

namespace Kelm::Workbench {

class TProject;
struct TBuildRequest;

class TCompiledFiles
{
public:
    TCompiledFiles(const TProject& AProject, const TBuildRequest& ARequest);

    /// The project itself, the units that it lists, and any source, include file, form or resource script in a folder
    /// that the compiler searches or below the project's folder: it may reach those through a uses clause or a
    /// directive.
    bool Holds(const TIdeModule& AModule) const;

    /// The project's units and the compiler's inputs in the folders that it searches, full paths.
    TStringArray Sources() const;

private:
    bool IsInSearchedFolder(const std::string& AFile) const;

    const TProject& FProject;
    TModuleRefs FUnits;
    std::string FMainSource;
    std::string FProjectFolder;
    TStringArray FFolderPaths;
    std::set<std::string> FFolders;
};

} // namespace Kelm::Workbench
