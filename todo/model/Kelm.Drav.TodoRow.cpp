/*
 * Flattens one to-do's JSON into a row: the plain members are taken over as texts, neither trimmed
 * nor checked, while the sort key and the blocking to-dos come from the shared helpers.
 */
#include "todo/model/Kelm.Drav.TodoRow.h"

#include "todo/model/Kelm.Drav.Members.h"

namespace Kelm::Drav {

TTodoRow ReadTodoRow(const TJson& ATodo)
{
    return {.Id = ATodo["id"].Text(),
            .Title = ATodo["title"].Text(),
            .Description = ATodo["description"].Text(),
            .Status = ATodo["status"].Text(),
            .Priority = ATodo["priority"].Text(),
            .Category = ATodo["category"].Text(),
            .Owner = ATodo["owner"].Text(),
            .SortKey = SortKeyOf(ATodo),
            .UpdatedAt = ATodo["updatedAt"].Text(),
            .BlockedBy = ReadRelation(ATodo, drkBlockedBy)};
}

} // namespace Kelm::Drav
