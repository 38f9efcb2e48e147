// The two lists in the tool bar that choose the active project's configuration and platform. Main thread only.
#pragma once

#include "platform/ui/core/Events.h"

namespace Kelm {
class TComboBox;
}

namespace Kelm::Workbench {

class TWorkbench;
class TWorkspace;

class TSelectionBar
{
public:
    explicit TSelectionBar(TWorkbench& AWorkbench);
    ~TSelectionBar();

private:
    void FollowActiveProject();
    void Refresh();
    void ChooseConfiguration();
    void ChoosePlatform();

    TWorkspace& FWorkspace;
    TComboBox& FConfigurations;
    TComboBox& FPlatforms;
    THook FWorkspaceChanged;
    THook FModuleChanged;
    THook FSelectionChanged;
};

} // namespace Kelm::Workbench
