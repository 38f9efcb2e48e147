/*
 * Makes the IDE read an open file again from disk, at the cost of unsaved changes in the editor.
 * The path is resolved and checked on disk first, and only then does the main thread look for the
 * module and trigger the reload. Failed checks come back as error results that name the path.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tools.BareErrors.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"
#include "platform/os/Files.h"

namespace Kelm::Mcp {
namespace {

constexpr char Description[] =
    "Reloads a file in the IDE from disk, discarding any unsaved editor changes. The file must already be "
    "open in the IDE. Useful after external modifications (e.g. file_write on a file that was closed, then "
    "re-opened). WARNING: Does not prompt to save - unsaved changes are lost. CAUTION: Reloading Delphi "
    "source files (.pas) after external writes can corrupt the IDE's internal uses-clause cache, leading to "
    "mangled unit names on next save. Prefer IDE editor tools (editor_replace_block, editor_insert_block) "
    "over external write + reload.";

struct TReloadArgs
{
    // An empty name is reported by ReloadFile itself, with the tool's own wording.
    TPathArg FileName{"fileName", "Full path of the file to reload", RequiredWordedByTool};
};

TMcpToolResult Reload(const std::string& APath)
{
    // Only files that are already open may be reloaded, so the module is looked up before the
    // reload is tried.
    if (!RequireIdeService<IOTAModuleServices>(EditorErrors::BareModuleServices)->FindModule(APath))
        return ErrorResult(Format(EditorErrors::NotOpenForReload, APath));
    // The reload can report failure without throwing; its result is therefore turned into an error
    // here.
    if (!RequireIdeService<IOTAActionServices>(EditorErrors::BareActionServices)->ReloadFile(APath))
        return ErrorResult(Format(EditorErrors::NotReloaded, APath));
    return JsonResult(TJson::Object({{"file", APath}, {"reloaded", true}}));
}

TMcpToolResult ReloadFile(const TReloadArgs& AArgs)
{
    const auto path = ResolveProjectPath(NonBlankArg(AArgs.FileName, EditorErrors::BareFileNameRequired.English));
    // Checked before the thread switch, so a file missing on disk never reaches the reload and the
    // editor keeps its content.
    if (!FileExists(path))
        return ErrorResult(Format(EditorErrors::BareNotFound, path));
    return SyncToolOnMainThread(WithBareErrors([&] { return Reload(path); }));
}

} // namespace

void RegisterReloadFileTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, EditorErrorText);
    ARegistry.Add({.Name = "editor_reload_file",
                   .Description = Description,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  ReloadFile);
}

} // namespace Kelm::Mcp
