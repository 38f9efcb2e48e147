/*
 * Carries out the steps shared by the to-do tools: reading arguments, finding the service and
 * guarding changes. ChangeTodo builds on CheckedTodoChange, which compares the revision, shows the
 * window, then compares again and writes within a single TTodoProject::Run. Failures leave as
 * EToolRefusal.
 */
#include "mcp/tools/todo/Kelm.MCP.Drav.Call.h"

#include "mcp/tools/todo/Kelm.MCP.Drav.Wordings.h"

#include <algorithm>

namespace Kelm::Mcp {

TArg<std::string> RevisionArg()
{
    return {"expectedRevision",
            "Optional: the \"revision\" from drav_get (or from the answer of the last write) that this change is "
            "based on. If the todo changed since - fields or notes, by the user or another agent - the call is "
            "refused and nothing is written."};
}

TStringArray WordList(std::span<const std::string_view> AWords)
{
    return {AWords.begin(), AWords.end()};
}

TStringArray TodoStatuses()
{
    return WordList(Drav::Statuses);
}

TStringArray TodoPriorities()
{
    // The service's list runs the other way, so it is turned round in a copy and the shared
    // constant stays as it is.
    auto priorities = WordList(Drav::Priorities);
    std::ranges::reverse(priorities);
    return priorities;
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
    // The service comes first: if the plug-in is absent this throws, and no window is shown.
    auto service = RequireDravService();
    ShowDravWindow();
    return service;
}

TMcpToolResult CheckedTodoChange(const TTodoProject& AProject, const TArg<std::string>& AExpectedRevision,
                                 const std::string& AId, const std::function<TMcpToolResult(IDravService&)>& AChange)
{
    const auto service = RequireDravService();
    const auto expected = ArgString(AExpectedRevision);
    AProject.Run([&] { CheckTodoRevision(*service, AId, expected); });
    ShowDravWindow();
    return AProject.Run([&] {
        // Showing waited for the main thread, which may have saved the person's edit of this very to-do first.
        CheckTodoRevision(*service, AId, expected);
        return AChange(*service);
    });
}

TMcpToolResult ChangeTodo(const TTodoProject& AProject, const TArg<std::string>& AExpectedRevision,
                          const std::string& AId, const std::function<std::string(IDravService&)>& AChange)
{
    return CheckedTodoChange(AProject, AExpectedRevision, AId, [&](IDravService& AService) {
        // The change runs first, as the inner argument, so the revision added to its answer is the
        // one after the write. Both happen in the same main-thread step.
        return WithTodoRevision(AService, AId, DravJsonResult(AChange(AService)));
    });
}

std::string WithLeftovers(const std::string& AErrorReply, std::string_view ANote, const TJson& ADetails)
{
    auto answer = TJson::Parse(DravJsonResult(AErrorReply).Text);
    answer.Set("error", Format(TodoToolErrors::WithNote, answer["error"].Text(), ANote));
    for (const auto& [name, value] : ADetails.Members())
        answer.Set(name, value);
    return answer.ToString();
}

std::string RequiredArg(const TArg<std::string>& AArg)
{
    // Trimmed before the check, so an argument of blanks alone is refused just like an empty one.
    auto value = Trim(ArgString(AArg));
    if (value.empty())
        throw EToolRefusal(Format(TodoToolErrors::Required, AArg.Name()));
    return value;
}

} // namespace Kelm::Mcp
