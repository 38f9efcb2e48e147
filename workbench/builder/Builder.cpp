/*
 * Builds projects one at a time: the compiler runs on a worker thread, while the main thread shows
 * progress and serves its queue. CompileProject lets the add-ons object, has Prepare make a
 * request, passes it to Run and announces the end; CompileAll repeats this for the open projects.
 * Worker output reaches the log through queued calls, so log and progress change on the main
 * thread. As add-ons and windows can run code during a build, FIsBusy rejects a second one.
 */
#include "workbench/builder/Builder.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/ScopeGuard.h"
#include "workbench/builder/BuildLog.h"
#include "workbench/builder/CompiledFiles.h"
#include "workbench/builder/ProjectRequest.h"
#include "workbench/builder/ProjectVersion.h"
#include "workbench/compiler/Build.h"
#include "workbench/configurations/Evaluation.h"
#include "workbench/core/Texts.h"
#include "workbench/messages/MessageList.h"
#include "workbench/projects/Workspace.h"

#include <algorithm>
#include <thread>

namespace Kelm::Workbench {

namespace {

TBuildAction ActionOf(TOTACompileMode AMode)
{
    return AMode == cmOTAClean ? baClean : AMode == cmOTABuild ? baBuild : baMake;
}

TOTACompileResult ResultOf(bool ASucceeded)
{
    return ASucceeded ? crOTASucceeded : crOTAFailed;
}

/// An add-on that only sets ACancel gives no reason of its own.
TOTABuildRefusal UnexplainedRefusal()
{
    constexpr auto english = "An add-on of the IDE called the build off before it began.";
    return {english, Tr(english, "Ein Add-on der IDE hat den Build vor dem Start abgesagt.")};
}

// Success counts even if a cancellation came too late to stop the build. A plain failure gives the
// default end, and a cancellation without a refusal, such as a declined trust question, gives
// bstCancelled.
TOTABuildEnd EndOf(const TBuildProgress& AProgress, const std::optional<TOTABuildRefusal>& ARefusal)
{
    if (AProgress.Succeeded == true || !AProgress.Cancelled)
        return {};
    return ARefusal ? TOTABuildEnd{bstRefused, *ARefusal} : TOTABuildEnd{.Stop = bstCancelled};
}

} // namespace

bool TBuilder::CompileAll(TOTACompileMode AMode)
{
    RequireIdle();
    const bool isAnnounced = AMode != cmOTAClean;
    bool succeeded = false;
    // Cleared once for the whole group; CompileProject is told not to clear, so that the logs of
    // all projects stay.
    FMessages.Clear(FMessages.BuildGroup());
    if (isAnnounced)
        FNotifiers.Notify([&](auto& ANotifier) { ANotifier.ProjectGroupCompileStarted(AMode); });
    // Runs on an exception too. The flag is then still false, so the add-ons hear of a failure and
    // each start keeps its finish.
    const TScopeGuard announceFinish([&] {
        if (isAnnounced)
            FNotifiers.Notify([&](auto& ANotifier) { ANotifier.ProjectGroupCompileFinished(ResultOf(succeeded)); });
    });
    // Works on a copy, because add-ons may open or close projects meanwhile. A project closed by
    // then counts as passed, and so does an empty workspace. The first failure stops the rest.
    succeeded = std::ranges::all_of(std::vector(FWorkspace.Projects()), [&](const TRef<TProject>& AProject) {
        return !AProject->IsOpen() || CompileProject(*AProject, AMode, false, false);
    });
    return succeeded;
}

bool TBuilder::CompileProject(IOTAProject& AProject, TOTACompileMode AMode, bool AWait, bool AClearMessages)
{
    RequireIdle();
    const TScopedValue busy(FIsBusy, true);
    // Cleared first, so that a build left by an exception does not show the end of the one before.
    FLastEnd = {};
    // Holds the project while add-ons and windows run. A project that is not a TProject makes the
    // cast throw std::bad_cast.
    const TRef<TProject> project = &dynamic_cast<TProject&>(AProject);
    if (AClearMessages)
        FMessages.Clear(FMessages.BuildGroup());
    TBuildLog log(FMessages, *project, ActionOf(AMode));
    auto& progress = log.Progress();

    // A clean sends the add-ons no compile start, so it owes them no finish either.
    bool owesFinish = AMode != cmOTAClean;
    auto refusal = owesFinish ? AnnounceStart(*project, AMode) : AnnounceClean(*project);
    if (refusal)
        log.Refuse(*refusal);
    const auto announceFinish = [&] {
        // Both the handler for failures and the guard call this; the exchange lets only the first
        // call through.
        if (std::exchange(owesFinish, false))
            AnnounceFinish(*project, progress.Succeeded == true);
    };
    // A success is announced once its window has gone, since add-ons then open their own. A failure does not wait for
    // the user's OK.
    const TScopeGuard atTheLatest(announceFinish);
    const auto onFailure = progress.OnChange.Connect([&] {
        if (progress.Succeeded == false)
            announceFinish();
    });

    // Run is called even without a request: it then logs the failure and sets Succeeded, so a
    // build that never begins ends the same way.
    Run(Prepare(*project, log, refusal), log, AWait);
    FLastEnd = EndOf(progress, refusal);
    return progress.Succeeded == true;
}

// Only works out the files and builds nothing, so it may be called while a build is running.
TOTABuildFiles TBuilder::BuildFiles(IOTAProject& AProject, TOTACompileMode AMode)
{
    const auto& project = dynamic_cast<TProject&>(AProject);
    const auto request = RequestFor(project, Evaluate(project), ActionOf(AMode));
    return {.Written = FilesOfBuild(request),
            .Sources = TCompiledFiles(project, request).Sources(),
            .SearchFolders = request.SearchPath};
}

void TBuilder::RequireIdle() const
{
    if (FIsBusy)
        throw TrError<EInvalidOpException>("Another build is still running.", "Es läuft bereits ein anderer Build.");
}

std::optional<TOTABuildRefusal> TBuilder::AskToRefuse(TProject& AProject, TOTACompileMode AMode)
{
    std::optional<TOTABuildRefusal> refusal;
    FNotifiers.Notify([&](auto& ANotifier) {
        auto reason = ANotifier.RefuseBuild(AProject, AMode);
        // Keeps the first reason: if the add-ons answer nothing, "A" and "B", the refusal is "A".
        if (reason && !refusal)
            refusal = std::move(reason);
    });
    return refusal;
}

std::optional<TOTABuildRefusal> TBuilder::AnnounceStart(TProject& AProject, TOTACompileMode AMode)
{
    auto refusal = AskToRefuse(AProject, AMode);
    bool cancelled = false;
    FWorkspace.Modules().Notifiers().Notify([&](IOTAIDENotifier& ANotifier) {
        bool objects = false;
        ANotifier.BeforeCompile(AProject, objects);
        if (const auto newer = Supports<IOTAIDENotifier50>(&ANotifier))
            newer->BeforeCompile(AProject, false, objects);
        // Each notifier starts with a fresh flag and the results are combined, so a later add-on
        // cannot take back an earlier objection.
        cancelled = cancelled || objects;
    });
    // Sent even after a refusal, because CompileProject will announce the finish in that case too.
    FNotifiers.Notify([&](auto& ANotifier) { ANotifier.ProjectCompileStarted(AProject, AMode); });
    // A refusal with a reason takes precedence over the general text.
    if (cancelled && !refusal)
        refusal = UnexplainedRefusal();
    return refusal;
}

std::optional<TOTABuildRefusal> TBuilder::AnnounceClean(TProject& AProject)
{
    auto refusal = AskToRefuse(AProject, cmOTAClean);
    bool cancelled = false;
    FNotifiers.Notify([&](auto& ANotifier) {
        bool objects = false;
        ANotifier.BeforeClean(AProject, objects);
        cancelled = cancelled || objects;
    });
    if (cancelled && !refusal)
        refusal = UnexplainedRefusal();
    return refusal;
}

void TBuilder::AnnounceFinish(TProject& AProject, bool ASucceeded)
{
    FNotifiers.Notify([&](auto& ANotifier) { ANotifier.ProjectCompileFinished(AProject, ResultOf(ASucceeded)); });
    FWorkspace.Modules().Notifiers().Notify([&](IOTAIDENotifier& ANotifier) {
        ANotifier.AfterCompile(ASucceeded);
        // Older calls are not replaced by newer ones: a notifier that supports both later
        // interfaces is told three times.
        if (const auto newer = Supports<IOTAIDENotifier50>(&ANotifier))
            newer->AfterCompile(ASucceeded, false);
        if (const auto newest = Supports<IOTAIDENotifier80>(&ANotifier))
            newest->AfterCompile(AProject, ASucceeded, false);
    });
}

std::optional<TBuildRequest> TBuilder::Prepare(TProject& AProject, TBuildLog& ALog,
                                               std::optional<TOTABuildRefusal>& ARefusal)
{
    auto& progress = ALog.Progress();
    // A refused build stops here, before the build number is raised or a file is saved.
    if (progress.Cancelled)
        return std::nullopt;
    try {
        // Must precede Evaluate, so that the request is made from the project with its new number.
        if (progress.Action == baBuild)
            IncrementBuildNumber(AProject);
        const auto evaluated = Evaluate(AProject);
        for (const auto& condition : evaluated.Properties.SkippedConditions())
            ALog.Add({okLog, TrFormat("This condition was not understood and counts as false: %s",
                                      "Diese Bedingung wurde nicht verstanden und gilt als falsch: %s", condition)});
        auto request = RequestFor(AProject, evaluated, progress.Action);
        if (progress.Action == baClean)
            return request;
        // Asked before any file is saved, so a "no" leaves the buffers as they were. It sets
        // Cancelled without Refuse, so the log ends with "Cancelled".
        if (!IsTrusted(AProject, request)) {
            progress.Cancelled = true;
            return std::nullopt;
        }
        // Handed back to CompileProject as well, which needs it for LastBuildEnd.
        ARefusal = UnsavedFile(AProject, request);
        if (!ARefusal)
            return request;
        ALog.Refuse(*ARefusal);
    } catch (const std::exception& error) {
        // The exception becomes a fatal message without a file. It counts as an error, and the
        // missing request then makes the build end as failed.
        ALog.Add({okFatal, ShownMessage(error)});
    }
    return std::nullopt;
}

// The compiler reads the disk, so what it compiles is saved. Other buffers keep their changes: a plug-in may have held
// one back on purpose.
std::optional<TOTABuildRefusal> TBuilder::UnsavedFile(const TProject& AProject, const TBuildRequest& ARequest)
{
    const TCompiledFiles compiled(AProject, ARequest);
    // Goes through a list of references of its own, so that modules stay alive and the loop valid
    // if saving changes the open modules.
    for (const auto& module : TModuleRefs(FWorkspace.Modules().All()))
        if (module->IsModified() && compiled.Holds(*module) && !module->Save(false, false)) {
            constexpr auto english = "The build did not begin because %s was not saved.";
            return TOTABuildRefusal{Format(english, module->GetFileName()),
                                    TrFormat(english, "Der Build hat nicht begonnen, weil %s nicht gespeichert wurde.",
                                             module->GetFileName())};
        }
    return std::nullopt;
}

bool TBuilder::IsTrusted(const TProject& AProject, const TBuildRequest& ARequest)
{
    TStringArray commands{ARequest.PreBuild.Command, ARequest.PostBuild.Command};
    // With only a post-build command the list shrinks from two entries to one; with neither it is
    // empty and there is nothing to ask.
    std::erase(commands, "");
    if (commands.empty() || !FView)
        return true;
    auto trusted = std::pair(AProject.GetFileName(), std::move(commands));
    if (FTrustedEvents.contains(trusted))
        return true;
    // The question comes first, while the pair is still intact, and only a "yes" is stored. A "no"
    // is therefore asked again at the next build.
    return FView->AskToTrust(trusted.first, trusted.second) && FTrustedEvents.insert(std::move(trusted)).second;
}

void TBuilder::Run(const std::optional<TBuildRequest>& ARequest, TBuildLog& ALog, bool AWait)
{
    auto& progress = ALog.Progress();
    TQueuedCalls calls;
    // Declared after the queue, so it is joined before the queue is destroyed. If an exception
    // leaves this method, the thread's destructor requests a stop, which the listener reports as a
    // cancellation.
    const std::jthread worker([&](const std::stop_token& AUnwinding) {
        // The output is copied into the queued call, which runs later on the main thread. The
        // worker itself touches only Cancelled, which is atomic.
        const TBuildListener listener{
            .Report = [&](const TBuildOutput& AOutput) { calls.Queue([&ALog, AOutput] { ALog.Add(AOutput); }); },
            .Cancelled = [&] { return progress.Cancelled || AUnwinding.stop_requested(); }};
        const bool succeeded = ARequest && RunBuild(*ARequest, listener);
        // Queued after all reports of the build, so the closing lines come last in the log.
        calls.Queue([&ALog, succeeded] { ALog.Finish(succeeded); });
    });

    // A build that was refused or not trusted opens no window. One that failed in Prepare does, so
    // that its error is seen.
    if (FView && !progress.Cancelled) {
        FView->Watch(progress, AWait);
        if (!progress.Succeeded.has_value())
            progress.Cancelled = true;
    }
    // Needed after a cancellation and without a view: the queued calls refer to the log, so it
    // must not go before Finish has run.
    while (!progress.Succeeded.has_value())
        MainThread::Pump(std::chrono::milliseconds(100));
}

} // namespace Kelm::Workbench
