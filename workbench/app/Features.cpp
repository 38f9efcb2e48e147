// A feature may use those above it, and its commands follow theirs in the menus.
#include "workbench/app/Features.h"

#include "workbench/app/Workbench.h"
#include "workbench/branding/AboutBox.h"
#include "workbench/branding/Splash.h"
#include "workbench/builder/BuildCommands.h"
#include "workbench/builder/PlatformSdks.h"
#include "workbench/debugger/views/RunCommands.h"
#include "workbench/designer/DesignCommands.h"
#include "workbench/editor/EditCommands.h"
#include "workbench/editor/Editors.h"
#include "workbench/insight/CodeInsight.h"
#include "workbench/messages/MessageView.h"
#include "workbench/options/OptionsService.h"
#include "workbench/packages/PackageServices.h"
#include "workbench/projects/ProjectManager.h"
#include "workbench/shell/FileCommands.h"
#include "workbench/shell/ShellServices.h"
#include "workbench/theming/Theming.h"
#include "workbench/todolist/ToDoList.h"
#include "workbench/welcome/WelcomeService.h"

namespace Kelm::Workbench {

// Each Add constructs its feature at once and appends it to the workbench's list. A constructor
// that asks for a feature further down through TWorkbench::Feature gets std::bad_cast, so moving a
// line can break the start as well as the menus. TWorkbench::Start calls this before it loads the
// package, so the services that these constructors add are registered when the package's Register
// runs.
void AddFeatures(TWorkbench& AWorkbench)
{
    AWorkbench.Add<TOptionsService>();
    AWorkbench.Add<TTheming>();
    AWorkbench.Add<TSplash>();
    AWorkbench.Add<TShellServices>();
    AWorkbench.Add<TEditors>();
    AWorkbench.Add<TFileCommands>();
    AWorkbench.Add<TEditCommands>();
    AWorkbench.Add<TDesignCommands>();
    AWorkbench.Add<TProjectManager>();
    AWorkbench.Add<TPackageServices>();
    AWorkbench.Add<TCodeInsight>();
    AWorkbench.Add<TMessageView>();
    AWorkbench.Add<TToDoList>();
    AWorkbench.Add<TBuildCommands>();
    AWorkbench.Add<TPlatformSdks>();
    AWorkbench.Add<TRunCommands>();
    AWorkbench.Add<TWelcomeService>();
    // Last in the list, so it is the first to get Stopping and the first to be destroyed.
    AWorkbench.Add<TAboutBox>();
}

} // namespace Kelm::Workbench
