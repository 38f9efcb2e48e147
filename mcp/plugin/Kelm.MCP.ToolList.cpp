#include "mcp/plugin/Kelm.MCP.ToolList.h"

#include "mcp/tools/app/Kelm.MCP.AppTools.h"
#include "mcp/tools/buildprofile/Kelm.MCP.BuildProfile.Helper.h"
#include "mcp/tools/database/Kelm.MCP.Db.Tools.h"
#include "mcp/tools/debugger/Kelm.MCP.DebuggerTools.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.FormTools.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Tools.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.h"
#include "mcp/tools/files/Kelm.MCP.Tool.FileEncoding.h"
#include "mcp/tools/files/Kelm.MCP.Tool.Files.h"
#include "mcp/tools/hooks/Kelm.MCP.Tool.HookCheck.h"
#include "mcp/tools/ide/Kelm.MCP.Tool.IDECaptureWindow.h"
#include "mcp/tools/ide/Kelm.MCP.Tool.IDEControls.h"
#include "mcp/tools/ide/Kelm.MCP.Tool.IDEDialogs.h"
#include "mcp/tools/ide/Kelm.MCP.Tool.IDEGetMenu.h"
#include "mcp/tools/ide/Kelm.MCP.Tool.IDEIntrospect.h"
#include "mcp/tools/ide/Kelm.MCP.Tool.IDEInvokeMenu.h"
#include "mcp/tools/ide/Kelm.MCP.Tool.IDEWindows.h"
#include "mcp/tools/idetodo/Kelm.MCP.Tool.IdeToDo.h"
#include "mcp/tools/insight/Kelm.MCP.InsightTools.h"
#include "mcp/tools/net/Kelm.MCP.Tool.HttpRequest.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "mcp/tools/sbom/Kelm.MCP.Tool.Sbom.h"
#include "mcp/tools/search/Kelm.MCP.Tool.Search.h"
#include "mcp/tools/search/Kelm.MCP.Tool.TextReplace.h"
#include "mcp/tools/server/Kelm.MCP.Tool.IDEMessages.h"
#include "mcp/tools/server/Kelm.MCP.Tool.Notifications.h"
#include "mcp/tools/server/Kelm.MCP.Tool.ServerStatus.h"
#include "mcp/tools/server/Kelm.MCP.Tool.ShowWindow.h"
#include "mcp/tools/signing/Kelm.MCP.Tool.Inkseal.h"
#include "mcp/tools/todo/Kelm.MCP.Tool.DravCriteria.h"
#include "mcp/tools/todo/Kelm.MCP.Tool.DravItems.h"
#include "mcp/tools/todo/Kelm.MCP.Tool.DravLinks.h"
#include "mcp/tools/todo/Kelm.MCP.Tool.DravOrder.h"
#include "mcp/tools/todo/Kelm.MCP.Tool.DravQueries.h"
#include "mcp/tools/todo/Kelm.MCP.Tool.DravWindow.h"

namespace Kelm::Mcp {

void RegisterTools(TToolRegistry& ARegistry)
{
    RegisterWindowTools(ARegistry);
    RegisterCaptureWindowTool(ARegistry);
    RegisterControlTools(ARegistry);
    RegisterDialogTools(ARegistry);
    RegisterIntrospectTool(ARegistry);
    RegisterDebuggerTools(ARegistry);
    RegisterAppUiTreeTool(ARegistry);
    RegisterAppInvokeTool(ARegistry);
    RegisterGetMenuTool(ARegistry);
    RegisterInvokeMenuTool(ARegistry);
    RegisterAppInputTool(ARegistry);
    RegisterAppCaptureTool(ARegistry);
    RegisterEditorTools(ARegistry);
    RegisterFormDesignerTools(ARegistry);
    RegisterFormTextTools(ARegistry);
    RegisterProjectTools(ARegistry);
    RegisterTodoQueryTools(ARegistry);
    RegisterTodoItemTools(ARegistry);
    RegisterTodoOrderTools(ARegistry);
    RegisterTodoWindowTools(ARegistry);
    RegisterTodoLinkTools(ARegistry);
    RegisterTodoCriterionTools(ARegistry);
    RegisterFileTools(ARegistry);
    RegisterFileEncodingTool(ARegistry);
    RegisterSearchTools(ARegistry);
    RegisterTextReplaceTool(ARegistry);
    RegisterHttpRequestTool(ARegistry);
    RegisterHookCheckTool(ARegistry);
    RegisterServerStatusTool(ARegistry);
    RegisterShowWindowTool(ARegistry);
    RegisterNotificationTools(ARegistry);
    RegisterMessageTools(ARegistry);
    RegisterDiagnosticsTool(ARegistry);
    RegisterCodeProbeTool(ARegistry);
    RegisterDbTools(ARegistry);
    RegisterInksealSignFileTool(ARegistry);
    RegisterInksealGetConfigTool(ARegistry);
    RegisterInksealSetConfigTool(ARegistry);
    RegisterSbomGetConfigTool(ARegistry);
    RegisterSbomSetConfigTool(ARegistry);
    RegisterIdeToDoTools(ARegistry);
    RegisterBuildProfileEditTools(ARegistry);
    RegisterBuildProfileRunTools(ARegistry);
}

} // namespace Kelm::Mcp
