/*
 * Works through a plan as a chain of queued calls. `Start` queues the first `Advance`; each one
 * executes at most one step and then schedules the next, at once or through the timer, until the
 * steps are used up, a cancel is seen or a failure stops the run, and `Finish` closes it. `FNext`
 * is the next step to start, and the flags tell a queued call whether it may still act. What a
 * step throws ends in that step's result, so the chain goes on.
 */
#include "Kelm.Anvilor.Runner.h"

#include "buildprofiles/build/Kelm.Anvilor.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"

namespace Kelm::Anvilor {

std::string_view StepStatusName(TStepStatus AStatus)
{
    switch (AStatus) {
    case TStepStatus::ssPending:
        return "pending";
    case TStepStatus::ssRunning:
        return "running";
    case TStepStatus::ssSucceeded:
        return "succeeded";
    case TStepStatus::ssFailed:
        return "failed";
    default:
        // `ssCancelled` ends here, so a step that was cancelled while it was building is also
        // named "notRun".
        return "notRun";
    }
}

TBuildRun::TBuildRun() : FRetry(std::make_unique<TTimer>())
{
    FRetry->SingleShot = true;
    // The step runs from the queue, never inside the timer's own call, so the run may go with its step.
    FRetry->OnTimer = [this] { ScheduleNow(); };
}

TBuildRun::~TBuildRun()
{
    FCancelRequested = true;
    // Timer and queued calls hold a bare `this`, so both are stopped before the members go.
    FRetry->SetEnabled(false);
    FCalls.Cancel();
}

void TBuildRun::Start(const TBuildPlan& APlan, bool AStopOnError, TRef<IInterface> ATriggerHold)
{
    // Both checks come before the first assignment, so a refused start leaves the results of the
    // earlier run as they were.
    if (FRunning)
        throw EAnvilorError(Loc::FormatBoth("Run.AlreadyRunning", "A build run is already in progress."));
    if (!APlan.CanRun())
        throw EAnvilorError(Loc::FormatBoth(
            "Run.NotStartable", "The plan cannot start - the pre-check found problems or it has no steps."));
    FTitle = APlan.Title();
    FResults.clear();
    for (const auto& step : APlan.Steps())
        FResults.push_back({.Step = step});
    FNext = 0;
    FCancelRequested = false;
    FStopOnError = AStopOnError;
    FTriggerHold = std::move(ATriggerHold);
    FRunning = true;
    ScheduleNow();
}

void TBuildRun::Cancel()
{
    if (FRunning)
        FCancelRequested = true;
}

void TBuildRun::Abandon()
{
    FAbandoned = true;
    FCancelRequested = true;
    OnStepStarted = nullptr;
    OnStepFinished = nullptr;
    OnFinished = nullptr;
    FRetry->SetEnabled(false);
    FCalls.Cancel();
}

void TBuildRun::ScheduleNow()
{
    FCalls.Queue([this] { AdvanceGuarded(); });
}

void TBuildRun::ScheduleLater()
{
    // One timer serves the retry and the pause, so each sets its own interval before restarting
    // it.
    FRetry->SetInterval(static_cast<int>(TimeLimits::Anvilor::StepRetry.Value().count()));
    FRetry->Restart();
}

// Queued at once, the next step would open its progress window before the loop had turned to draw the last one's
// result.
void TBuildRun::SchedulePause()
{
    FRetry->SetInterval(static_cast<int>(TimeLimits::Anvilor::StepPause.Value().count()));
    FRetry->Restart();
}

// `ExecuteStep` already catches what a build throws; this takes what escapes elsewhere in
// `Advance`. Without `Finish` here `FRunning` would stay set, and `Start` would refuse from then
// on.
void TBuildRun::AdvanceGuarded()
{
    try {
        Advance();
    } catch (const std::exception& error) {
        FInStep = false;
        MarkRemaining(AnvilorErrorText(error));
        if (FRunning)
            Finish();
    }
}

void TBuildRun::Advance()
{
    // A build keeps the main loop turning, so a queued call can arrive in the middle of a step.
    // Dropping it loses nothing: the outer `Advance` schedules the next step when its own has
    // returned.
    if (!FRunning || FInStep || FAbandoned)
        return;
    // Asked before the modal check, so a cancelled run ends without waiting for a window to close.
    if (FCancelRequested) {
        MarkRemaining(Loc::FormatBoth("Run.Cancelled", "Not run - the run was cancelled."));
        Finish();
        return;
    }
    if (FNext >= StepCount()) {
        Finish();
        return;
    }
    // `FNext` has not moved yet, so the retry comes back to the same step.
    if (ModalOrCaptureActive()) {
        ScheduleLater();
        return;
    }
    // Whoever owns the run may let go of it while the step builds; the step still ends on a live object.
    const auto self = weak_from_this().lock();
    // Counted up before the step executes: while step 2 builds, `FNext` is already 3, and an
    // exception cannot make the run repeat the step.
    const int index = FNext++;
    ExecuteStep(index);
    if (FAbandoned)
        return;
    // Only a failure stops the run here. A cancelled step has set `FCancelRequested` instead, and
    // the next `Advance` marks the rest.
    if (FResults[static_cast<size_t>(index)].Status == TStepStatus::ssFailed && FStopOnError) {
        MarkRemaining(Loc::FormatBoth("Run.StoppedAfterError", "Not run - the run stopped after an error."));
        Finish();
        return;
    }
    // A step that only sets the version never gets to the build, so there is no result of a build
    // to be drawn first.
    if (FResults[static_cast<size_t>(index)].Step.VersionOnly)
        ScheduleNow();
    else
        SchedulePause();
}

void TBuildRun::ExecuteStep(int AIndex)
{
    auto& result = FResults[static_cast<size_t>(AIndex)];
    result.Status = TStepStatus::ssRunning;
    RaiseStep(OnStepStarted, AIndex);
    {
        // The flag covers the build alone: both step handlers run outside this block and see
        // `InStep()` false while `Running()` is still true.
        TScopedValue inStep(FInStep, true);
        try {
            BuildStep(result);
        } catch (const std::exception& error) {
            result.Status = TStepStatus::ssFailed;
            result.Message = AnvilorErrorText(error);
        }
    }
    RaiseStep(OnStepFinished, AIndex);
}

void TBuildRun::BuildStep(TStepResult& AResult)
{
    const auto& step = AResult.Step;
    // Looked up anew for each step, because the project may have been closed since the plan was
    // made.
    const auto project = FindOpenProject(step.ProjectFile);
    if (!project)
        throw EAnvilorError(
            Loc::FormatBoth("Run.ProjectClosed", "Project %s is no longer open.", ExtractFileName(step.ProjectFile)));
    TBuildProject build(project);
    // Has to come before the build, which is to carry these values. Entries alone are reason
    // enough to write, even when the step sets no version; a clean writes neither.
    if (step.Mode != TBuildMode::bmClean && (step.Version.Apply || !step.VerInfo.empty()))
        build.ApplyVersion(step.Platform, step.Config, step.Version.Apply, step.Version.Version, step.VerInfo,
                           step.Version.DisableIdeAutoInc);
    if (step.VersionOnly) {
        AResult.Status = TStepStatus::ssSucceeded;
        AResult.Message = Loc::FormatBoth(
            "Run.VersionOnly", "Version information set - not compiled (the profile only sets the version).");
        return;
    }
    // Must exist before the build starts, as it notes only outcomes that arrive while it lives.
    const TSignOutcomeCollector signing(ProjectTitle(step.ProjectFile));
    AResult.Cell = build.Build(step.Platform, step.Config, step.Mode);
    // A cancelled build counts as run, a refused one does not; `Built()` rules out the cancelled
    // one by its status.
    AResult.BuildRan = AResult.Cell.End.Stop != bstRefused;
    if (AResult.BuildRan)
        AResult.Counts = TBuildMessageReader().ReadCounts();
    if (AResult.Cell.Success) {
        AResult.Status = TStepStatus::ssSucceeded;
        if (step.Mode != TBuildMode::bmClean && FileExists(AResult.Cell.TargetFile))
            AResult.HasVersion = TBuildVersion::FromFile(AResult.Cell.TargetFile, AResult.Version);
    } else if (AResult.Cell.End.Stop == bstCancelled) {
        // Cancelling in the build's own progress window is the one way to stop while a step builds, and it means the
        // run as much as the Cancel of the dock window does.
        // What the compiler had reported when it was stopped is no count of the step: it shows none, as the steps
        // that never ran.
        AResult.Status = TStepStatus::ssCancelled;
        AResult.Message = Loc::FormatBoth("Run.Cancelled", "Not run - the run was cancelled.");
        AResult.Counts = {};
        FCancelRequested = true;
    } else if (AResult.Cell.End.Stop == bstRefused) {
        // An add-on's refusal is no person's Cancel: the step failed, and the run goes on as after any failure. The
        // messages are those of an earlier build, and the time that of the refusal: the step shows neither.
        const auto& refusal = AResult.Cell.End.Refusal;
        AResult.Status = TStepStatus::ssFailed;
        AResult.Message = Loc::FormatBoth("Run.BuildRefused", "Refused before it was built: %s",
                                          Loc::TBilingual{refusal.ShownReason, refusal.Reason});
    } else {
        AResult.Status = TStepStatus::ssFailed;
        AResult.Message =
            AResult.Counts.Known && AResult.Counts.Errors > 0
                ? Loc::FormatBoth("Run.CompileFailedCount",
                                  "The compiler reported %d error(s) - see the Messages window.", AResult.Counts.Errors)
                : Loc::FormatBoth("Run.CompileFailed", "The build failed - see the Messages window.");
    }
    // Only a success is turned into a failure. A step that failed or was cancelled keeps its own
    // message, which names the earlier cause.
    if (signing.Failed() && AResult.Status == TStepStatus::ssSucceeded) {
        AResult.Status = TStepStatus::ssFailed;
        AResult.Message =
            Loc::FormatBoth("Run.SignFailed", "Built, but code signing did not succeed: %s", signing.Reason());
    }
    // Added to the message, not put in its place, and the status stays. A plain success has no
    // message yet, so `Trim` takes off the joining space.
    if (const auto& problem = AResult.Cell.RestoreProblem; !problem.English.empty())
        AResult.Message = {Trim(AResult.Message.Shown + " " + problem.Shown),
                           Trim(AResult.Message.English + " " + problem.English)};
}

void TBuildRun::MarkRemaining(const Loc::TBilingual& AText)
{
    // Steps that have ended keep their status and message. A running one is included for the case
    // that an error escaped in the middle of it.
    for (auto& result : FResults)
        if (result.Status == TStepStatus::ssPending || result.Status == TStepStatus::ssRunning) {
            result.Status = TStepStatus::ssCancelled;
            result.Message = AText;
        }
}

void TBuildRun::Finish()
{
    // The run is put into its ended state before the handler is called, so the handler sees
    // `Running()` false and a new `Start` is not refused as already running.
    FRetry->SetEnabled(false);
    FRunning = false;
    FTriggerHold = nullptr;
    if (!OnFinished)
        return;
    try {
        OnFinished(*this);
    } catch (const std::exception& error) {
        PluginLogError(Loc::FormatBoth("Run.DisplayFailed",
                                       "The display of the finished run could not be updated - %s: %s",
                                       ExceptionClassName(error), Loc::ErrorText(error)));
    }
}

void TBuildRun::RaiseStep(const TBuildStepEvent& AEvent, int AIndex)
{
    if (!AEvent || FAbandoned)
        return;
    // A handler that throws is only logged, so a display problem changes neither the step's result
    // nor the course of the run. The log counts from one: index 0 is step 1.
    try {
        AEvent(*this, AIndex);
    } catch (const std::exception& error) {
        PluginLogError(Loc::FormatBoth("Run.StepDisplayFailed", "The display of step %d could not be updated - %s: %s",
                                       AIndex + 1, ExceptionClassName(error), Loc::ErrorText(error)));
    }
}

} // namespace Kelm::Anvilor
