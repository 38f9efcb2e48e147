// The steps that all to-do tools share. The tools are thin: the to-do plug-in stores, validates and applies the rules.
// For the worker thread of a call; a step that cannot go on throws `EToolRefusal`.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Todos.h"

#include <span>

namespace Kelm::Mcp {

using Drav::IDravService;

/// The argument that every tool declares first. A tool's struct of arguments derives from it, or from `TTodoArgs`,
/// and adds its own members after it.
struct TTodoProjectArgs
{
    TPathArg Project{
        "project",
        "Name or path of the project whose todos are addressed. Must be the ACTIVE project (name with or without "
        "extension, or full path); the call is refused otherwise.",
        RequiredWordedByTool};
};

/// The arguments of a tool on one to-do.
struct TTodoArgs : TTodoProjectArgs
{
    TNameArg Id{"id", "The todo item ID", Required};
};

/// For a member: `TArg<std::string> ExpectedRevision = RevisionArg();`.
TArg<std::string> RevisionArg();
/// One of the service's sets of words (Kelm.Drav.Types.h), for the values of an argument.
TStringArray WordList(std::span<const std::string_view> AWords);
TStringArray TodoStatuses();
/// From the lowest up.
TStringArray TodoPriorities();

/// The project that a call named, as it was active when the call began. The service works on whichever project is
/// active at the moment, so a call makes its service calls through `Run`: they reach this project or none.
class TTodoProject
{
public:
    TTodoProject(std::string AName, std::string AFile) : FName(std::move(AName)), FFile(std::move(AFile)) {}

    /// Runs AWork on the main thread, and only while this project is still the active one. It stays so meanwhile,
    /// since the active project changes on the main thread alone. The person's edit dialog saves there as well, so
    /// that a revision checked in AWork is the one that the write after it changes, whoever else writes.
    auto Run(auto AWork) const
    {
        return SyncOnMainThread([&] {
            RequireProjectStillActive(FName, FFile);
            return AWork();
        });
    }

private:
    std::string FName;
    std::string FFile;
};

/// Adds a to-do tool: it answers JSON, and its body runs only once the member `Project` names the active project.
template <typename TArgs>
void AddTodoTool(TToolRegistry& ARegistry, TMcpToolInfo ARecord,
                 TMcpToolResult (*ABody)(const TTodoProject&, const TArgs&))
{
    ARecord.ReturnType = mrtJson;
    ARegistry.Add(std::move(ARecord), [ABody](const TArgs& AArgs) {
        const auto name = ArgString(AArgs.Project);
        return ABody(TTodoProject(name, RequireActiveProject(name)), AArgs);
    });
}

TRef<IDravService> RequireDravService();
/// The same, after showing the to-do window, so that the user sees what the agent does.
TRef<IDravService> RequireShownDravService();

/// Refuses a stale "expectedRevision" before the window is shown, and again with the change in one step after it, so
/// that no other writer's change lands between the check and the write.
TMcpToolResult CheckedTodoChange(const TTodoProject& AProject, const TArg<std::string>& AExpectedRevision,
                                 const std::string& AId, const std::function<TMcpToolResult(IDravService&)>& AChange);
/// `CheckedTodoChange` of a change that the service answers with the to-do; the answer ends with its new "revision".
TMcpToolResult ChangeTodo(const TTodoProject& AProject, const TArg<std::string>& AExpectedRevision,
                          const std::string& AId, const std::function<std::string(IDravService&)>& AChange);

/// The reply of a call that failed halfway, made to tell what it has written nevertheless: ANote follows its "error",
/// and ADetails its members.
std::string WithLeftovers(const std::string& AErrorReply, std::string_view ANote, const TJson& ADetails);

/// The trimmed argument; refuses a blank one.
std::string RequiredArg(const TArg<std::string>& AArg);

} // namespace Kelm::Mcp
