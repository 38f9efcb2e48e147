// Makes the workbench known the way add-ons and console tools look for an IDE: by the variable BDS and those of the
// installation's other folders, by its root folder in the registry, by the library paths in EnvOptions.proj, and by
// the SDK of this machine among the platform SDKs.
// Create it before add-ons start threads.
#pragma once

#include "platform/os/Environment.h"

#include <memory>
#include <vector>

namespace Kelm::Workbench {

class TIdeInstallation
{
public:
    /// Sets BDS and the variables of the installation's folders for its own lifetime, each unless that is set
    /// already. What the user has entered in the settings stays.
    /// AProgram is registered as the IDE's program, whose version facts name it in SBOMs; by default it is ours.
    explicit TIdeInstallation(std::string AProgram = {});

    /// Why the settings could not be written; empty when they were.
    const std::string& Problem() const { return FProblem; }

private:
    std::string FRoot;
    TScopedEnvironmentVariable FRootVariable;
    std::vector<std::unique_ptr<TScopedEnvironmentVariable>> FFolderVariables;
    std::string FProblem;
};

} // namespace Kelm::Workbench
