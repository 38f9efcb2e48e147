/*
 * Gathers the registration of a broad set of tools behind one entry point. `RegisterMiscTools`
 * hands the same registry reference to fifteen functions in turn, each of which comes from its own
 * header above, and keeps nothing itself. No result is looked at and no exception is caught, so
 * one thrown midway ends the run with the earlier groups already called and the later ones left
 * out. A new group needs its header and its call here.
 */
#include "mcp/tools/misc/Kelm.MCP.MiscTools.h"

#include "mcp/tools/misc/files/Kelm.MCP.Tool.FileEncoding.h"
#include "mcp/tools/misc/files/Kelm.MCP.Tool.Files.h"
#include "mcp/tools/misc/hooks/Kelm.MCP.Tool.HookCheck.h"
#include "mcp/tools/misc/net/Kelm.MCP.Tool.HttpRequest.h"
#include "mcp/tools/misc/search/Kelm.MCP.Tool.Search.h"
#include "mcp/tools/misc/search/Kelm.MCP.Tool.TextReplace.h"
#include "mcp/tools/misc/server/Kelm.MCP.Tool.IDEMessages.h"
#include "mcp/tools/misc/server/Kelm.MCP.Tool.Notifications.h"
#include "mcp/tools/misc/server/Kelm.MCP.Tool.ServerStatus.h"
#include "mcp/tools/misc/todo/Kelm.MCP.Tool.DravCriteria.h"
#include "mcp/tools/misc/todo/Kelm.MCP.Tool.DravItems.h"
#include "mcp/tools/misc/todo/Kelm.MCP.Tool.DravLinks.h"
#include "mcp/tools/misc/todo/Kelm.MCP.Tool.DravOrder.h"
#include "mcp/tools/misc/todo/Kelm.MCP.Tool.DravQueries.h"
#include "mcp/tools/misc/todo/Kelm.MCP.Tool.DravWindow.h"

namespace Kelm::Mcp {

void RegisterMiscTools(TToolRegistry& ARegistry)
{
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
    RegisterNotificationTools(ARegistry);
    RegisterMessageTools(ARegistry);
}

} // namespace Kelm::Mcp
