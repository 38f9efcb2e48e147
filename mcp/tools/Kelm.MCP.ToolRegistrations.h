// The registration function of every unit of tools, by family. Each adds its tools to the registry; the table in
// mcp/plugin/Kelm.MCP.ToolList.cpp calls them in the order in which clients list the tools. Main thread only.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

// The IDE's own windows, their controls and menus, and its dialogs. The dialog tools take no IDE lock and do not wait
// for the main thread, so they answer while a dialog blocks the IDE.
void RegisterWindowTools(TToolRegistry& ARegistry);
void RegisterCaptureWindowTool(TToolRegistry& ARegistry);
void RegisterControlTools(TToolRegistry& ARegistry);
void RegisterDialogTools(TToolRegistry& ARegistry);
void RegisterIntrospectTool(TToolRegistry& ARegistry);
void RegisterGetMenuTool(TToolRegistry& ARegistry);
void RegisterInvokeMenuTool(TToolRegistry& ARegistry);

// Starting, controlling and inspecting a program under the IDE's debugger.
void RegisterEventLogTool(TToolRegistry& ARegistry);
void RegisterRunTool(TToolRegistry& ARegistry);
void RegisterRunControlTools(TToolRegistry& ARegistry);
void RegisterBreakpointTools(TToolRegistry& ARegistry);
void RegisterThreadTools(TToolRegistry& ARegistry);
void RegisterEvaluationTools(TToolRegistry& ARegistry);

// The debugged program's windows: their controls, input and captures.
void RegisterAppUiTreeTool(TToolRegistry& ARegistry);
void RegisterAppInvokeTool(TToolRegistry& ARegistry);
void RegisterAppInputTool(TToolRegistry& ARegistry);
void RegisterAppCaptureTool(TToolRegistry& ARegistry);

// Reading, editing, opening, saving and closing source files in the IDE.
void RegisterLineTools(TToolRegistry& ARegistry);
void RegisterReplaceBlockTool(TToolRegistry& ARegistry);
void RegisterInsertBlockTool(TToolRegistry& ARegistry);
void RegisterDeleteBlockTool(TToolRegistry& ARegistry);
void RegisterUnitSourceTool(TToolRegistry& ARegistry);
void RegisterOpenFileTool(TToolRegistry& ARegistry);
void RegisterSelectionTools(TToolRegistry& ARegistry);
void RegisterCursorTools(TToolRegistry& ARegistry);
void RegisterSaveCurrent(TToolRegistry& ARegistry);
void RegisterSaveAll(TToolRegistry& ARegistry);
void RegisterCloseFileTool(TToolRegistry& ARegistry);
void RegisterReloadFileTool(TToolRegistry& ARegistry);
void RegisterOpenModulesTool(TToolRegistry& ARegistry);

// The form designer: a form's components, properties, events and collection items; then its text, the switch
// between form and text, and its capture.
void RegisterGetCurrentFormTool(TToolRegistry& ARegistry);
void RegisterListComponentsTool(TToolRegistry& ARegistry);
void RegisterComponentPropertiesTool(TToolRegistry& ARegistry);
void RegisterSetPropertyTool(TToolRegistry& ARegistry);
void RegisterAddComponentTool(TToolRegistry& ARegistry);
void RegisterDeleteComponentTool(TToolRegistry& ARegistry);
void RegisterSelectComponentTool(TToolRegistry& ARegistry);
void RegisterSetEventTool(TToolRegistry& ARegistry);
void RegisterClearEventTool(TToolRegistry& ARegistry);
void RegisterAddCollectionItemTool(TToolRegistry& ARegistry);
void RegisterDeleteCollectionItemTool(TToolRegistry& ARegistry);
void RegisterSetDfmTextTools(TToolRegistry& ARegistry);
void RegisterGetDfmTextTool(TToolRegistry& ARegistry);
void RegisterToggleViewTool(TToolRegistry& ARegistry);
void RegisterDesignerScreenshotTool(TToolRegistry& ARegistry);

// Projects, their options and their builds.
void RegisterWorkspaceTools(TToolRegistry& ARegistry);
void RegisterRemoveFromGroupTool(TToolRegistry& ARegistry);
void RegisterConfigTools(TToolRegistry& ARegistry);
void RegisterGetOptionsTool(TToolRegistry& ARegistry);
void RegisterSetOptionsTool(TToolRegistry& ARegistry);
void RegisterIdePathTools(TToolRegistry& ARegistry);
void RegisterCompileTool(TToolRegistry& ARegistry);
void RegisterBuildResultTools(TToolRegistry& ARegistry);
void RegisterCleanTool(TToolRegistry& ARegistry);
void RegisterAddFileTool(TToolRegistry& ARegistry);
void RegisterRemoveFileTool(TToolRegistry& ARegistry);
void RegisterFileListTools(TToolRegistry& ARegistry);
void RegisterRenameFileTool(TToolRegistry& ARegistry);
void RegisterCreateTool(TToolRegistry& ARegistry);
void RegisterPackageTools(TToolRegistry& ARegistry);

// The projects' to-dos: reading them, their items, order, links and criteria, and the to-do window's selection.
void RegisterTodoQueryTools(TToolRegistry& ARegistry);
void RegisterTodoItemTools(TToolRegistry& ARegistry);
void RegisterTodoOrderTools(TToolRegistry& ARegistry);
void RegisterTodoWindowTools(TToolRegistry& ARegistry);
void RegisterTodoLinkTools(TToolRegistry& ARegistry);
void RegisterTodoCriterionTools(TToolRegistry& ARegistry);

// Files on disk, found by name and by content. They take no IDE lock and never touch an editor's buffer.
void RegisterFileTools(TToolRegistry& ARegistry);
void RegisterFileEncodingTool(TToolRegistry& ARegistry);
void RegisterSearchTools(TToolRegistry& ARegistry);
void RegisterTextReplaceTool(TToolRegistry& ARegistry);

// One HTTP request, bounded in time and size; the check that an agent's guard hooks call before it writes a file or
// runs a command by its own means.
void RegisterHttpRequestTool(TToolRegistry& ARegistry);
void RegisterHookCheckTool(TToolRegistry& ARegistry);

// The server itself: its status (which takes no IDE lock, so it answers while another tool works), its window, the
// notifications for agents that cannot listen to it, and the IDE's message window.
void RegisterServerStatusTool(TToolRegistry& ARegistry);
void RegisterShowWindowTool(TToolRegistry& ARegistry);
void RegisterNotificationTools(TToolRegistry& ARegistry);
void RegisterMessageTools(TToolRegistry& ARegistry);

// Code insight: code_get_diagnostics, code_probe.
void RegisterDiagnosticsTool(TToolRegistry& ARegistry);
void RegisterCodeProbeTool(TToolRegistry& ARegistry);

// The database tools. They run on the transport's threads and need neither the IDE nor its lock.
void RegisterDbConnectTool(TToolRegistry& ARegistry);
void RegisterDbSqlTool(TToolRegistry& ARegistry);
void RegisterDbSchemaTool(TToolRegistry& ARegistry);

// The plug-ins' tools: code signing, SBOM settings, the IDE's own to-do list of source comments (not the projects'
// to-dos above) and build profiles.
void RegisterInksealSignFileTool(TToolRegistry& ARegistry);
void RegisterInksealConfigTools(TToolRegistry& ARegistry);
void RegisterSbomConfigTools(TToolRegistry& ARegistry);
void RegisterIdeToDoTools(TToolRegistry& ARegistry);
void RegisterBuildProfileEditTools(TToolRegistry& ARegistry);
void RegisterBuildProfileRunTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
