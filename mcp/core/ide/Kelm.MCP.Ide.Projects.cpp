/*
 * Turns the text by which an agent names a project or a file into the open project or path it
 * stands for, and saves projects with a report of what reached the disk. Every name look-up goes
 * through `ProjectMatches`, and a miss ends in a refusal rather than in the active project. Paths
 * are resolved against a project's folder before they are compared with its file list. A save
 * compares file times taken before and after, since the IDE's own answer can differ from what it
 * wrote.
 */
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"

#include "common/ide/Kelm.OTAHelper.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Actions.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.WrittenFiles.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Actions.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelm::Mcp {

// Null both when the IDE offers no module services and when no project is active, so callers have
// to check the result before they use it.
TRef<IOTAProject> GetActiveProject()
{
    const auto modules = IdeService<IOTAModuleServices>();
    return modules ? modules->GetActiveProject() : nullptr;
}

std::vector<TRef<IOTAProject>> GetOpenProjects()
{
    const auto modules = IdeService<IOTAModuleServices>();
    return modules ? OpenProjects(*modules) : std::vector<TRef<IOTAProject>>{};
}

std::string ProjectFileName(const IOTAProject& AProject)
{
    return ExtractFileName(AProject.GetFileName());
}

// Names are compared without regard to case, but a path counts only if it is absolute. For the
// project C:/Work/App.dproj, "app" and "APP.dproj" match, while "Work/App.dproj" does not. Blank
// text matches nothing.
bool ProjectMatches(const IOTAProject& AProject, std::string_view AText)
{
    const auto text = ToSlashes(TrimView(AText));
    const auto file = AProject.GetFileName();
    return !text.empty() &&
           (UnicodeSameText(text, ExtractFileName(file)) || UnicodeSameText(text, ExtractFileStem(file)) ||
            (IsAbsolutePath(text) && SameFile(ResolvePathCase(text), file)));
}

// The first match in the order of `GetOpenProjects` wins. Two open projects with the same name in
// different folders can be told apart only by full path.
TRef<IOTAProject> FindOpenProject(std::string_view AText)
{
    for (const auto& project : GetOpenProjects())
        if (ProjectMatches(*project, AText))
            return project;
    return nullptr;
}

std::string ProjectNotFoundText(std::string_view AText)
{
    if (TrimView(AText).empty())
        return Format(IdeErrors::ProjectRequired);
    return Format(IdeErrors::ProjectNotFound, AText);
}

TRef<IOTAProject> RequireOpenProject(std::string_view AText)
{
    if (auto project = FindOpenProject(AText))
        return project;
    throw EToolRefusal(ProjectNotFoundText(AText));
}

TPathArg GroupProjectArg()
{
    return {"project",
            "Project of the open project group - name without extension, file name, path relative to the group or "
            "full path. Required; an empty value is refused.",
            RequiredWordedByTool};
}

// Trims before it tests, so a value of blanks alone is refused like an empty one.
std::string RequireGroupProject(const TArg<std::string>& AProject)
{
    auto project = Trim(ArgString(AProject));
    if (project.empty())
        throw EToolRefusal(std::string(IdeErrors::GroupProjectRequired.English));
    return project;
}

std::string GetActiveProjectDir()
{
    return SyncOnMainThread([] {
        const auto project = GetActiveProject();
        return project ? ExtractFileDir(project->GetFileName()) : "";
    });
}

std::string ResolveProjectPath(std::string_view APath)
{
    if (APath.empty())
        return "";
    // An absolute path needs no project, which spares it the trip to the main thread. Without an
    // active project the folder is empty too, and a relative path is then passed on with nothing
    // put in front of it.
    const auto folder = IsAbsolutePath(APath) ? "" : GetActiveProjectDir();
    return ResolvePathCase(folder.empty() ? ToSlashes(APath) : CombinePath(folder, APath));
}

std::string ResolveAgainstProject(const IOTAProject& AProject, std::string_view APath)
{
    return APath.empty() ? std::string() : ExpandFileNameCase(ToSlashes(APath), ExtractFileDir(AProject.GetFileName()));
}

// Tries three rules from strict to loose: the same spelling, the same file on disk, and last a
// spelling that differs only in letter case. The result is the project's own entry, not the
// expanded path, so it can be handed back to the project as it stands.
std::optional<std::string> FindProjectFile(const IOTAProject& AProject, std::string_view APath)
{
    const auto wanted = ResolveAgainstProject(AProject, APath);
    if (wanted.empty())
        return std::nullopt;
    const auto folder = ExtractFileDir(AProject.GetFileName());
    const auto files = AProject.GetCompleteFileList();
    // Runs parallel to `files`: the position found here is used as the index there, so no entry
    // may be skipped or reordered.
    std::vector<std::string> expanded;
    expanded.reserve(files.size());
    for (const auto& file : files)
        expanded.push_back(ExpandFileName(ToSlashes(file), folder));
    // An entry spelt as wanted is the rule; only without one is the disk asked about each of the project's entries.
    if (const auto spelt = std::ranges::find(expanded, wanted); spelt != expanded.end())
        return files[static_cast<size_t>(spelt - expanded.begin())];
    for (size_t i = 0; i < files.size(); ++i)
        if (SameFile(expanded[i], wanted))
            return files[i];
    std::optional<std::string> found;
    for (size_t i = 0; i < files.size(); ++i)
        if (SameText(expanded[i], wanted)) {
            // A second entry that fits makes the name ambiguous. With Unit1.pas and UNIT1.pas both
            // listed and neither the wanted file, "unit1.pas" yields nothing rather than a guess.
            if (found)
                return std::nullopt;
            found = files[i];
        }
    return found;
}

bool IsHostPackageFile(std::string_view AFileName)
{
    return StartsWithText(ExtractFileName(AFileName), "Kelm_IdeHost");
}

std::optional<bool> HasUnsavedChanges()
{
    TCustomAction* saveAll = FindIdeAction("FileSaveAllCommand");
    if (!saveAll)
        return std::nullopt;
    // The action is brought up to date first, so that its enabled state answers for now and not
    // for an earlier moment.
    saveAll->Update();
    return saveAll->Enabled();
}

std::optional<TFileTime> FileModifiedTime(const std::string& APath)
{
    const auto facts = GetFileFacts(APath);
    return facts ? std::optional(facts->Modified) : std::nullopt;
}

// Settings files are refused before anything is touched. On success `Warning` is empty and `Saved`
// keeps its default of false, so callers must look at `Warning` before they read `Saved`.
TProjectSaveOutcome SaveProjectModule(IOTAModule& AModule)
{
    if (auto refusal = SettingsModuleRefusal(&AModule); !refusal.empty())
        throw EToolRefusal(refusal);
    const auto file = AModule.GetFileName();
    const TModules modules{TRef<IOTAModule>(&AModule)};
    // The ages and the time below have to be taken before `Save`, or there is nothing to compare
    // with afterwards.
    auto ages = SnapshotFileAges(modules);
    const auto before = FileModifiedTime(file);
    // Stands when `Save` returns false without throwing. An exception replaces it with its
    // message, or with its class name if the message is empty, so a failed save never has an empty
    // warning.
    std::string warning = "The save was called off";
    try {
        if (AModule.Save(false, true))
            return {.Written = FilesWrittenSince(std::move(ages), modules)};
    } catch (const std::exception& error) {
        warning = *error.what() ? error.what() : ExceptionClassName(error);
    }
    const auto after = FileModifiedTime(file);
    // A troubled save still counts as done if the file has a new time, which includes a file that
    // did not exist before, or if the IDE holds nothing unsaved. When the IDE cannot be asked, the
    // empty optional is not equal to false and so does not count as saved.
    return {warning, (after && after != before) || HasUnsavedChanges() == false,
            FilesWrittenSince(std::move(ages), modules)};
}

bool AddProjectSaveOutcome(TJson& AJson, const TProjectSaveOutcome& AOutcome)
{
    AJson.Add("written", TJson::ArrayOf(AOutcome.Written));
    if (AOutcome.Warning.empty())
        return false;
    AJson.Add("saveWarning", fmt::format(R"(The IDE reported "{}" while saving the project.{})", AOutcome.Warning,
                                         KnownIdeIssueHint(AOutcome.Warning)));
    AJson.Add("saved", AOutcome.Saved);
    // An answer that already has an "error" keeps it, and the failed save goes under "saveError"
    // beside it.
    if (!AOutcome.Saved)
        AJson.Add(AJson.Has("error") ? "saveError" : "error", Format(IdeErrors::NotSaved));
    return !AOutcome.Saved;
}

} // namespace Kelm::Mcp
