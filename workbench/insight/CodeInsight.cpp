/*
 * Turns module events into background compiler checks and gathers the text and folders that a
 * declaration lookup needs. An opened or edited source lands in a pending set and restarts a
 * timer; when that fires, the main thread copies text and switches into a check and posts it to
 * the queue. A generation number per file, shared with the queue's thread under a lock, decides
 * whether a check may still store its findings. Closing or renaming a source removes its number,
 * which makes the running check stale.
 */
#include "workbench/insight/CodeInsight.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/UnitFiles.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/TimeLimits.h"
#include "workbench/app/Workbench.h"
#include "workbench/builder/ProjectRequest.h"
#include "workbench/compiler/CompilerSwitches.h"
#include "workbench/compiler/Toolchain.h"
#include "workbench/configurations/Evaluation.h"
#include "workbench/insight/InsightManager.h"
#include "workbench/projects/Project.h"

#include <chrono>

namespace Kelm::Workbench {

struct TCodeInsight::TBuildContext
{
    TStringArray CodeSwitches;
    TStringArray SearchFolders;
    std::string WorkingFolder;
    /// Where the project's build puts its units.
    std::string UnitFolder;
};

namespace {

// When several projects hold the file, the first in the workspace's order wins. Paths must match
// exactly, letter case included. Null means that no open project holds it, and the caller then
// falls back to the file's own folder.
const TProject* ProjectHolding(const TWorkspace& AWorkspace, const std::string& AFileName)
{
    for (const auto& project : AWorkspace.Projects()) {
        if (project->Editor() && project->Editor()->File().Path() == AFileName)
            return project.Get();
        for (const auto& unit : project->Units())
            if (unit.FileName == AFileName)
                return project.Get();
    }
    return nullptr;
}

TOTAErrorInfo ErrorOf(const TCheckMessage& AMessage)
{
    return {.Text = AMessage.Text,
            .Start = {AMessage.StartIndex, AMessage.Line},
            .Stop = {AMessage.EndIndex, AMessage.Line},
            .Severity = AMessage.Severity};
}

} // namespace

TCodeInsight::TCodeInsight(TWorkbench& AWorkbench)
    : FWorkbench(AWorkbench), FManager(MakeRef<TInsightManager>(*this)),
      FGenerations(std::make_shared<std::map<std::string, int>>()), FGenerationLock(std::make_shared<std::mutex>())
{
    // Each workbench checks in a folder of its own, which stays behind when it is killed.
    RemoveAbandonedTempFolders(FolderPrefix);
    // Each edit restarts the timer, so it fires once, a full pause after the last edit.
    FPause.SingleShot = true;
    FPause.SetInterval(static_cast<int>(TimeLimits::Insight::TypingPause.Value().count()));
    FPause.OnTimer = [this] { CheckPending(); };
    auto& modules = AWorkbench.Modules();
    // A program is checked only once it is edited: checking it compiles all of its units.
    FHooks.push_back(modules.OnModuleOpened.Connect([this](TIdeModule& AModule) {
        if (AModule.Editor() && Pascal::IsUnitSource(AModule.Editor()->File().Path()))
            Changed(AModule);
    }));
    FHooks.push_back(modules.OnModuleChanged.Connect([this](TIdeModule& AModule) { Changed(AModule); }));
    FHooks.push_back(modules.OnModuleClosing.Connect([this](TIdeModule& AModule) {
        for (const auto* editor : AModule.SourceEditors())
            Forget(editor->File().Path());
    }));
    // The findings of the old path are dropped; the source is checked again under its new one.
    FHooks.push_back(modules.OnSourceRenamed.Connect([this](TIdeModule& AModule, const std::string& AOldPath) {
        Forget(AOldPath);
        Changed(AModule);
    }));
    AWorkbench.Services().Add(this);
}

TCodeInsight::~TCodeInsight() = default;

TRef<IOTACodeInsightManager> TCodeInsight::GetCodeInsightManager(int AIndex) const
{
    return AIndex == 0 ? FManager : nullptr;
}

void TCodeInsight::SetQueryContext(TRef<IOTAEditView> AView, TRef<IOTACodeInsightManager> /*AManager*/)
{
    FQueryView = std::move(AView);
}

TCodeInsight::TBuildContext TCodeInsight::BuildContextOf(const std::string& AFileName) const
{
    const auto& toolchain = TToolchain::Installed();
    TBuildRequest request;
    // These defaults serve a file that belongs to no open project: its own folder is both search
    // path and working folder.
    request.SearchPath = {ExtractFileDir(AFileName)};
    request.WorkingFolder = ExtractFileDir(AFileName);
    if (const auto* project = ProjectHolding(FWorkbench.Workspace(), AFileName)) {
        const auto evaluated = Evaluate(*project);
        // The request is assigned only once RequestFor has returned, so after a throw it still
        // holds the defaults, and the handler replaces just the paths.
        try {
            request = RequestFor(*project, evaluated, baMake);
        } catch (const std::exception&) {
            // A project that cannot be built here (another platform, a loaded package) still has its paths.
            request.SearchPath = SourceFoldersOf(*project, evaluated.Properties);
            request.WorkingFolder = project->Folder();
            request.UnitFolder = evaluated.Properties.Path("DCC_DcuOutput");
        }
    }
    return {CodeSwitches(request, toolchain), request.SearchPath, request.WorkingFolder, request.UnitFolder};
}

TLookupContext TCodeInsight::LookupContext(const std::string& AFileName) const
{
    TLookupContext context{.FileName = AFileName};
    // An open editor wins over the disk, so unsaved edits count. With neither to read, Bytes stays
    // empty and the lookup context is still returned.
    if (const auto* editor = FWorkbench.Modules().FindEditor(AFileName))
        context.Bytes = editor->GetContent();
    else if (const auto bytes = TryReadFileBytes(AFileName))
        context.Bytes = *bytes;
    // Evaluating the project can throw as well, outside the inner handler of BuildContextOf. A
    // lookup then makes do with the file's own folder.
    try {
        const auto build = BuildContextOf(AFileName);
        context.SearchFolders = build.SearchFolders;
        context.UnitFolders = {FFolder / "units", build.UnitFolder};
    } catch (const std::exception&) {
        context.SearchFolders = {ExtractFileDir(AFileName)};
        context.UnitFolders = {FFolder / "units"};
    }
    return context;
}

void TCodeInsight::Changed(TIdeModule& AModule)
{
    const auto* editor = AModule.Editor();
    if (!editor || !IsCheckedSource(editor->File().Path()))
        return;
    // A set, so a file edited ten times before the pause is checked once.
    FPending.insert(editor->File().Path());
    FPause.Restart();
}

void TCodeInsight::Forget(const std::string& AFileName)
{
    FPending.erase(AFileName);
    // Under the lock, so that a check which has just finished cannot store its findings after they are dropped.
    const std::scoped_lock lock(*FGenerationLock);
    // With no number left, isCurrent is false for any check of this file, whether queued or
    // running.
    FGenerations->erase(AFileName);
    FWorkbench.Modules().Diagnostics().Forget(AFileName);
}

TSyntaxCheck TCodeInsight::CheckOf(const std::string& AFileName) const
{
    const auto* editor = FWorkbench.Modules().FindEditor(AFileName);
    if (!editor)
        throw EInvalidOpException(AFileName + " is not open.");
    // Other open sources with unsaved edits go along, since their text on disk is out of date. The
    // checked source is left out because its text is passed separately.
    std::vector<std::pair<std::string, std::string>> overlay;
    for (const auto& module : FWorkbench.Modules().All())
        if (const auto* other = module->Editor();
            other && other != editor && other->GetModified() && IsCheckedSource(other->File().Path()))
            overlay.emplace_back(other->File().Path(), other->GetContent());
    auto build = BuildContextOf(AFileName);
    return {AFileName,           editor->GetContent(), std::move(overlay), std::move(build.CodeSwitches),
            build.WorkingFolder, FFolder.Path()};
}

void TCodeInsight::CheckPending()
{
    // The set is emptied before the loop starts, so a change noted meanwhile waits for the next
    // pause and does not disturb the iteration.
    for (const auto& file : std::exchange(FPending, {})) {
        TSyntaxCheck check;
        try {
            check = CheckOf(file);
        } catch (const std::exception&) {
            // One file that cannot be prepared, such as one no longer open, must not keep the
            // others from being checked.
            continue;
        }
        // The counter runs across all files and is not reset by Forget. If check 4 still runs when
        // its file is closed and reopened, the new check gets 5, and 4 cannot pass for it.
        const int generation = ++FLastGeneration;
        {
            const std::scoped_lock lock(*FGenerationLock);
            (*FGenerations)[file] = generation;
        }
        // The map and the lock are shared pointers, so the job keeps them alive by itself. The
        // diagnostics are held by reference and must outlive the queue's thread.
        FChecks.Post([check = std::move(check), generation, generations = FGenerations, lock = FGenerationLock,
                      &diagnostics = FWorkbench.Modules().Diagnostics()] {
            // Counted from when the job starts, so time spent waiting in the queue does not use up
            // the limit.
            const auto deadline = std::chrono::steady_clock::now() + TimeLimits::Insight::Check.Value();
            // The caller must hold the lock. isStale takes it itself and so must not be called
            // while it is held, as the mutex is not recursive.
            const auto isCurrent = [&] {
                const auto found = generations->find(check.FileName);
                return found != generations->end() && found->second == generation;
            };
            const auto isStale = [&] {
                const std::scoped_lock guard(*lock);
                return !isCurrent();
            };
            std::vector<TOTAErrorInfo> errors;
            try {
                for (const auto& message :
                     CheckSyntax(check, [&] { return isStale() || std::chrono::steady_clock::now() > deadline; }))
                    errors.push_back(ErrorOf(message));
            } catch (const std::exception&) {
                // A check that fails stores nothing, and the file's earlier findings stay.
                return;
            }
            // The test and the store share one hold of the lock; otherwise Forget could slip in
            // between, and dropped findings would come back.
            const std::scoped_lock guard(*lock);
            if (isCurrent())
                diagnostics.Set(check.FileName, std::move(errors));
        });
    }
}

} // namespace Kelm::Workbench
