// project_remove_from_group. Closing a project may raise a question, so the work is posted and the call watches for it.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wait.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "platform/ide/Debugger.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/TimeLimits.h"

namespace Kelm::Mcp {

namespace {

// This text promises the fields "closed", "warning" and "pendingSave" and the order in which a
// neighbour becomes active, so it must change together with DescribeRemoval and
// RemoveProjectFromGroup.
constexpr char Description[] =
    "Removes a project from the open project group and closes it, like \"Remove Project\" in the Project "
    "Manager (IOTAProjectGroup.RemoveProject, then the project module is closed) - the counterpart to "
    "project_open with newGroup=false. No file is deleted, and the other projects stay open. Refused while "
    "the project source (.dpr/.dpk) has unsaved changes - save it first. If the project is the active one, "
    "its neighbour in the group becomes active first; the only project of a group is not removed. Returns "
    "the removed project, the remaining projects, the active project, \"closed\" (false plus a \"warning\" "
    "if the IDE kept the project module open) and \"pendingSave\": the .groupproj on disk changes only when "
    "the group is saved - editor_save_current_file with the .groupproj writes just it, editor_save_all "
    "everything. If the IDE still asks a question while removing or closing (for example about unsaved "
    "project options), the call returns at once with that dialog (question, buttons, handle) instead of "
    "hanging; answer it with ide_click_dialog, the removal then continues. The IDE is shared by every "
    "session: make sure nobody else is working in the project before removing it.";

constexpr char StillOpenWarning[] =
    "The project is out of the group, but its module is still open - the IDE did not close it. Close it with "
    "editor_close_file (forceSave=false discards unsaved project changes, true saves them).";

// Goes with each successful answer, also when the module stayed open, because the removal changes
// the group in memory and not its file.
constexpr char SaveHint[] =
    "The .groupproj on disk still lists the project until the group is saved: editor_save_current_file with "
    "the .groupproj writes just the group, editor_save_all writes it together with every other unsaved file "
    "in the IDE. project_open with newGroup=false adds the project again.";

constexpr char DialogHint[] =
    "Answer it with ide_click_dialog(handle, button) - the removal continues once the dialog is answered. "
    "Then check the group with ide_list_open_modules; the outcome is written to the Kelm tab of the IDE "
    "message window.";

struct TRemoveArgs
{
    TPathArg Project{
        "project",
        "Name or path of the project to remove (e.g. \"MyApp.dproj\"); it must be part of the open project group.",
        RequiredWordedByTool};
};

// Compares addresses, not names, so AProject must be the very object that the group holds. A
// project that is open outside the group gives no index, which the caller turns into an error.
std::optional<int> IndexInGroup(const IOTAProjectGroup& AGroup, const IOTAProject& AProject)
{
    for (int i = 0; i < AGroup.GetProjectCount(); ++i)
        if (AGroup.GetProject(i) == &AProject)
            return i;
    return std::nullopt;
}

void RefuseUnsavedSources(const TRef<IOTAProject>& AProject)
{
    // Collects all unsaved files first, so that one refusal names them together.
    TStringArray files;
    for (const auto& editor : ModuleEditors(AProject))
        if (editor->GetModified())
            files.push_back(editor->GetFileName());
    if (!files.empty())
        throw EToolRefusal(Format(ProjectErrors::UnsavedSources, ProjectFileName(*AProject), Join(files, ", ")));
}

/// Closing the project would pull the program away from the session that debugs it, which may be another agent's.
void RefuseWhileItsProgramIsDebugged(const IOTAProject& AProject)
{
    const auto debugger = IdeService<IOTADebuggerServices>();
    const auto options = AProject.GetProjectOptions();
    // Without a debugger service or project options there is no process or target to compare, so
    // the removal is not held up.
    if (!debugger || !options)
        return;
    const auto program = options->GetTargetName();
    // Compares the file that the process runs with the target of the project, so a program under
    // debug that belongs to another project does not block the removal.
    for (int i = 0; i < debugger->GetProcessCount(); ++i)
        if (const auto process = debugger->GetProcess(i); process && SameFile(process->GetExeName(), program))
            throw EToolRefusal(
                Format(ProjectErrors::ProgramDebugged, ProjectFileName(AProject), ExtractFileName(program)));
}

void ActivateNeighbour(IOTAProjectGroup& AGroup, int AIndex)
{
    // Must come first: with a single project, the choice below would ask for index -1.
    if (AGroup.GetProjectCount() == 1)
        throw EToolRefusal(Format(ProjectErrors::OnlyProject, ProjectFileName(*AGroup.GetProject(0)),
                                  ExtractFileName(AGroup.GetFileName())));
    // Takes the next project, or the previous one at the end of the list: of three projects, index
    // 1 passes on to 2, and index 2 to 1.
    AGroup.SetActiveProject(*AGroup.GetProject(AIndex + 1 < AGroup.GetProjectCount() ? AIndex + 1 : AIndex - 1));
}

// Reads the group as it is now, so it must run after the removal for "remainingProjects" to leave
// the project out.
TJson DescribeRemoval(const IOTAProjectGroup& AGroup, const std::string& AFile, bool AActiveChanged, bool AClosed)
{
    auto remaining = TJson::Array();
    for (const auto& project : GroupProjects(AGroup))
        remaining.Append(ProjectFileName(*project));
    const auto active = AGroup.GetActiveProject();
    auto answer = TJson::Object({{"removed", AFile},
                                 {"projectGroup", AGroup.GetFileName()},
                                 {"remainingProjects", remaining},
                                 {"activeProject", active ? TJson(ProjectFileName(*active)) : TJson()},
                                 {"activeProjectChanged", AActiveChanged},
                                 {"closed", AClosed}});
    if (!AClosed)
        answer.Add("warning", StillOpenWarning);
    // May have no answer; "pendingSave" is then null, which a caller can tell from an empty
    // result.
    const auto unsaved = HasUnsavedChanges();
    return answer.Add("pendingSave", unsaved ? TJson(*unsaved) : TJson()).Add("hint", SaveHint);
}

// The refusals come before the first change, so a refused call leaves the group and its active
// project as they were. After that the order is fixed: activate a neighbour, remove, check, close,
// describe.
TMcpToolResult RemoveProjectFromGroup(const TRemoveArgs& AArgs)
{
    const auto modules = RequireModuleServices();
    const auto group = modules->GetMainProjectGroup();
    if (!group)
        return JsonErrorResult(Format(ProjectErrors::NoGroup));
    const auto project = RequireOpenProject(ArgString(AArgs.Project));
    // Kept because the module is looked up by this name again after the close, and the answer
    // reports it as "removed".
    const auto file = project->GetFileName();
    const auto name = ExtractFileName(file);
    const auto groupName = ExtractFileName(group->GetFileName());
    const auto index = IndexInGroup(*group, *project);
    if (!index)
        return JsonErrorResult(Format(ProjectErrors::NotInGroup, name, groupName));
    RefuseUnsavedSources(project);
    RefuseWhileItsProgramIsDebugged(*project);

    // Has to be read before the removal; afterwards the project can no longer be the active one,
    // and "activeProjectChanged" would be wrong.
    const bool wasActive = group->GetActiveProject() == project;
    if (wasActive)
        ActivateNeighbour(*group, *index);
    group->RemoveProject(*project);
    // RemoveProject is not taken at its word: if the project is still listed, the call ends here
    // and its module stays open.
    if (IndexInGroup(*group, *project))
        return JsonErrorResult(Format(ProjectErrors::StillInGroup, name, groupName));
    // The removal itself may have closed the module, so it is looked up first.
    if (modules->FindModule(file))
        project->CloseModule(false);
    // Comes before DescribeRemoval, which asks for the unsaved changes that "pendingSave" reports.
    group->MarkModified();
    return JsonResult(DescribeRemoval(*group, file, wasActive, !modules->FindModule(file)));
}

// An error result, since the removal is not finished, but one that carries the dialog and the hint
// a client needs to answer it.
TMcpToolResult RemovalDialogResult(const TDialogInfo& ADialog, std::string_view AProject)
{
    return JsonErrorResultWith(
        Format(ProjectErrors::RemovalWaiting, AProject, ADialog.Label()),
        TJson::Object({{"dialogOpen", true}, {"dialog", DialogQuestionJson(ADialog, false)}, {"hint", DialogHint}}));
}

TMcpToolResult RemoveFromGroup(const TRemoveArgs& AArgs)
{
    const TIdeLock lock;
    // The call ends in one of three ways: with the result of the removal, with the dialog that
    // holds it up, or with the timeout error. The limit and the seconds in its text both come from
    // GroupRemoval, so they cannot drift apart.
    return RunUnlessBlocked(
        [&AArgs] { return RemoveProjectFromGroup(AArgs); }, TimeLimits::Mcp::GroupRemoval.Value(),
        [&](const TDialogInfo& ADialog) { return RemovalDialogResult(ADialog, ArgString(AArgs.Project)); },
        [&] {
            return JsonErrorResult(Format(ProjectErrors::RemovalTimedOut, ArgString(AArgs.Project),
                                          TimeLimits::Mcp::GroupRemoval.SecondsText()));
        });
}

} // namespace

void RegisterRemoveFromGroupTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, ProjectErrorText);
    // Idempotent holds because a repeated call no longer finds the project in the group and ends
    // in an error before it changes anything.
    ARegistry.Add({.Name = "project_remove_from_group",
                   .Description = Description,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  RemoveFromGroup, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
