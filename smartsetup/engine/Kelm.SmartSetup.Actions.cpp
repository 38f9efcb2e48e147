#include "smartsetup/engine/Kelm.SmartSetup.Actions.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "smartsetup/engine/Kelm.SmartSetup.Worker.h"

#include <memory>
#include <mutex>

namespace Kelm::SmartSetup {
namespace {

using enum TSmartSetupAction;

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

    TSmartSetupActions& FOwner;
    const std::vector<TActionStep> FSteps;
};

class TSmartSetupActions : public TInterfacedObject<ISmartSetupActions>
{
public:
    ~TSmartSetupActions() override { JoinWorker(); }

    bool Start(TSmartSetupAction AAction, std::string_view AFolder, const std::vector<std::string>& AIds,
               bool ASbomAfterBuild) override
    {
        if (ActionNeedsTarget(AAction) && (AIds.empty() || TrimView(AIds.front()).empty()))
            return Refuse(ActionTakesFile(AAction) ? Loc::FormatBoth("Action.NoFileName", "No file name given.")
                                                   : Loc::FormatBoth("Action.NoProduct", "No product selected."));
        auto steps = BuildActionSteps(AAction, AIds, ASbomAfterBuild);
        if (steps.empty())
            return Refuse(Loc::FormatBoth("Action.NothingToRun", "Nothing to run for this action."));
        bool oldWorker = false;
        {
            const std::lock_guard lock(FLock);
            if (FWorker && !FFinished)
                return Refuse(RunBusyText(FCurrentStep));
            oldWorker = static_cast<bool>(FWorker);
        }
        if (oldWorker)
            JoinWorker();
        const auto firstCaption = steps.front().Caption;
        auto worker = std::make_unique<TActionWorker>(*this, AFolder, std::move(steps));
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
            FWorker.reset();
            FCurrentStep.clear();
            throw;
        }
        return true;
    }

    void Cancel() override
    {
        const std::lock_guard lock(FLock);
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

    /// Lines that the buffer dropped before they were taken are marked where they were, at the front.
    std::vector<std::string> TakePending() override
    {
        const std::lock_guard lock(FLock);
        if (const auto leftOut = static_cast<int>(std::exchange(FLeftOut, 0)))
            FPending.insert(FPending.begin(),
                            Loc::FormatCount("Action.LinesLeftOut", leftOut,
                                             "(%d line of output left out here - it came faster than it could be "
                                             "shown.)",
                                             "(%d lines of output left out here - they came faster than they could "
                                             "be shown.)",
                                             leftOut));
        return std::exchange(FPending, {});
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
        FLastStepStarted = FLastStepStarted || ALast;
    }

    void AddPending(std::string ALine)
    {
        const std::lock_guard lock(FLock);
        if (FPending.size() >= MaxPendingLines) {
            const auto dropped = FPending.size() - MaxPendingLines + 1;
            FPending.erase(FPending.begin(), FPending.begin() + static_cast<long>(dropped));
            FLeftOut += dropped;
        }
        FPending.push_back(std::move(ALine));
    }

    void Finish(bool AAllOk)
    {
        bool changesPackages = false;
        {
            const std::lock_guard lock(FLock);
            FOutcome = AAllOk       ? TSmartSetupRunOutcome::roSucceeded
                       : FCancelled ? TSmartSetupRunOutcome::roCancelled
                                    : TSmartSetupRunOutcome::roFailed;
            FFinished = true;
            FCurrentStep.clear();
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

    void JoinWorker() { JoinOutsideLock(FLock, FWorker); }

    mutable std::mutex FLock;
    std::unique_ptr<TActionWorker> FWorker;
    bool FFinished = false;
    std::string FCurrentStep;
    bool FCancelled = false;
    bool FChangesPackages = false;
    bool FLastStepStarted = false;
    std::vector<std::string> FPending;
    /// Dropped from the front of FPending since it was last taken.
    size_t FLeftOut = 0;
    TSmartSetupRunOutcome FOutcome = TSmartSetupRunOutcome::roSucceeded;
};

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
        if (Terminated() || FOwner.CancelRequested())
            return false;
        FOwner.SetCurrentStep(step.Caption, &step == &FSteps.back());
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
    bool lineArrived = false;
    const auto result = Cli().Run(AStep.Args, {}, [&](const std::string& ALine) {
        lineArrived = true;
        if (TrimView(ALine).empty())
            return;
        PluginLogOutput(ALine);
        FOwner.AddPending(ALine);
    });
    if (result.EncodingFlawed)
        PluginLogWarning(Loc::FormatBoth(
            "Action.OutputEncodingFlawed",
            "The output of %s contained bytes that are not valid UTF-8; they were replaced.", AStep.Caption));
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
    if (const auto said = result.Said(); !lineArrived && !said.English.empty()) {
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
