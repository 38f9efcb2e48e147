/*
 * Registers the tool that lists the open modules; OpenModulesJson builds the whole answer and runs
 * through SyncOnMainThread, because the IDE's Tools API belongs to the main thread.
 */
#include "mcp/resources/Kelm.MCP.Resource.OpenModules.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"

namespace Kelm::Mcp {
namespace {

// The field modified has three states, and null must not be read as false: it marks a project or
// group that may hold unsaved options.
constexpr char Description[] =
    "Returns a list of all currently open modules (files) in the IDE with their file paths and modified "
    "status. unsavedChanges is the IDE's own verdict whether anything at all is unsaved (its \"Save All\" "
    "command is enabled). modified comes from the module's editors; a project or project group can also be "
    "unsaved WITHOUT a modified editor - changed options or settings stored in the .dproj/.groupproj - and "
    "the Tools API has no getter for that. Such modules report modified:null (unknown) while the IDE has "
    "unsaved changes, and false only when the IDE confirms there are none. editor_save_current_file with a "
    ".dproj/.groupproj saves one of them, editor_save_all saves them all.";

} // namespace

void RegisterOpenModulesTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, EditorErrorText);
    // Carries no RefuseIfDialogOpen, so this registration does not ask for a refusal while a
    // dialog is up.
    ARegistry.Add({.Name = "ide_list_open_modules",
                   .Description = Description,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  [] { return JsonResult(SyncOnMainThread(OpenModulesJson)); });
}

} // namespace Kelm::Mcp
