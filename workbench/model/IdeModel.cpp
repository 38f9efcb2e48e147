/*
 * Passes the workspace's problems to the message list and, once the services are registered,
 * publishes them for the process.
 */
#include "workbench/model/IdeModel.h"

namespace Kelm::Workbench {

TIdeModel::TIdeModel(TPrompter& APrompter)
    : Modules(APrompter), FTrust(APrompter),
      FProblems(Workspace.OnProblem.Connect([this](const std::string& AText) { Messages.AddProblem(AText); }))
{
    Services->Add(&Messages);
    Services->Add(&FModuleServices);
    Services->Add(&FProjectStorage);
    Services->Add(&Builder);
    Services->Add(&FTrust);
    SetBorlandIDEServices(Services);
}

TIdeModel::~TIdeModel()
{
    // Modules close while the services are still published; the global pointer goes before the
    // registry is emptied.
    Modules.Close(Modules.All(), true);
    SetBorlandIDEServices(nullptr);
    Services->Clear();
}

} // namespace Kelm::Workbench
