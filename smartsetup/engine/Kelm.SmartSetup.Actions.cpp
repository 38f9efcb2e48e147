/*
 * Runs the steps of one action on a worker thread and hands progress to whoever polls. Start
 * checks the request, builds the steps and launches a TActionWorker, which reports back through
 * SetCurrentStep, AddPending, AddPendingOutput and Finish. Both threads share the fields of
 * TSmartSetupActions under FLock. TakePending empties a bounded queue of lines, and TakeFinished
 * reports the end and joins the worker. The join must happen without FLock, since the worker needs
 * it to finish.
 */
#include "smartsetup/engine/Kelm.SmartSetup.Actions.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "smartsetup/engine/Kelm.SmartSetup.Worker.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>

namespace Kelm::SmartSetup {
namespace {

using enum TSmartSetupAction;

// Declared ahead because the worker refers to its owner and the owner holds the worker. The
// worker's methods that call the owner are defined after both classes.
class TSmartSetupActions;

class TActionWorker : public TTmsWorker
{
public:
    TActionWorker(TSmartSetupActions& AOwner, std::string_view AFolder, std::vector<TActionStep> ASteps)
        : TTmsWorker(AFolder), FOwner(AOwner), FSteps(std::move(ASteps))
    {}

private:
    void Execute() override;
    bool RunSteps();
    /// False when the run must stop after this step.
    bool RunStep(const TActionStep& AStep);

    // A plain reference: the owner must outlive the thread, which its destructor ensures by
    // joining.
    TSmartSetupActions& FOwner;
    // Constant after construction, so the worker reads the steps without a lock.
    const std::vector<TActionStep> FSteps;
};

class TSmartSetupActions : public TInterfacedObject<ISmartSetupActions>
{
public:
    // The worker calls back into this object until it ends, so it is joined before the fields are
    // destroyed.
    ~TSmartSetupActions() override { JoinWorker(); }

    bool Start(TSmartSetupAction AAction, std::string_view AFolder, const std::vector<std::string>& AIds,
               bool ASbomAfterBuild) override
    {
        // Only the first element is examined. Two file names pass here, but give no steps and are
        // refused below.
        if (ActionNeedsTarget(AAction) && (AIds.empty() || TrimView(AIds.front()).empty()))
            return Refuse(ActionTakesFile(AAction) ? Loc::FormatBoth("Action.NoFileName", "No file name given.")
                                                   : Loc::FormatBoth("Action.NoProduct", "No product selected."));
        auto steps = BuildActionSteps(AAction, AIds, ASbomAfterBuild);
        if (steps.empty())
            return Refuse(Loc::FormatBoth("Action.NothingToRun", "Nothing to run for this action."));
        bool oldWorker = false;
        {
            const std::lock_guard lock(FLock);
            // A worker that has finished but was not yet joined does not block a new run.
            if (FWorker && !FFinished)
                return Refuse(RunBusyText(FCurrentStep));
            oldWorker = static_cast<bool>(FWorker);
        }
        // Joined after the lock is released: the old worker may still be logging in Finish, and no
        // thread should be waited for under a lock it may need.
        if (oldWorker)
            JoinWorker();
        // Copied now because the steps are moved into the worker on the next line.
        const auto firstCaption = steps.front().Caption;
        auto worker = std::make_unique<TActionWorker>(*this, AFolder, std::move(steps));
        // Held until the thread has been started, so the new worker's first call back waits until
        // the state is complete. The flags are reset before the start; resetting them later could
        // wipe out what the new run reports.
        const std::lock_guard lock(FLock);
        FCancelled = false;
        FFinished = false;
        FLastStepStarted = false;
        FChangesPackages = ActionChangesPackages(AAction);
        FCurrentStep = firstCaption;
        FWorker = std::move(worker);
        try {
            FWorker->Start();
        } catch (...) {
            // Without a worker IsRunning is false and the next Start is not refused as busy,
            // although this launch failed.
            FWorker.reset();
            FCurrentStep.clear();
            throw;
        }
        return true;
    }

    void Cancel() override
    {
        const std::lock_guard lock(FLock);
        // The flag stops the run between steps, while CancelRun is for the step under way. Start
        // clears the flag again.
        FCancelled = true;
        if (FWorker)
            FWorker->CancelRun();
    }

    bool IsRunning() const override
    {
        const std::lock_guard lock(FLock);
        return FWorker && !FFinished;
    }

    bool TakeFinished() override
    {
        {
            const std::lock_guard lock(FLock);
            // The exchange lets only one call see the end of a run. The lock ends with this block,
            // before the join.
            if (!std::exchange(FFinished, false))
                return false;
        }
        JoinWorker();
        return true;
    }

    bool LastStepStarted() const override
    {
        const std::lock_guard lock(FLock);
        return FLastStepStarted;
    }

    std::string CurrentStep() const override
    {
        const std::lock_guard lock(FLock);
        return FCurrentStep;
    }

    TSmartSetupRunOutcome Outcome() const override
    {
        const std::lock_guard lock(FLock);
        return FOutcome;
    }

    /// Lines of output that the buffer dropped before they were taken are marked where they were, with their numbers.
    std::vector<TKeptLine> TakePending() override
    {
        const std::lock_guard lock(FLock);
        std::vector<TKeptLine> lines;
        lines.reserve(FPending.size() + 1);
        // Dropped lines of the run's own have no numbers, so they are reported as one count ahead
        // of the rest. The exchange starts the count anew for the next call.
        if (const auto leftOut = static_cast<int>(std::exchange(FLeftOut, 0)))
            lines.push_back({Loc::FormatCount(
                "Action.LinesLeftOut", leftOut, "(%d line left out here - it came faster than it could be shown.)",
                "(%d lines left out here - they came faster than they could be shown.)", leftOut)});
        for (auto& line : FPending) {
            // Marks are tested first because they carry an Output too. A mark keeps its whole
            // range, a line of output only its place, and the run's own line just its text.
            if (line.LeftOut)
                lines.push_back({.Text = LeftOutText(*line.Output), .RemovedOutput = line.Output});
            else if (line.Output)
                lines.push_back({std::move(line.Text), TOutputLinePlace{line.Output->Output, line.Output->First}});
            else
                lines.push_back({std::move(line.Text)});
        }
        FPending.clear();
        FPendingLines = 0;
        return lines;
    }

    // ---- for the worker thread

    bool CancelRequested() const
    {
        const std::lock_guard lock(FLock);
        return FCancelled;
    }

    void SetCurrentStep(const std::string& ACaption, bool ALast)
    {
        const std::lock_guard lock(FLock);
        FCurrentStep = ACaption;
        // Once true it stays true until the next Start.
        FLastStepStarted = FLastStepStarted || ALast;
    }

    void AddPending(std::string ALine) { AddPendingLine({std::move(ALine)}); }

    /// Line ANumber of the output of the step with the caption.
    void AddPendingOutput(const std::string& ACaption, std::size_t ANumber, std::string ALine)
    {
        // A single line is a range whose first and last number are the same, which lets
        // LeaveOutOldestLine turn it into a mark or widen a mark by it.
        AddPendingLine({std::move(ALine), TRemovedOutput{ACaption, ANumber, ANumber}});
    }

    void Finish(bool AAllOk)
    {
        bool changesPackages = false;
        {
            const std::lock_guard lock(FLock);
            // Success is tested first: a cancel that arrives after the last step has succeeded
            // does not change the outcome. Any other end with the flag set counts as cancelled,
            // even if a step failed by itself.
            FOutcome = AAllOk       ? TSmartSetupRunOutcome::roSucceeded
                       : FCancelled ? TSmartSetupRunOutcome::roCancelled
                                    : TSmartSetupRunOutcome::roFailed;
            // Set under the same lock as the outcome, so a poller that sees the run finished also
            // reads its outcome.
            FFinished = true;
            FCurrentStep.clear();
            // Copied under the lock so that the logging below can do without it.
            changesPackages = FChangesPackages;
        }
        if (AAllOk)
            PluginLogInfo(Loc::FormatBoth("Action.RunFinished", "The run finished."));
        else
            PluginLogWarning(
                Loc::FormatBoth("Action.RunIncomplete", "The run did not finish completely - see the messages above."));
        if (changesPackages)
            PluginLogInfo(RestartIdeText());
    }

private:
    static bool Refuse(const Loc::TBilingual& AReason)
    {
        PluginLogWarning(AReason);
        return false;
    }

    // Callers must have released FLock: the worker takes it in Finish and could otherwise never
    // end.
    void JoinWorker() { JoinOutsideLock(FLock, FWorker); }

    /// A line of the run's own, a line of output, or the mark where lines of output were left out.
    struct TPendingLine
    {
        std::string Text;
        /// Which lines of a step's output the line holds, or the mark stands for.
        std::optional<TRemovedOutput> Output = {};
        bool LeftOut = false;
    };

    static std::string LeftOutText(const TRemovedOutput& ALines)
    {
        if (ALines.First == ALines.Last)
            return Loc::Format("Action.OutputLeftOut.One",
                               "(Line %d of the output of %s left out here - it came faster than it could be shown.)",
                               ALines.First, ALines.Output);
        return Loc::Format("Action.OutputLeftOut",
                           "(Lines %d to %d of the output of %s left out here - they came faster than they could be "
                           "shown.)",
                           ALines.First, ALines.Last, ALines.Output);
    }

    void AddPendingLine(TPendingLine ALine)
    {
        const std::lock_guard lock(FLock);
        FPending.push_back(std::move(ALine));
        // With a limit of 500, the 501st waiting line makes one give way. Marks are not counted.
        if (++FPendingLines > MaxPendingLines)
            LeaveOutOldestLine();
    }

    /// The oldest line of output goes into the mark before it, when that mark ends just before it, or becomes a mark
    /// of its own; the run's own lines go only when no line of output waits.
    void LeaveOutOldestLine()
    {
        --FPendingLines;
        // Finds the oldest line of output that is not yet a mark. That may be the line just added,
        // if only the run's own lines wait before it.
        const auto output =
            std::ranges::find_if(FPending, [](const TPendingLine& ALine) { return ALine.Output && !ALine.LeftOut; });
        if (output == FPending.end()) {
            // No unmarked output is left, so the first entry that is not a mark is the oldest of
            // the run's own lines. One exists, because the count was above the limit.
            FPending.erase(std::ranges::find(FPending, false, &TPendingLine::LeftOut));
            ++FLeftOut;
            return;
        }
        if (output != FPending.begin()) {
            if (auto& mark = *std::prev(output); mark.LeftOut && mark.Output->Output == output->Output->Output &&
                                                 mark.Output->Last + 1 == output->Output->First) {
                mark.Output->Last = output->Output->First;
                FPending.erase(output);
                return;
            }
        }
        // The entry stays where it was as a mark; only its text is released.
        output->LeftOut = true;
        output->Text.clear();
    }

    mutable std::mutex FLock;
    std::unique_ptr<TActionWorker> FWorker;
    bool FFinished = false;
    std::string FCurrentStep;
    bool FCancelled = false;
    bool FChangesPackages = false;
    bool FLastStepStarted = false;
    std::deque<TPendingLine> FPending;
    /// The lines in FPending, without the marks.
    size_t FPendingLines = 0;
    /// The run's own lines dropped from FPending since it was last taken, when no line of output waited.
    size_t FLeftOut = 0;
    TSmartSetupRunOutcome FOutcome = TSmartSetupRunOutcome::roSucceeded;
};

// Finish is called after a normal end and after a caught exception alike. Without it FFinished
// would stay false and later starts would be refused as busy. The log gets both languages, the
// window the shown text.
void TActionWorker::Execute()
{
    bool allOk = false;
    try {
        allOk = RunSteps();
    } catch (const std::exception& error) {
        const auto text = Loc::FormatBoth("Action.RunStopped", "The run stopped unexpectedly") +
                          Format(" (%s): ", ExceptionClassName(error)) + Loc::ErrorText(error);
        PluginLogError(text);
        FOwner.AddPending(text.Shown);
    }
    FOwner.Finish(allOk);
}

bool TActionWorker::RunSteps()
{
    bool first = true;
    for (const auto& step : FSteps) {
        // Checked before every step, so a cancel between two steps keeps the next from starting.
        if (Terminated() || FOwner.CancelRequested())
            return false;
        // Comparing addresses finds the last step even if two steps have equal contents; it needs
        // the loop variable to be a reference.
        FOwner.SetCurrentStep(step.Caption, &step == &FSteps.back());
        // An empty line separates the steps, with none before the first.
        if (!first)
            FOwner.AddPending("");
        FOwner.AddPending("> " + step.Caption);
        first = false;
        if (!RunStep(step))
            return false;
    }
    return true;
}

bool TActionWorker::RunStep(const TActionStep& AStep)
{
    std::size_t lines = 0;
    // The empty timeout sets no time limit; the step ends by itself or by a cancel.
    const auto result = Cli().Run(AStep.Args, {}, [&](const std::string& ALine) {
        ++lines;
        if (TrimView(ALine).empty())
            return;
        // Shortened once, so the log and the window get the same text.
        auto shown = Utf16Shortened(ALine, LongestShownOutputLine);
        PluginLogOutput(AStep.Caption, lines, shown);
        FOwner.AddPendingOutput(AStep.Caption, lines, std::move(shown));
    });
    if (result.EncodingFlawed)
        PluginLogWarning(Loc::FormatBoth(
            "Action.OutputEncodingFlawed",
            "The output of %s contained bytes that are not valid UTF-8; they were replaced.", AStep.Caption));
    // Tested before success and failure, so a cancelled step is not also reported with an exit
    // code.
    if (result.Cancelled) {
        const auto text = Loc::FormatBoth("Action.StepCancelled", "%s was cancelled.", AStep.Caption);
        PluginLogWarning(text);
        FOwner.AddPending(text.Shown);
        return false;
    }
    if (result.Succeeded()) {
        PluginLogInfo(Loc::FormatBoth("Action.StepFinished", "%s finished.", AStep.Caption));
        return true;
    }
    // When tms could not be started, no line came through the callback and the reason is only in
    // Said(). Otherwise its output has been passed on already and would appear twice.
    if (const auto said = result.Said(); lines == 0 && !said.English.empty()) {
        PluginLogError(said);
        FOwner.AddPending(said.Shown);
    }
    const auto text = StepFailedText(AStep.Caption, result.ExitCode);
    PluginLogError(text);
    FOwner.AddPending(text.Shown);
    return false;
}

} // namespace

Loc::TBilingual StepFailedText(std::string_view ACaption, int AExitCode)
{
    return Loc::FormatBoth("Action.StepFailed", "%s failed (exit code %d).", ACaption, AExitCode);
}

TRef<ISmartSetupActions> NewSmartSetupActions()
{
    return MakeRef<TSmartSetupActions>();
}

Loc::TBilingual RunBusyText(std::string_view ACurrentStep)
{
    return Loc::FormatBoth("Action.Busy", "A run is already in progress: %s", ACurrentStep);
}

Loc::TBilingual RestartIdeText()
{
    return Loc::FormatBoth("Common.RestartIde", "The IDE should be restarted so it picks up the changed packages - "
                                                "until then it keeps working with the ones loaded at startup.");
}

} // namespace Kelm::SmartSetup
