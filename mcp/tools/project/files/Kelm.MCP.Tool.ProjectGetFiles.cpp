// project_list_files and project_list_units.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "platform/ide/IdeServices.h"

namespace Kelm::Mcp {

namespace {

constexpr char ListFilesDescription[] =
    "Lists ALL fully qualified file names of the Delphi project named by \"project\", including files that do NOT "
    "appear in the Project Manager (e.g. the project .res). Complements project_list_units, which lists only "
    "project-manager modules with their unit/form names. IOTAProject.GetCompleteFileList.";

constexpr char ListUnitsDescription[] =
    "Lists all units/files in the Delphi project named by \"project\" with name, file path and form name";

struct TProjectArgs
{
    // A fresh argument object gets its project argument from OpenProjectArg(), the same helper the
    // remove and rename tools use.
    TPathArg Project = OpenProjectArg();
};

/// Without the IDE lock: these only read.
TMcpToolResult DescribeProject(const TProjectArgs& AArgs, TJson (*ADescribe)(const IOTAProject&))
{
    // The callback captures AArgs and ADescribe by reference, which works because
    // SyncToolOnMainThread hands back the callback's own result. Lookup and query stay together in
    // this one callback, so the project found is the one described.
    return SyncToolOnMainThread([&]() -> TMcpToolResult {
        // Tested before the lookup, so that absent module services get their own error instead of
        // looking like an unknown project name.
        if (!Supports<IOTAModuleServices>(BorlandIDEServices()))
            return JsonErrorResult(Format(IdeErrors::ModuleServices));
        const auto name = ArgString(AArgs.Project);
        const auto project = FindOpenProject(name);
        if (!project)
            return JsonErrorResult(ProjectNotFoundText(name));
        try {
            // ADescribe is the only part that differs between the two tools. A std::exception
            // thrown while it walks the project becomes a JSON error result here.
            return JsonResult(ADescribe(*project));
        } catch (const std::exception& error) {
            return JsonErrorResult(CaughtErrorText(error));
        }
    });
}

TJson FilesOf(const IOTAProject& AProject)
{
    auto files = TJson::Array();
    for (const auto& file : AProject.GetCompleteFileList())
        files.Append(file);
    // Taken before the array is moved into the answer. Braced initializers are evaluated from left
    // to right, so a Count() call written inside the braces would read an array that had already
    // been moved from.
    const auto count = files.Count();
    return TJson::Object({{"files", std::move(files)}, {"count", count}});
}

TJson UnitsOf(const IOTAProject& AProject)
{
    auto units = TJson::Array();
    // A project without modules gives an empty "units" array, not an error. Unlike the file list,
    // this answer carries no count.
    for (const auto& unit : ProjectModules(AProject))
        units.Append(TJson::Object({{"name", unit.Name}, {"fileName", unit.FileName}, {"formName", unit.FormName}}));
    return TJson::Object({{"units", std::move(units)}});
}

} // namespace

void RegisterFileListTools(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, ProjectErrorText);
    ARegistry.Add({.Name = "project_list_files",
                   .Description = ListFilesDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  [](const TProjectArgs& AArgs) { return DescribeProject(AArgs, FilesOf); });
    ARegistry.Add({.Name = "project_list_units",
                   .Description = ListUnitsDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  [](const TProjectArgs& AArgs) { return DescribeProject(AArgs, UnitsOf); });
}

} // namespace Kelm::Mcp
