// The one window that shows a running action: its step, its output as it comes, Cancel, and at the end the outcome.
// It is not modal, so it stays usable above the products window and outlives it. The plug-in drives it through the
// routines below from its timer. Main thread only.
#pragma once

#include "platform/ui/core/WindowRegistry.h"
#include "smartsetup/engine/Kelm.SmartSetup.Actions.h"

namespace Kelm::SmartSetup {

/// An empty step does nothing. The first call makes the window, above AOwnerWnd.
void ShowSmartSetupProgress(const std::string& AStep, TWindowHandle AOwnerWnd, bool AChangesPackages);
void SetSmartSetupProgressStep(const std::string& AStep, bool AChangesPackages);
void FinishSmartSetupProgress(TSmartSetupRunOutcome AOutcome);
/// A line of the run's own, a line of output at its place, or a mark that names lines of output left out.
void AppendSmartSetupProgressLine(TKeptLine ALine);
/// Whether Cancel was pressed since the last call.
bool SmartSetupProgressCancelRequested();
void CloseSmartSetupProgress();

} // namespace Kelm::SmartSetup
