// The dockable build-profile window: the profiles of the active project and of the open group, their runs, and the
// steps of the one run that the plug-in keeps. The frame owns that run; the service starts, watches and cancels runs
// only through the functions below, so that a run started by a tool shows in the window. A closed window counts as
// gone, though the IDE keeps it to show it again: its run ends after the step that builds, and it opens without one.
// Main thread only.
#pragma once

#include "buildprofiles/build/Kelm.Anvilor.Runner.h"
#include "platform/runtime/ScopeGuard.h"

#include <memory>

namespace Kelm::Anvilor {

/// Registers the window class with the IDE until the registration ends.
TScopedRegistration RegisterDockWindow();

namespace DockWindow {

/// Asks the IDE to create or show the window; true when it is open afterwards.
bool EnsureShown();
void Show();
/// The window is open (not closed by the user).
bool WindowOpen();
/// Reloads both lists when the window exists.
void ReloadSettings();
/// The run of the window, if the latest run was started in it. ARunId is the number of runs started so far.
TBuildRun* CurrentRun(int& ARunId);
/// True with the id while the current run is running.
bool RunActive(int& ARunId);
/// Takes the plan over. The new run's id, or 0 with the reasons in AErrors.
/// AErrors says why a run did not start, as the window shows it and as agents read it.
int StartRun(std::unique_ptr<TBuildPlan> APlan, bool AStopOnError, TRef<IInterface> ATriggerHold,
             std::vector<Loc::TBilingual>& AErrors);
/// False when no run is running.
bool CancelRun();

} // namespace DockWindow

} // namespace Kelm::Anvilor
