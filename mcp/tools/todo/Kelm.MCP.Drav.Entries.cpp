/*
 * Finds an entry in a service reply and runs an update as up to two separate writes, fields first
 * and then the move. Both run inside one ChangeTodo call but are no single transaction, so a move
 * that fails after the fields were written is reported together with what stays.
 */
#include "mcp/tools/todo/Kelm.MCP.Drav.Entries.h"

#include "mcp/tools/todo/Kelm.MCP.Drav.Wordings.h"

namespace Kelm::Mcp {

bool IsArgGiven(const TArgBase& AArg)
{
    return !ArgString(AArg).empty();
}

void ApplyArg(const TArg<std::string>& AArg, std::string& AField)
{
    if (IsArgGiven(AArg))
        AField = ArgString(AArg);
}

TJson FindEntry(const TJson& AReply, std::string_view AList, const std::string& AEntryId,
                const Loc::TWording& ANotFound)
{
    if (AReply["error"].IsString())
        throw EToolRefusal(AReply["error"].AsString());
    for (const auto& entry : AReply[AList].Items())
        if (SameText(entry["id"].AsString(), AEntryId))
            return entry;
    throw EToolRefusal(FormatList(ANotFound.English, {AEntryId}));
}

TMcpToolResult UpdateEntry(const TTodoProject& AProject, const TArg<std::string>& ABefore,
                           const TArg<std::string>& AExpectedRevision, const std::string& AId,
                           const TEntryUpdate& AUpdate)
{
    const auto before = Trim(ArgString(ABefore));
    if (!AUpdate.HasFields && before.empty())
        return JsonErrorResult(AUpdate.NothingToChange);

    return ChangeTodo(AProject, AExpectedRevision, AId, [&](IDravService& AService) {
        // Without a move this reply is the answer, good or bad; with one, only an error ends the
        // call here.
        if (AUpdate.HasFields)
            if (auto written = AUpdate.WriteFields(AService); before.empty() || DravJsonResult(written).IsError)
                return written;
        // "end" becomes an empty successor id, while "C2" goes on as it is.
        auto moved = AUpdate.Move(AService, SameText(before, "end") ? "" : before);
        if (!AUpdate.HasFields || !DravJsonResult(moved).IsError)
            return moved;
        // The revision is read after the field write, so the caller can repeat just the move with
        // it.
        return WithLeftovers(
            moved, Format(TodoToolErrors::OnlyMoveFailed),
            TJson::Object({{"fieldsWritten", true}, {"revision", CurrentTodoRevision(AService, AId)}}));
    });
}

} // namespace Kelm::Mcp
