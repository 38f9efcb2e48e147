// project_remove_file.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "mcp/tools/project/files/Kelm.MCP.Project.SourceRepair.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Path.h"

#include <algorithm>

namespace Kelm::Mcp {

namespace {

constexpr char Description[] =
    "Removes a file from the Delphi project named by \"project\" (IOTAProject.RemoveFile) - the counterpart to "
    "project_add_file. Pass the fully qualified path. Writes the IDE project model only; the .dpr/.dproj on disk "
    "change when the project is saved, so save it (editor_save_all) before building outside the IDE or committing. "
    "Use project_list_units or project_list_files to find the exact path. The uses/contains clause of the .dpr/.dpk "
    "is kept as it was and only the one entry is taken out: the IDE's own rewrite of that clause (which drops "
    "comments and blank lines) is undone and reported in the result. Comments and blank lines the IDE drops between "
    "the {$R} directives above the clause are written back as well. Everything else stays as the IDE left it - "
    "notably a removed Application.CreateForm line of an auto-created form. A project source with LF line endings "
    "is converted to CRLF first (the IDE miscalculates its write positions in such a file) and the result says so. "
    "The single exception is an entry that is the ONLY one in the clause - an empty clause is not valid source, so "
    "the IDE's own text is kept there and the result says so. Removing any other file (a .rc, for example) works the "
    "same way: if the IDE rewrites the clause although the file is no entry in it, the previous clause is written "
    "back unchanged - unless the IDE changed its entries, which the result then reports. The {$R} directive of a .rc "
    "goes with the file. Do NOT hand-edit the .dpr/.dproj on disk - that desyncs the IDE buffer.";

struct TRemoveFileArgs
{
    TPathArg Path{"path", "Fully qualified path of the file to remove from the project.", Required};
    TPathArg Project = OpenProjectArg();
};

// Does the removal in a fixed order: find the entry, ask for a refusal, capture the source,
// remove, repair. Up to the capture, each return leaves before RemoveFile is reached. Results are
// plain text here, matching the tool's mrtString return type.
TMcpToolResult RemoveFromProject(const std::string& APath, const std::string& AProject)
{
    if (!Supports<IOTAModuleServices>(BorlandIDEServices()))
        return TextErrorResult(Format(IdeErrors::ModuleServices));
    const auto project = FindOpenProject(AProject);
    if (!project)
        return TextErrorResult(ProjectNotFoundText(AProject));
    // Declared outside the try block so that the handler can still read Converted and mention a
    // line ending conversion that took place before the failure.
    TCapturedSource source;
    try {
        // The agent names the very entry, so a relative path names none.
        const auto entry = IsAbsolutePath(APath) ? FindProjectFile(*project, APath) : std::nullopt;
        // A relative path ends up here too, since it yields no entry. The error quotes the path
        // just as the caller gave it.
        if (!entry)
            return TextErrorResult(Format(ProjectErrors::NotInProject, APath));
        const auto editor = FindProjectSourceEditor(*project);
        // Decided from the entry the project holds, not from the argument. The flag picks both the
        // refusal check and the kind of repair.
        const bool isUnit = HasExtension(*entry, ".pas");
        // Only .pas entries are asked for a refusal; for other files the text stays empty and the
        // removal goes on. The check stands before the capture because capturing may already
        // convert the line endings.
        if (auto refusal = isUnit ? RemovalRefusal(editor, *entry) : std::string(); !refusal.empty())
            return TextErrorResult(refusal);
        // Has to come before RemoveFile: the repair below needs the text as it was before the IDE
        // rewrote it.
        source = CaptureProjectSource(editor);
        project->RemoveFile(*entry);
        auto text = "Removed from project: " + ExtractFileName(*entry) + LineBreakNote(source.Converted);
        // For a unit the repair needs the entry, because that one entry must stay out of the
        // clause that is put back. For another file, such as App.rc, the clause should not have
        // changed, so the captured source alone is enough.
        text += isUnit ? RepairAfterRemove(source, *entry) : RepairUnchangedClause(source);
        return text;
    } catch (const std::exception& error) {
        // A repair that throws also lands here, after RemoveFile has run. An error result
        // therefore does not prove that the file is still in the project.
        return TextErrorResult(CaughtErrorText(error) + LineBreakNote(source.Converted));
    }
}

TMcpToolResult RemoveFile(const TRemoveFileArgs& AArgs)
{
    return WithIde([&] { return RemoveFromProject(ArgString(AArgs.Path), ArgString(AArgs.Project)); });
}

} // namespace

void RegisterRemoveFileTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, ProjectErrorText);
    // Repeating the call changes nothing further: once the entry is gone, the lookup fails and the
    // call ends with the not-in-project error before any capture.
    ARegistry.Add({.Name = "project_remove_file",
                   .Description = Description,
                   .Annotations = {.Destructive = true, .Idempotent = true},
                   .ReturnType = mrtString},
                  RemoveFile, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
