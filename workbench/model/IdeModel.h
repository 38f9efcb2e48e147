// The part of the workbench that needs no window: what is open, the messages, and the services over them. While it
// lives it is the process's IDE. Main thread only.
#pragma once

#include "workbench/builder/Builder.h"
#include "workbench/configurations/ProjectStorage.h"
#include "workbench/core/ServiceRegistry.h"
#include "workbench/messages/MessageList.h"
#include "workbench/modules/ModuleServices.h"
#include "workbench/projects/ProjectTrust.h"
#include "workbench/projects/Workspace.h"

namespace Kelm::Workbench {

class TIdeModel
{
public:
    explicit TIdeModel(TPrompter& APrompter);
    ~TIdeModel();

    const TRef<TServiceRegistry> Services = MakeRef<TServiceRegistry>();
    TMessageList Messages;
    TModuleList Modules;
    TWorkspace Workspace{Modules};
    TBuilder Builder{Workspace, Messages};

private:
    TModuleServices FModuleServices{Workspace, Messages};
    TProjectStorage FProjectStorage;
    TProjectTrust FTrust;
    THook FProblems;
};

} // namespace Kelm::Workbench
