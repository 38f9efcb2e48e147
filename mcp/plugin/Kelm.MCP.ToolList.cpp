/*
 * Fills the server's tool registry from one table of function pointers, one entry for each family
 * of tools. RegisterTools walks the table from top to bottom, so the position of an entry decides
 * where its tools appear to clients. A new family needs an entry in the table, since nothing else
 * here would call its function.
 */
#include "mcp/plugin/Kelm.MCP.ToolList.h"

#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

namespace Kelm::Mcp {
namespace {

using TToolRegistration = void (*)(TToolRegistry&);

// Clients list the tools in this order, and docs/tools.md follows it.
constexpr TToolRegistration ToolRegistrations[] = {
    RegisterWindowTools,
    RegisterCaptureWindowTool,
    RegisterControlTools,
    RegisterDialogTools,
    RegisterIntrospectTool,
    RegisterEventLogTool,
    RegisterRunTool,
    RegisterRunControlTools,
    RegisterBreakpointTools,
    RegisterThreadTools,
    RegisterEvaluationTools,
    RegisterAppUiTreeTool,
    RegisterAppInvokeTool,
    RegisterGetMenuTool,
    RegisterInvokeMenuTool,
    RegisterAppInputTool,
    RegisterAppCaptureTool,
    RegisterLineTools,
    RegisterReplaceBlockTool,
    RegisterInsertBlockTool,
    RegisterDeleteBlockTool,
    RegisterUnitSourceTool,
    RegisterOpenFileTool,
    RegisterSelectionTools,
    RegisterCursorTools,
    RegisterSaveCurrent,
    RegisterSaveAll,
    RegisterCloseFileTool,
    RegisterReloadFileTool,
    RegisterOpenModulesTool,
    RegisterGetCurrentFormTool,
    RegisterListComponentsTool,
    RegisterComponentPropertiesTool,
    RegisterSetPropertyTool,
    RegisterAddComponentTool,
    RegisterDeleteComponentTool,
    RegisterSelectComponentTool,
    RegisterSetEventTool,
    RegisterClearEventTool,
    RegisterAddCollectionItemTool,
    RegisterDeleteCollectionItemTool,
    RegisterSetDfmTextTools,
    RegisterGetDfmTextTool,
    RegisterToggleViewTool,
    RegisterDesignerScreenshotTool,
    RegisterWorkspaceTools,
    RegisterRemoveFromGroupTool,
    RegisterConfigTools,
    RegisterGetOptionsTool,
    RegisterSetOptionsTool,
    RegisterIdePathTools,
    RegisterCompileTool,
    RegisterBuildResultTools,
    RegisterCleanTool,
    RegisterAddFileTool,
    RegisterRemoveFileTool,
    RegisterFileListTools,
    RegisterRenameFileTool,
    RegisterCreateTool,
    RegisterPackageTools,
    RegisterTodoQueryTools,
    RegisterTodoItemTools,
    RegisterTodoOrderTools,
    RegisterTodoWindowTools,
    RegisterTodoLinkTools,
    RegisterTodoCriterionTools,
    RegisterFileTools,
    RegisterFileEncodingTool,
    RegisterSearchTools,
    RegisterTextReplaceTool,
    RegisterHttpRequestTool,
    RegisterHookCheckTool,
    RegisterServerStatusTool,
    RegisterShowWindowTool,
    RegisterNotificationTools,
    RegisterMessageTools,
    RegisterDiagnosticsTool,
    RegisterCodeProbeTool,
    RegisterDbConnectTool,
    RegisterDbSqlTool,
    RegisterDbSchemaTool,
    RegisterInksealSignFileTool,
    RegisterInksealConfigTools,
    RegisterSbomConfigTools,
    RegisterIdeToDoTools,
    RegisterBuildProfileEditTools,
    RegisterBuildProfileRunTools,
};

} // namespace

// The constructor of TMain calls this with the registry of the server's catalog, so the tools are
// in place before TMain::Start can start the server. The registry is passed on by reference to
// each function and nothing is kept here.
void RegisterTools(TToolRegistry& ARegistry)
{
    // The window tools are registered first and the build profile run tools last. An exception
    // from one registration leaves the loop, and the families after it stay unregistered.
    for (auto registration : ToolRegistrations)
        registration(ARegistry);
}

} // namespace Kelm::Mcp
