// Runs the steps of an action one after another on a worker thread, collects their output lines for the progress
// window, logs every line and every step's end, and reports the outcome. The main thread starts and polls it; the
// first step that fails or is cancelled ends the run.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/TrimmedLines.h"
#include "smartsetup/engine/Kelm.SmartSetup.ActionSteps.h"

namespace Kelm::SmartSetup {

enum class TSmartSetupRunOutcome { roSucceeded, roFailed, roCancelled };

/// The most output lines that wait for the progress window; older ones are dropped.
inline constexpr size_t MaxPendingLines = 500;
/// A line of output longer than this, in UTF-16 units, shows only its start, followed by "...": a window that lays out
/// lines of a megabyte stops for minutes, and nobody reads them there.
inline constexpr size_t LongestShownOutputLine = 10'000;

struct ISmartSetupActions : virtual IInterface
{
    static constexpr TGuid Iid{"{9F41B6D2-08C7-4E53-A1B8-73D5E0F94C26}"};

    /// False, with a warning in the log, when the action lacks its target, has no steps, or a run is busy.
    virtual bool Start(TSmartSetupAction AAction, std::string_view AFolder, const std::vector<std::string>& AIds,
                       bool ASbomAfterBuild) = 0;
    virtual void Cancel() = 0;
    virtual bool IsRunning() const = 0;
    /// True once after each run has finished; joins its worker.
    virtual bool TakeFinished() = 0;
    virtual std::string CurrentStep() const = 0;
    /// The last run came to its last step, the one that writes the SBOMs of an action that does.
    virtual bool LastStepStarted() const = 0;
    virtual TSmartSetupRunOutcome Outcome() const = 0;
    /// The lines for the window since the last call: the run's own, lines of output with their places, and marks that
    /// name the lines of output that came faster than the window took them.
    virtual std::vector<TKeptLine> TakePending() = 0;
};

TRef<ISmartSetupActions> NewSmartSetupActions();

/// Why an action cannot start while another runs; logged by the engine and the plug-in, and answered to the window.
Loc::TBilingual RunBusyText(std::string_view ACurrentStep);
/// "tms update failed (exit code 7).": the end of a run of tms that did not succeed, for steps and fetches alike.
Loc::TBilingual StepFailedText(std::string_view ACaption, int AExitCode);
/// Asks for a restart after a run changed packages: logged at the run's end, and shown by the progress window, the
/// products window and the welcome tile.
Loc::TBilingual RestartIdeText();

} // namespace Kelm::SmartSetup
