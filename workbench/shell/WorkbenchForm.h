// The main window: menu and tool bar, the dock site with the editors in its middle, and the status bar.
// Main thread only.
#pragma once

#include "platform/ui/Form.h"
#include "workbench/docking/DockSite.h"
#include "workbench/shell/Commands.h"

namespace Kelm {
class TCustomIniFile;
class TStatusBar;
} // namespace Kelm

namespace Kelm::Workbench {

class TWorkspace;

enum TStatusField { sfCursor, sfModified, sfActivity, sfFileName };

class TWorkbenchForm : public TForm
{
public:
    explicit TWorkbenchForm(TWorkspace& AWorkspace);

    TCommands& Commands() { return FCommands; }
    TDockSite& Docks() const { return FDocks; }
    void SetStatus(TStatusField AField, const std::string& AText);

    void ShowWithLayout(const TCustomIniFile& ADesktop);
    void SaveLayout(TCustomIniFile& ADesktop) const;

private:
    void UpdateCaption();

    TWorkspace& FWorkspace;
    TCommands FCommands{*this};
    TDockSite& FDocks;
    TStatusBar& FStatusBar;
    THook FWorkspaceChanged;
};

} // namespace Kelm::Workbench
