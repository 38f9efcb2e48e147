// The steps that all to-do tools share. The tools are thin: the to-do plug-in stores, validates and applies the rules.
// For the worker thread of a call; a step that cannot go on throws `EToolRefusal`.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Todos.h"

#include <mutex>
#include <span>

namespace Kelm::Mcp {

using Drav::IDravService;

/// The argument that every tool declares first. A tool's struct of arguments derives from it, or from `TTodoArgs`,
/// and adds its own members after it.
struct TTodoProjectArgs
{
    TArg<std::string> Project{
        "project",
        "Name or path of the project whose todos are addressed. Must be the ACTIVE project (name with or without "
        "extension, or full path); the call is refused otherwise.",
        Required};
};

/// The arguments of a tool on one to-do.
struct TTodoArgs : TTodoProjectArgs
{
    TArg<std::string> Id{"id", "The todo item ID", Required};
};

/// For a member: `TArg<std::string> ExpectedRevision = RevisionArg();`.
TArg<std::string> RevisionArg();
/// One of the service's sets of words (Kelm.Drav.Types.h), for the values of an argument.
TStringArray WordList(std::span<const std::string_view> AWords);
TStringArray TodoStatuses();
/// From the lowest up.
TStringArray TodoPriorities();

/// Adds a to-do tool: it answers JSON, and its body runs only once the member `Project` names the active project.
template <typename TArgs>
void AddTodoTool(TToolRegistry& ARegistry, TMcpToolInfo ARecord, TMcpToolResult (*ABody)(const TArgs&))
{
    ARecord.ReturnType = mrtJson;
    ARegistry.Add(std::move(ARecord), [ABody](const TArgs& AArgs) {
        RequireActiveProject(ArgString(AArgs.Project));
        return ABody(AArgs);
    });
}

TRef<IDravService> RequireDravService();
/// The same, after showing the to-do window, so that the user sees what the agent does.
TRef<IDravService> RequireShownDravService();

/// Refuses a stale "expectedRevision", before the window is shown and again after. The caller holds the lock it
/// returns until it has written and read the new revision, so that two agents who read the same revision cannot both
/// pass the check and the second write over the first one's change.
[[nodiscard]] std::unique_lock<std::mutex>
BeginTodoChange(IDravService& AService, const TArg<std::string>& AExpectedRevision, const std::string& AId);
/// `BeginTodoChange`, the change, and the service's reply to it with the new "revision".
TMcpToolResult ChangeTodo(const TArg<std::string>& AExpectedRevision, const std::string& AId,
                          const std::function<std::string(IDravService&)>& AChange);

/// The reply of a call that failed halfway, made to tell what it has written nevertheless: ANote follows its "error",
/// and ADetails its members.
std::string WithLeftovers(const std::string& AErrorReply, std::string_view ANote, const TJson& ADetails);

/// The trimmed argument; refuses a blank one.
std::string RequiredArg(const TArg<std::string>& AArg);

} // namespace Kelm::Mcp
