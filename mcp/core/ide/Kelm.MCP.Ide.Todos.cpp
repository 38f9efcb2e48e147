/*
 * Guards the to-do tools against writing to the wrong project or over a change made since the
 * agent last read. A call first names the active project through `RequireActiveProject` and keeps
 * the file that it returns; once on the main thread, `RequireProjectStillActive` compares that
 * file again. `CheckTodoRevision` then belongs before the write and `WithTodoRevision` after it,
 * so that the agent gets the revision to expect next time. Revisions are not stored anywhere: they
 * are hashes of what the service returns at that moment.
 */
#include "mcp/core/ide/Kelm.MCP.Ide.Todos.h"

#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/ide/Kelm.MCP.Ide.TodoWordings.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/os/VersionResource.h"
#include "platform/runtime/Hash.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// The refusal is a JSON answer, so that the agent finds the active project's name and folder in
// fields of their own. Both are left out when AActive is null.
[[noreturn]] void RefuseProject(const std::string& AError, const std::string& AHint, const IOTAProject* AActive)
{
    auto answer = TJson::Object({{"error", AError}});
    if (AActive) {
        answer.Add("activeProject", ExtractFileStem(AActive->GetFileName()));
        answer.Add("activeProjectDir", ExtractFileDir(AActive->GetFileName()));
    }
    throw EToolRefusal(JsonResult(answer.Add("hint", AHint), true));
}

[[noreturn]] void RefuseMismatch(std::string_view AProject, const IOTAProject& AActive)
{
    RefuseProject(Format(TodoProjectErrors::NotActive, AProject),
                  fmt::format("The drav tools cannot address a different project: the service derives its .todo "
                              "directory from the active one. Pass \"{}\", or switch deliberately with "
                              "project_set_active first.",
                              ExtractFileStem(AActive.GetFileName())),
                  &AActive);
}

/// The active project's file.
std::string CheckActiveProject(std::string_view AProject)
{
    const auto active = GetActiveProject();
    // A project without a file name is treated as none, since the file is what this check returns
    // and what later checks compare.
    if (!active || active->GetFileName().empty())
        RefuseProject(Format(TodoProjectErrors::NoActiveProject),
                      "Open a project with project_open, or select one with project_set_active.", nullptr);
    // An empty name is refused even though just one project could be meant: the agent has to
    // confirm it, and the hint gives the name to pass.
    if (AProject.empty())
        RefuseProject(Format(TodoProjectErrors::ProjectRequired),
                      fmt::format("The drav tools always operate on the ACTIVE project - pass \"{}\" to confirm that "
                                  "is what you mean.",
                                  ExtractFileStem(active->GetFileName())),
                      active.Get());
    if (!ProjectMatches(*active, AProject))
        RefuseMismatch(AProject, *active);
    return active->GetFileName();
}

} // namespace

TRef<Drav::IDravService> GetDravService()
{
    return GetHostService<Drav::IDravService>();
}

void ShowDravWindow()
{
    if (const auto service = GetDravService())
        service->ShowDockForm();
}

TMcpToolResult DravNotLoadedResult()
{
    // The download address comes from the version resource of the module that this code runs in,
    // so it is kept there and not in the text.
    const auto hint = "The Dravik plugin is not loaded, or it was built against a different IDravService than this MCP "
                      "server - rebuild and reload both plugins. Get the plugin at " +
                      ReadVersionResource(OwnModulePath()).Value("WebURL");
    return JsonErrorResultWith(Format(TodoProjectErrors::NotLoaded), TJson::Object({{"hint", hint}}));
}

TMcpToolResult DravJsonResult(std::string AJson)
{
    return ServiceJsonResult("Drav", std::move(AJson));
}

// Trims the name and checks it on the main thread, where the project may be read.
std::string RequireActiveProject(std::string_view AProject)
{
    return SyncOnMainThread([&] { return CheckActiveProject(TrimView(AProject)); });
}

void RequireProjectStillActive(std::string_view AProject, const std::string& AProjectFile)
{
    const auto project = TrimView(AProject);
    // The name alone is not enough. If the call named "App" and the IDE has switched from
    // C:/a/App.dproj to C:/b/App.dproj, the name still matches but the file differs. The active
    // project can be dereferenced below because `CheckActiveProject` has just refused a missing
    // one.
    if (CheckActiveProject(project) != AProjectFile)
        RefuseMismatch(project, *GetActiveProject());
}

// Drops the two fields that tell where the project lies and hashes the rest as it is written out
// again, so the layout of the incoming JSON does not matter. Text that is not a JSON object is
// hashed as it came. The first 16 hex digits are kept, which is 64 bits of the SHA-256.
std::string TodoRevisionOf(std::string_view ATodoJson)
{
    std::string text(ATodoJson);
    if (auto todo = TJson::TryParse(text); todo && todo->IsObject()) {
        todo->Remove("project");
        todo->Remove("projectDir");
        text = todo->ToString();
    }
    return HashHex(haSha256, text).substr(0, 16);
}

// Asks the service anew on each call. Empty stands for an empty id as well as for a to-do that the
// service answers with an error.
std::string CurrentTodoRevision(Drav::IDravService& AService, const std::string& AId)
{
    if (AId.empty())
        return "";
    const auto todo = DravJsonResult(AService.GetTodo(AId));
    return todo.IsError ? "" : TodoRevisionOf(todo.Text);
}

void CheckTodoRevision(Drav::IDravService& AService, const std::string& AId, std::string_view AExpectedRevision)
{
    const auto expected = TrimView(AExpectedRevision);
    // A to-do that cannot be read is left to the service, which says why.
    const auto current = expected.empty() ? "" : CurrentTodoRevision(AService, AId);
    // No expected revision means no check, and the to-do is not even read. Letter case is ignored
    // because both sides are hex digits.
    if (current.empty() || SameText(current, expected))
        return;
    throw EToolRefusal(JsonErrorResultWith(
        Format(TodoProjectErrors::Changed, AId, expected, current),
        TJson::Object({{"id", AId}, {"expectedRevision", expected}, {"currentRevision", current}})));
}

// The revision comes from reading the to-do again, not from hashing AResult, so it equals what a
// later `CheckTodoRevision` computes. An error, an answer that is not a JSON object or a to-do
// that cannot be read leaves AResult as it was.
TMcpToolResult WithTodoRevision(Drav::IDravService& AService, const std::string& AId, TMcpToolResult AResult)
{
    auto answer = AResult.IsError ? std::nullopt : TJson::TryParse(AResult.Text);
    const auto revision = answer && answer->IsObject() ? CurrentTodoRevision(AService, AId) : "";
    if (revision.empty())
        return AResult;
    return JsonResult(answer->Add("revision", revision));
}

} // namespace Kelm::Mcp
