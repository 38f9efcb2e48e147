// The steps that all to-do tools share. The tools are thin: the to-do plug-in stores, validates and applies the rules.
// For the worker thread of a call; a step that cannot go on throws `EToolRefusal`.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Todos.h"

namespace Kelm::Mcp {

using Drav::IDravService;

TMCPToolParam ProjectParam();
TMCPToolParam TodoIdParam();
TMCPToolParam RevisionParam();
TStringArray TodoStatuses();
TStringArray TodoPriorities();

/// The body, behind the check that "project" names the active project.
TMcpToolFunc OnActiveProject(TMcpToolFunc ABody);

TRef<IDravService> RequireDravService();
/// The same, after showing the to-do window, so that the user sees what the agent does.
TRef<IDravService> RequireShownDravService();

/// Refuses a stale "expectedRevision", then shows the window.
void BeginTodoChange(IDravService& AService, const std::string& AId);
/// `BeginTodoChange`, the change, and the service's reply to it with the new "revision".
TMcpToolResult ChangeTodo(const std::string& AId, const std::function<std::string(IDravService&)>& AChange);

/// The reply of a call that failed halfway, made to tell what it has written nevertheless: ANote follows its "error",
/// and ADetails its members.
std::string WithLeftovers(const std::string& AErrorReply, std::string_view ANote, const TJson& ADetails);

/// The trimmed argument; refuses a blank one.
std::string RequiredArg(std::string_view AName);

} // namespace Kelm::Mcp
