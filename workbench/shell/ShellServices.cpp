/*
 * Gives add-ons access to the shell through one service object, which the constructor registers
 * with the workbench. Most calls are passed straight on: notifiers to the module list, the menu
 * and the actions to TCommands, the parent handle to the main window.
 */
#include "workbench/shell/ShellServices.h"

#include "workbench/app/Workbench.h"
#include "workbench/shell/WorkbenchForm.h"

namespace Kelm::Workbench {

TShellServices::TShellServices(TWorkbench& AWorkbench)
    : FWorkbench(AWorkbench), FWindows(AWorkbench.Docks(), AWorkbench.Desktop())
{
    AWorkbench.Services().Add(this);
}

int TShellServices::AddNotifier(TRef<IOTAIDENotifier> ANotifier)
{
    // The returned index is the one that RemoveNotifier takes.
    return FWorkbench.Modules().Notifiers().Add(std::move(ANotifier));
}

void TShellServices::RemoveNotifier(int AIndex)
{
    FWorkbench.Modules().Notifiers().Remove(AIndex);
}

TWindowHandle TShellServices::GetParentHandle() const
{
    return FWorkbench.Window().Handle();
}

std::string TShellServices::GetIDEPreferredUILanguages() const
{
    // The list is in order of preference: the German interface falls back on English.
    return Tr("en-US", "de-DE,en-US");
}

TMainMenu* TShellServices::GetMainMenu() const
{
    return &FWorkbench.Commands().MainMenu();
}

TActionList* TShellServices::GetActionList() const
{
    return &FWorkbench.Commands().Actions();
}

} // namespace Kelm::Workbench
