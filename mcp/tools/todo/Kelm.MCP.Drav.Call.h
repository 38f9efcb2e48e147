// The steps that all to-do tools share. The tools are thin: the to-do plug-in stores, validates and applies the rules.
// For the worker thread of a call; a step that cannot go on throws `EToolRefusal`.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Todos.h"

namespace Kelm::Mcp {

using Drav::IDravService;

// The arguments that most of the tools declare, for members: `TArg<std::string> Project = TodoProjectArg();`.
TArg<std::string> TodoProjectArg();
TArg<std::string> TodoIdArg();
TArg<std::string> RevisionArg();
TStringArray TodoStatuses();
TStringArray TodoPriorities();

/// The body, behind the check that the member `Project` names the active project.
template <typename TArgs>
auto OnActiveProject(TMcpToolResult (*ABody)(const TArgs&))
{
    return [ABody](const TArgs& AArgs) {
        RequireActiveProject(ArgString(AArgs.Project));
        return ABody(AArgs);
    };
}

TRef<IDravService> RequireDravService();
/// The same, after showing the to-do window, so that the user sees what the agent does.
TRef<IDravService> RequireShownDravService();

/// Refuses a stale "expectedRevision", then shows the window.
void BeginTodoChange(IDravService& AService, const TArg<std::string>& AExpectedRevision, const std::string& AId);
/// `BeginTodoChange`, the change, and the service's reply to it with the new "revision".
TMcpToolResult ChangeTodo(const TArg<std::string>& AExpectedRevision, const std::string& AId,
                          const std::function<std::string(IDravService&)>& AChange);

/// The reply of a call that failed halfway, made to tell what it has written nevertheless: ANote follows its "error",
/// and ADetails its members.
std::string WithLeftovers(const std::string& AErrorReply, std::string_view ANote, const TJson& ADetails);

/// The trimmed argument; refuses a blank one.
std::string RequiredArg(const TArg<std::string>& AArg);

} // namespace Kelm::Mcp
