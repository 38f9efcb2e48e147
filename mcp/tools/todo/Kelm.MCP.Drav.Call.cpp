#include "mcp/tools/todo/Kelm.MCP.Drav.Call.h"

namespace Kelm::Mcp {

TMCPToolParam ProjectParam()
{
    return Required(
        "project", mptString,
        "Name or path of the project whose todos are addressed. Must be the ACTIVE project (name with or without "
        "extension, or full path); the call is refused otherwise.");
}

TMCPToolParam TodoIdParam()
{
    return Required("id", mptString, "The todo item ID");
}

TMCPToolParam RevisionParam()
{
    return Optional(
        "expectedRevision", mptString,
        "Optional: the \"revision\" from drav_get (or from the answer of the last write) that this change is "
        "based on. If the todo changed since - fields or notes, by the user or another agent - the call is "
        "refused and nothing is written.");
}

TStringArray TodoStatuses()
{
    return {"open", "tbd", "in_progress", "testing", "done", "cancelled", "deferred", "ext"};
}

TStringArray TodoPriorities()
{
    return {"low", "normal", "high", "critical"};
}

TMcpToolFunc OnActiveProject(TMcpToolFunc ABody)
{
    return [body = std::move(ABody)] {
        RequireActiveProject(ArgString("project"));
        return body();
    };
}

TRef<IDravService> RequireDravService()
{
    auto service = GetDravService();
    if (!service)
        throw EToolRefusal(DravNotLoadedResult());
    return service;
}

TRef<IDravService> RequireShownDravService()
{
    auto service = RequireDravService();
    ShowDravWindow();
    return service;
}

void BeginTodoChange(IDravService& AService, const std::string& AId)
{
    CheckTodoRevision(AService, AId, ArgString("expectedRevision"));
    ShowDravWindow();
}

TMcpToolResult ChangeTodo(const std::string& AId, const std::function<std::string(IDravService&)>& AChange)
{
    const auto service = RequireDravService();
    BeginTodoChange(*service, AId);
    return WithTodoRevision(*service, AId, DravJsonResult(AChange(*service)));
}

std::string WithLeftovers(const std::string& AErrorReply, std::string_view ANote, const TJson& ADetails)
{
    auto answer = TJson::Parse(DravJsonResult(AErrorReply).Text);
    answer.Set("error", fmt::format("{} | NOTE: {}", answer["error"].Text(), ANote));
    for (const auto& [name, value] : ADetails.Members())
        answer.Set(name, value);
    return answer.ToString();
}

std::string RequiredArg(std::string_view AName)
{
    auto value = Trim(ArgString(AName));
    if (value.empty())
        throw EToolRefusal(fmt::format("{} is required", AName));
    return value;
}

} // namespace Kelm::Mcp
