// The tools that connect an agent with the selection in the to-do window.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/tools/todo/Kelm.MCP.Drav.Call.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.Wordings.h"

namespace Kelm::Mcp {

namespace {

constexpr char ShowDescription[] =
    "Opens the Dravik dockable window in the IDE and selects a specific todo item by ID. Use this to show a todo to "
    "the user. Operates on the ACTIVE Delphi project: the required \"project\" parameter must name it, otherwise the "
    "call is refused - so todos cannot land in another repository.";

constexpr char GetSelectedDescription[] =
    "Returns the currently selected todo item(s) from the Dravik dock window. Supports multi-selection - the user can "
    "select multiple items and this tool returns all of them. Use this when the user says \"this todo\", \"these "
    "todos\", or \"the selected todo\". Returns full todo data including notes for each selected item. Operates on "
    "the ACTIVE Delphi project: the required \"project\" parameter must name it, otherwise the call is refused - so "
    "todos cannot land in another repository.";

// drav_show needs an id on top of the inherited project arguments; drav_get_selected takes the
// inherited ones alone.
struct TShowArgs : TTodoProjectArgs
{
    TNameArg Id{"id", "The todo item ID to select and show", Required};
};

// One match is enough, as several rows may be selected; an empty selection gives false.
bool IsSelected(IDravService& AService, std::string_view AId)
{
    return std::ranges::any_of(AService.GetSelectedIds(), [&](const auto& AListed) { return SameText(AListed, AId); });
}

// Asks the window to select the to-do and then reads the selection back, because only that tells
// whether the row was really there to select.
TMcpToolResult ShowTodo(const TTodoProject&, const TShowArgs& AArgs)
{
    const auto service = RequireDravService();
    const auto id = ArgString(AArgs.Id);
    service->ShowAndSelect(id);
    // The window selects only what its list shows.
    if (!IsSelected(*service, id)) {
        // Two causes are told apart. An answer with an "error" member means that there is no such
        // to-do; anything else means that the to-do exists but the window does not list it.
        if (TJson::TryParse(service->GetTodo(id)).value_or(TJson()).Has("error"))
            return JsonErrorResult(Format(TodoToolErrors::NotShown, id));
        return JsonErrorResult(Format(TodoToolErrors::Hidden, id));
    }
    return JsonResult(TJson::Object({{"shown", id}, {"project", service->ProjectName()}}));
}

TMcpToolResult GetSelected(const TTodoProject&, const TTodoProjectArgs&)
{
    const auto service = RequireDravService();
    const auto ids = service->GetSelectedIds();
    // An empty selection is an error for the agent, not an empty list, and the window is then not
    // brought up.
    if (ids.empty())
        return JsonErrorResult(Format(TodoToolErrors::NoneSelected));

    service->EnsureProjectDir();
    auto items = TJson::Array();
    // A to-do whose text does not parse is left out of the items but still counted: three ids with
    // one unreadable give selectedCount 3 and two items.
    for (const auto& id : ids)
        if (auto todo = TJson::TryParse(service->GetTodo(id)))
            items.Append(std::move(*todo));
    const auto answer = TJson::Object({{"project", service->ProjectName()},
                                       {"projectDir", service->ProjectDir()},
                                       {"selectedCount", ids.size()},
                                       {"items", items}});
    // Comes after the answer is complete, so showing the window cannot alter what is reported.
    ShowDravWindow();
    return JsonResult(answer);
}

} // namespace

void RegisterTodoWindowTools(TToolRegistry& ARegistry)
{
    // Has a name so that it lives until both tools are added; a temporary would be gone before the
    // first.
    const TToolFamily family(ARegistry, TodoToolErrorText);
    AddTodoTool(ARegistry, {.Name = "drav_show", .Description = ShowDescription, .Annotations = {.Idempotent = true}},
                ShowTodo);
    AddTodoTool(ARegistry,
                {.Name = "drav_get_selected", .Description = GetSelectedDescription, .Annotations = {.ReadOnly = true}},
                GetSelected);
}

} // namespace Kelm::Mcp
