// Project options written for one change of a plug-in's settings, so that a change that fails can be taken back
// whole. Main thread only, as the project options are.
#pragma once

#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kelm {

class TProjectOptionWrites
{
public:
    /// A project without options takes no writes.
    explicit TProjectOptionWrites(const IOTAProject* AProject);

    void Set(const std::string& AName, const std::string& AValue);
    /// Gives each option the value it had; one that had none inherits again.
    void Undo();

private:
    TRef<IOTAProjectOptions> FOptions;
    TRef<IOTABuildConfiguration> FBase;
    std::vector<std::pair<std::string, std::optional<std::string>>> FPrevious;
};

} // namespace Kelm
