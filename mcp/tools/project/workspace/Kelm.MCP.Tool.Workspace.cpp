// project_get_info, project_set_active and project_open: how an agent finds its way into the workspace.
#include "common/ide/Kelm.OTAHelper.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Configurations.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"

namespace Kelm::Mcp {

namespace {

// Agents read this text to choose between the tools, and OpenOnMainThread and CloseEverything keep
// its promises: the default of newGroup, the refusal on unsaved changes and the error when the new
// group does not stand. A change there needs the same change here.
constexpr char OpenDescription[] =
    "Opens a Delphi project or project group (.dproj / .dpr / .groupproj) FROM DISK into the IDE "
    "(IOTAActionServices.OpenProject) - the counterpart to project_set_active, which only switches between "
    "projects ALREADY OPEN in the current group. Use this to load a project the IDE has not opened yet "
    "(agentic bootstrapping: create -> open -> add_file -> compile). newGroup=false (default) adds it to the "
    "current project group without closing anything; newGroup=true first CLOSES all open files and projects "
    "(IOTAModuleServices.CloseAll) and then opens the target as a NEW group - also when it, or projects of "
    "it, were already open, so it is reloaded fresh (tears down the current workspace - use with care). It "
    "is refused while the IDE holds unsaved changes: save them (editor_save_all) or discard them first. If "
    "the new group still does not stand afterwards, the call returns an error naming what is open. A project "
    "added with newGroup=false becomes part of the open group and is written into its .groupproj when the "
    "group is saved (an autosave on compile included). To take a single project out of the group again, use "
    "project_remove_from_group.";

struct TDescribeArgs
{
    TPathArg Project = OpenProjectArg();
};

struct TSetActiveArgs
{
    // SetActiveProject words the refusal of a blank name itself, with the same not-found text that
    // its other callers read.
    TPathArg Project{"project",
                     "Project name with or without extension (e.g. \"MyApp\" or \"MyApp.dproj\") or full file path",
                     RequiredWordedByTool};
};

struct TOpenArgs
{
    TPathArg Path{"path", "Full path of the .dproj/.dpr/.groupproj to open.", Required};
    TArg<bool> NewGroup{"newGroup",
                        "True = close all open files and projects, then open the target as a new project group "
                        "(refused while unsaved changes exist); false (default) = add to the current group."};
};

// File names of the open projects in the order GetOpenProjects gives them, joined with ", " for
// error texts. With no project open the result is an empty string.
std::string OpenProjectNames()
{
    TStringArray names;
    for (const auto& project : GetOpenProjects())
        names.push_back(ProjectFileName(*project));
    return Join(names, ", ");
}

// Reads live IDE interfaces, so it has to run on the main thread; DescribeProject is the way in.
TMcpToolResult DescribeOnMainThread(const TDescribeArgs& AArgs)
{
    // Called for its check alone; the result is not used.
    RequireModuleServices();
    const auto project = RequireOpenProject(ArgString(AArgs.Project));
    auto info = TJson::Object({{"name", ProjectFileName(*project)},
                               {"fileName", project->GetFileName()},
                               {"guid", project->GetProjectGUID().ToString()},
                               {"moduleCount", project->GetModuleCount()}});
    // "platform" and "configuration" are optional in the answer. A project without configurations
    // gets neither, and one without an active configuration gets the platform alone.
    if (const auto configurations = ProjectConfigurations(*project)) {
        info.Add("platform", configurations->GetActivePlatformName());
        if (const auto active = configurations->GetActiveConfiguration())
            info.Add("configuration", active->GetName());
    }
    return JsonResult(info);
}

TMcpToolResult DescribeProject(const TDescribeArgs& AArgs)
{
    // The lambda borrows AArgs. That works because the call hands back the lambda's result, so
    // AArgs still exists while the lambda runs.
    return SyncToolOnMainThread([&] { return DescribeOnMainThread(AArgs); });
}

// Looks the project up among the open ones and makes it the active one of the main group. An
// unknown name is answered with the list of open projects, so that the agent can correct itself in
// the next call.
TMcpToolResult ActivateProject(const std::string& AName)
{
    const auto modules = RequireModuleServices();
    const auto project = FindOpenProject(AName);
    if (!project)
        return TextErrorResult(Format(IdeErrors::ProjectNotFoundAmong, AName, OpenProjectNames()));
    // A project can be open without a group. There is nothing to switch then, so the call reports
    // success and changes nothing.
    const auto group = modules->GetMainProjectGroup();
    if (!group)
        return "Active project is already: " + ProjectFileName(*project) + " (no project group)";
    group->SetActiveProject(*project);
    return "Active project set to: " + ProjectFileName(*project);
}

TMcpToolResult SetActiveProject(const TSetActiveArgs& AArgs)
{
    // Held until the function returns, so it spans the lookup and the switch on the main thread.
    const TIdeLock lock;
    const auto name = ArgString(AArgs.Project);
    // A name of blanks alone ends here. Any other name goes on as it was given, untrimmed.
    if (TrimView(name).empty())
        return TextErrorResult(ProjectNotFoundText(name));
    return SyncToolOnMainThread([&] { return ActivateProject(name); });
}

// Throws EToolRefusal instead of returning a result, which ends OpenOnMainThread before it opens
// anything.
void CloseEverything(IOTAModuleServices& AModules, const std::string& APath)
{
    // Has to come before CloseAll, because once the files are closed there is nothing left to ask
    // about.
    if (HasUnsavedChanges() == true)
        throw EToolRefusal(Format(ProjectErrors::UnsavedBeforeNewGroup));
    if (!AModules.CloseAll())
        throw EToolRefusal(Format(ProjectErrors::CloseAllFailed, ExtractFileName(APath)));
}

/// Empty if the IDE now holds that group or project, and nothing else.
std::string NewGroupMismatchText(const IOTAModuleServices& AModules, const std::string& APath)
{
    // For a group file the main group's own path decides; the projects in it are not compared.
    // With no group open the text names "(none)".
    if (HasExtension(APath, ".groupproj")) {
        const auto group = AModules.GetMainProjectGroup();
        if (group && SameFile(group->GetFileName(), APath))
            return "";
        return Format(ProjectErrors::GroupStill, group ? ExtractFileName(group->GetFileName()) : "(none)",
                      OpenProjectNames());
    }
    // The IDE is asked for the module, because a program source opens its project.
    const auto projects = GetOpenProjects();
    // App.dpr passes if its module is the one open project. Two open projects fail even if the
    // target is one of them, and with none open the size test stops before projects[0] is read.
    const bool alone = projects.size() == 1 && projects[0] == Supports<IOTAProject>(AModules.FindModule(APath));
    return alone ? "" : Format(ProjectErrors::OpenProjects, OpenProjectNames());
}

// A file that is open already counts as opened, but only as a project or group: a unit or text file that the
// editor holds is no project, whatever the open call answered.
bool IsOpenAsProject(const IOTAModuleServices& AModules, const std::string& APath)
{
    const auto module = AModules.FindModule(APath);
    return Supports<IOTAProject>(module) || Supports<IOTAProjectGroup>(module);
}

// Checks the path and the IDE services first, then closes, opens and verifies. A mistyped path
// therefore costs the user nothing, even with ANewGroup set.
TMcpToolResult OpenOnMainThread(const std::string& APath, bool ANewGroup)
{
    if (!FileExists(APath))
        return TextErrorResult(Format(TextFileErrors::Failed, Format(TextFileErrors::NotFound), APath));
    const auto actions = IdeService<IOTAActionServices>();
    if (!actions)
        return TextErrorResult(Format(ProjectErrors::ActionServices));
    const auto modules = RequireModuleServices();
    if (ANewGroup)
        CloseEverything(*modules, APath);
    // A false from OpenProject is not final: a target that the IDE already holds as a project or
    // group counts as opened.
    if (!actions->OpenProject(APath, ANewGroup) && !IsOpenAsProject(*modules, APath))
        return TextErrorResult(Format(ProjectErrors::OpenFailed, APath));

    const auto name = ExtractFileName(APath);
    if (!ANewGroup)
        return "Opened project: " + name + " (added to current group)";
    // The new group is verified after opening, because the open call's answer does not tell
    // whether other projects are still there.
    if (const auto mismatch = NewGroupMismatchText(*modules, APath); !mismatch.empty())
        return TextErrorResult(Format(ProjectErrors::NewGroupFailed, name, mismatch));
    return "Opened project: " + name + " (new project group)";
}

TMcpToolResult OpenProject(const TOpenArgs& AArgs)
{
    const TIdeLock lock;
    // Tested before ResolveProjectPath, so that a blank path gets its own error and is not
    // resolved.
    if (TrimView(ArgString(AArgs.Path)).empty())
        return TextErrorResult(Format(ProjectErrors::PathRequired));
    const auto path = ResolveProjectPath(ArgString(AArgs.Path));
    const bool newGroup = ArgBool(AArgs.NewGroup);
    return SyncToolOnMainThread([&] { return OpenOnMainThread(path, newGroup); });
}

} // namespace

void RegisterWorkspaceTools(TToolRegistry& ARegistry)
{
    // The object is named so that it lives across the three Add calls below; an unnamed temporary
    // would be gone before the first.
    const TToolFamily family(ARegistry, ProjectErrorText);
    ARegistry.Add(
        {.Name = "project_get_info",
         .Description =
             "Returns information about the Delphi project named by \"project\" (name, path, platform, configuration, "
             "GUID, module count)",
         .Annotations = {.ReadOnly = true},
         .ReturnType = mrtJson},
        DescribeProject);
    // This tool and project_open change the workspace, so both are refused while a dialog is open.
    // project_get_info only reads and does without that option.
    ARegistry.Add({.Name = "project_set_active",
                   .Description = "Sets the active project in the project group by name or file path",
                   .Annotations = {.Idempotent = true}},
                  SetActiveProject, {.RefuseIfDialogOpen = true});
    ARegistry.Add({.Name = "project_open", .Description = OpenDescription, .Annotations = {.Idempotent = true}},
                  OpenProject, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
