// Triggering a menu entry later, on the main thread, as a person's pick: the jobs that check the entry again when
// they run, and the refusals that hold on every path and also when a person has switched the command classes on: to
// build, run or install the package that carries this server, and to clean a project whose clean would delete a
// settings file that only a person changes. Main thread only, except that the jobs may be posted from any thread.
#pragma once

#include "mcp/tools/ide/Kelm.MCP.Ide.Menu.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.Post.h"

namespace Kelm::Mcp {

/// Empty, or why the entry's command would reach the host package or delete a guarded settings file. AHolder is the
/// control of a context menu, null for the main menu. Never throws.
std::string MenuCommandRefusal(TMenuItem& AEntry, TControl* AHolder);

/// Finds the main menu's entry again when the job runs and clicks it, unless a modal dialog runs, the mouse is
/// captured, or the entry has turned hidden, disabled or towards the host package meanwhile.
TRef<IPostedJob> PostMenuInvocation(TMenuSelector ASelector);
/// Opens the control's context menu again when the job runs, checks the entry as the call did (AChecked is the class
/// that the call allowed), closes the menu and then runs the entry, as after a person picked it.
TRef<IPostedJob> PostContextMenuInvocation(TWindowHandle AWindow, std::string AControl, TMenuSelector ASelector,
                                           TIdeControlClass AChecked);

} // namespace Kelm::Mcp
