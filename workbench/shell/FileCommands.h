// The File menu. Main thread only.
#pragma once

#include "workbench/app/Feature.h"
#include "workbench/shell/FileFilters.h"

#include <string>

namespace Kelm::Workbench {

class TIdeModule;

class TFileCommands : public TFeature
{
public:
    explicit TFileCommands(TWorkbench& AWorkbench);

private:
    void AddOpening();
    void AddSaving();
    void AddClosing();
    void NewUnit();
    void OpenFiles();
    void OpenProject(bool ANewGroup);
    void Revert();
    TIdeModule* CurrentModule() const;
    std::string CurrentFolder() const;

    // The command handlers reach the workbench through this reference, so it must outlive them.
    TWorkbench& FWorkbench;
    // Filled through the workbench's services and read anew each time the Open dialog is shown.
    TFileFilters FFilters;
};

} // namespace Kelm::Workbench
