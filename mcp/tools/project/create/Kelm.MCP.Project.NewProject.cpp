// project_create for a project: application, console, library or package.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/create/Kelm.MCP.Project.Create.h"
#include "mcp/tools/project/create/Kelm.MCP.Project.Creators.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Configurations.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"

#include <algorithm>

namespace Kelm::Mcp {

namespace {

// Creates a new Delphi project through the IDE's module services and reports the outcome as JSON.
// CreateNewProject wraps CreateProject, which checks platforms and target files first, lets the
// IDE build the project from a creator, enables platforms and does the first save.
// TCreationTargets keeps track of what is written until Commit; leaving earlier keeps it
// uncommitted, so the written files are taken away again. Facts gathered on the way collect in
// TNewProjectFacts, from which ProjectAnswer builds the reply. Trouble found after the save is
// reported beside the created project instead of undoing it.
TMcpProjectKind ProjectKindOf(std::string_view AKind)
{
    // The comparison is exact, and a kind that matches none of the three falls through to an
    // application.
    return AKind == "console"   ? pkConsole
           : AKind == "library" ? pkLibrary
           : AKind == "package" ? pkPackage
                                : pkApplication;
}

// Returns the refusal for the first platform that is not installed; an empty text lets the
// creation go on. Without the platform service there is nothing to ask, so the result is empty
// then too.
std::string NotInstalledPlatform(const TStringArray& APlatforms)
{
    const auto services = Supports<IOTAPlatformServices>(BorlandIDEServices());
    if (!services)
        return {};
    for (const auto& platform : APlatforms)
        if (!services->IsPlatformInstalled(platform))
            return Format(ProjectErrors::PlatformNotInstalled, platform);
    return {};
}

// Collects the platforms for which EnsurePlatformEnabled reports true, so the log line names just
// those and a project that needed no help is left unmarked.
void EnableMissingPlatforms(IOTAProject& AProject, const TStringArray& APlatforms)
{
    TStringArray enabled;
    for (const auto& platform : APlatforms)
        if (EnsurePlatformEnabled(AProject, platform))
            enabled.push_back(platform);
    if (enabled.empty())
        return;
    PluginLogDebug(Loc::FormatBoth("CreateLog.PlatformsEnabled",
                                   "project_create: the IDE did not enable %s in %s; the tool "
                                   "enabled it",
                                   Join(enabled, ", "), ExtractFileName(AProject.GetFileName())));
    // Runs before the first save in CreateProject, so that save finds the project modified and the
    // added platforms pending.
    AProject.MarkModified();
}

// Filled step by step by CreateProject and read by ProjectAnswer once the project is saved.
struct TNewProjectFacts
{
    TStringArray Files;
    bool Saved = false;
    std::string BomNote;
    TStringArray BomAdded;
    // The framework that was asked for or defaulted; ProjectAnswer compares it with the one the
    // project itself reports.
    std::string Framework;
    bool InGroup = false;
};

TMcpToolResult ProjectAnswer(const TCreateArgs& AArgs, IOTAProject& AProject, const TNewProjectFacts& AFacts)
{
    // Read back from the project rather than from the arguments, so the answer shows what the IDE
    // holds and a requested platform that did not take can be detected below.
    auto enabled = GetEnabledPlatforms(AProject);
    auto platforms = TJson::Array();
    for (const auto& platform : enabled)
        platforms.Append(platform);
    const auto reported = ProjectFrameworkType(AProject);

    auto answer = TJson::Object({{"kind", AArgs.Kind},
                                 {"project", AProject.GetFileName()},
                                 {"files", ExistingFilesJson(AFacts.Files)},
                                 {"saved", AFacts.Saved},
                                 {"lineEndingsConverted", static_cast<int64_t>(AArgs.LineEndingsConverted)}});
    AddUtf8BomAdded(answer, AFacts.BomAdded);
    answer.Add("framework", reported).Add("platforms", platforms);
    if (dynamic_cast<IOTAProjectFramework*>(&AProject))
        answer.Add("activePlatform", AProject.GetCurrentPlatform());
    answer.Add("inProjectGroup", AFacts.InGroup);

    // A non-empty list turns the reply into an error that still carries the full project data,
    // because the project exists by now.
    TStringArray problems;
    TStringArray missing;
    for (const auto& file : AFacts.Files)
        if (!FileExists(file))
            missing.push_back(ExtractFileName(file));
    if (!missing.empty())
        problems.push_back(Format(ProjectErrors::FilesMissing, Join(missing, " ")));
    if (!AFacts.BomNote.empty())
        problems.push_back(AFacts.BomNote);
    for (const auto& platform : AArgs.Platforms)
        if (std::ranges::none_of(enabled, [&](const auto& AEnabled) { return SameText(AEnabled, platform); }))
            problems.push_back(Format(ProjectErrors::PlatformNotEnabled, platform));
    if (!problems.empty())
        answer.Add("error", Format(ProjectErrors::CreatedBut, Join(problems, "; ")));

    TStringArray hints;
    if (AFacts.InGroup)
        hints.push_back("The project group is modified - save it with editor_save_all so the .groupproj lists the new "
                        "project.");
    // With VCL requested and another or no framework reported, the caller is warned of the coming
    // dialog; a request for None needs no such hint.
    if (!SameText(AFacts.Framework, "None") && !SameText(AFacts.Framework, reported))
        hints.push_back("The IDE has not set framework " + AFacts.Framework +
                        " for the project yet; it asks to enable it when the first form is added (the call then "
                        "returns with that dialog).");
    if (!hints.empty())
        answer.Add("hint", Join(hints, " "));
    return JsonResult(answer, !problems.empty());
}

/// The creation's targets then remove what was written of it.
void TakeBackProject(IOTAProject& AProject, const TRef<IOTAProjectGroup>& AGroup)
{
    // The group lets go of the project before its module is closed; the true forces the close, so
    // the IDE does not ask about saving the project being dropped.
    if (AGroup)
        AGroup->RemoveProject(AProject);
    AProject.CloseModule(true);
}

TMcpToolResult CreateProject(const TCreateArgs& AArgs)
{
    const auto modules = Supports<IOTAModuleServices>(BorlandIDEServices());
    if (!modules)
        return JsonErrorResult(Format(IdeErrors::ModuleServices));
    if (auto refusal = NotInstalledPlatform(AArgs.Platforms); !refusal.empty())
        return JsonErrorResult(refusal);

    const auto folder = ExcludeTrailingPathDelimiter(ExpandFileName(AArgs.Path));
    // Name App in folder C:\Work gives App.dpk for a package and App.dpr for the other kinds, each
    // beside App.dproj.
    const auto sourceFile = CombinePath(folder, AArgs.Name + (AArgs.Kind == "package" ? ".dpk" : ".dpr"));
    const auto projectFile = CombinePath(folder, AArgs.Name + ".dproj");
    TNewProjectFacts facts{.Files = {sourceFile, projectFile}};
    TCreationTargets targets;
    if (auto refusal = CheckTargetFiles(facts.Files, AArgs.Overwrite, targets); !refusal.empty())
        return JsonErrorResult(refusal);
    // Comes after the target check, so a refused call does not leave a new folder behind.
    targets.MakeFolder(folder);
    // The .res is registered as a further target, but is not among facts.Files and so is neither
    // checked beforehand nor listed in the answer.
    targets.Expect(ChangeFileExt(sourceFile, ".res"));

    facts.Framework = !AArgs.Framework.empty() ? AArgs.Framework : AArgs.Kind == "application" ? "VCL" : "None";
    // Fetched before the creation because it becomes the new project's owner and is needed again
    // to take the project back. With no group open it is null and the project gets no owner.
    const auto group = modules->GetMainProjectGroup();
    facts.InGroup = bool(group);
    const auto module = modules->CreateModule(NewProjectCreator({.Kind = ProjectKindOf(AArgs.Kind),
                                                                 .FileName = sourceFile,
                                                                 .Owner = group,
                                                                 .Framework = facts.Framework,
                                                                 .Platforms = AArgs.Platforms,
                                                                 .PreferredPlatform = AArgs.Platforms.front(),
                                                                 .Show = AArgs.Open,
                                                                 .Source = AArgs.Source}));
    // A module that is not a project ends the call here, still before Commit.
    const auto project = Supports<IOTAProject>(module);
    if (!project)
        return JsonErrorResult(Format(ProjectErrors::NoProjectCreated));

    EnableMissingPlatforms(*project, AArgs.Platforms);
    if (const auto failure = FirstSaveFailure(*project)) {
        TakeBackProject(*project, group);
        return JsonErrorResult(
            group ? Format(ProjectErrors::ProjectNotSavedInGroup, ExtractFileName(projectFile), *failure)
                  : Format(ProjectErrors::ProjectNotSaved, ExtractFileName(projectFile), *failure));
    }
    // From here on the files stay. The BOM step comes later, so its failure ends up as a note in
    // the answer and does not cost the caller the project.
    targets.Commit();
    facts.Saved = true;
    facts.BomNote = EnsureUtf8Bom(module, sourceFile, facts.BomAdded);
    return ProjectAnswer(AArgs, *project, facts);
}

} // namespace

TMcpToolResult CreateNewProject(const TCreateArgs& AArgs)
{
    // Stack unwinding destroys the targets in CreateProject before the handler runs, so an
    // exception thrown ahead of Commit finds them uncommitted.
    try {
        return CreateProject(AArgs);
    } catch (const std::exception& error) {
        return JsonErrorResult(CaughtErrorText(error));
    }
}

} // namespace Kelm::Mcp
