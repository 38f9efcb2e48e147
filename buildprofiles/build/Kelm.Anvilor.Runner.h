// A run executes the steps of a plan one after the other: it writes each step's version data, builds the cell through
// the IDE, counts the compiler's messages, reads the built file's version and notes a failed signature. It never
// loops: each step is a call queued to the main loop, so the IDE stays responsive between steps, and while a modal
// window is open or the mouse is captured the next step waits 250 ms and tries again. After a step that built, the
// next one waits a moment, so that the window is drawn between two builds. Main thread only.
//
// The dock window owns the run. It may close while a step builds (the build's progress window keeps the loop going):
// then `Abandon` only marks the run, the step finishes under a reference of its own, no further step starts and no
// handler is called any more, and the object goes when that step has returned.
#pragma once

#include "buildprofiles/build/Kelm.Anvilor.Messages.h"
#include "buildprofiles/build/Kelm.Anvilor.Plan.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/MainThread.h"
#include "signing/contract/Kelm.Inkseal.OutcomeWatch.h"
#include "signing/core/Kelm.Inkseal.ReasonWordings.h"

#include <functional>
#include <memory>

namespace Kelm {
class TTimer;
}

namespace Kelm::Anvilor {

enum class TStepStatus { ssPending, ssRunning, ssSucceeded, ssFailed, ssCancelled };

struct TStepResult
{
    TBuildStep Step;
    TStepStatus Status = TStepStatus::ssPending;
    TBuildCellResult Cell;
    /// `Version` was read from the built file.
    bool HasVersion = false;
    TBuildVersion Version;
    TMessageCounts Counts;
    /// Why the step failed or was not run, or a note: shown by the window, and in English to agents.
    Loc::TBilingual Message;
    /// The IDE's builder ran for the step. Not for a step that only sets the version, nor for one whose build was
    /// refused before it began: by the run, as of a closed project, or by an add-on such as the settings-file guard.
    bool BuildRan = false;

    /// The step's build ran to its end, with success or not, so that its time and its messages mean something.
    bool Built() const { return BuildRan && (Status == TStepStatus::ssSucceeded || Status == TStepStatus::ssFailed); }
};

/// Notes how the signing of one project went while it lives, by the project's name without folder and extension,
/// ignoring case; a later outcome of the same run overrides an earlier one.
class TSignOutcomeCollector
{
public:
    explicit TSignOutcomeCollector(std::string ARunName) : FWatch(std::move(ARunName)) {}

    bool Failed() const { return FWatch.Failed(); }
    /// Empty unless `Failed`; the signing plug-in's English read back in the windows' language.
    Loc::TBilingual Reason() const
    {
        return Failed() ? Inkseal::SigningReasonText(FWatch.Outcome()->Reason) : Loc::TBilingual();
    }

private:
    Inkseal::TInksealOutcomeWatch FWatch;
};

class TBuildRun : public std::enable_shared_from_this<TBuildRun>
{
public:
    using TBuildStepEvent = std::function<void(TBuildRun&, int)>;

    TBuildRun();
    ~TBuildRun();
    TBuildRun(const TBuildRun&) = delete;
    TBuildRun& operator=(const TBuildRun&) = delete;

    /// Copies the steps; builds nothing yet. Throws `EAnvilorError` while running or when the plan cannot run.
    void Start(const TBuildPlan& APlan, bool AStopOnError, TRef<IInterface> ATriggerHold);
    /// The step that executes finishes; the others are not run.
    void Cancel();
    /// The owner lets go: no further step, no handler. A step that executes keeps the object alive until it ends.
    void Abandon();

    bool Running() const { return FRunning; }
    bool InStep() const { return FInStep; }
    const std::string& Title() const { return FTitle; }
    bool StopOnError() const { return FStopOnError; }
    const std::vector<TStepResult>& Results() const { return FResults; }
    int StepCount() const { return static_cast<int>(FResults.size()); }
    TStepResult StepResult(int AIndex) const { return FResults.at(static_cast<size_t>(AIndex)); }

    TBuildStepEvent OnStepStarted;
    TBuildStepEvent OnStepFinished;
    std::function<void(TBuildRun&)> OnFinished;

private:
    void ScheduleNow();
    void ScheduleLater();
    void SchedulePause();
    void Advance();
    void AdvanceGuarded();
    void ExecuteStep(int AIndex);
    void BuildStep(TStepResult& AResult);
    void MarkRemaining(const Loc::TBilingual& AText);
    void Finish();
    void RaiseStep(const TBuildStepEvent& AEvent, int AIndex);

    std::string FTitle;
    std::vector<TStepResult> FResults;
    int FNext = 0;
    bool FRunning = false;
    bool FInStep = false;
    bool FCancelRequested = false;
    bool FAbandoned = false;
    bool FStopOnError = false;
    TRef<IInterface> FTriggerHold;
    std::unique_ptr<TTimer> FRetry;
    TQueuedCalls FCalls;
};

/// "pending", "running", "succeeded", "failed", "notRun".
std::string_view StepStatusName(TStepStatus AStatus);

} // namespace Kelm::Anvilor
