/*
 * Judges proposed relations between to-dos and puts the stored to-dos in list order. Validation
 * stops at the first problem and returns its text, or nothing when the ids are acceptable.
 * Ordering and the highest key share one path, so the last entry of the sorted list is the one
 * whose key is reported.
 */
#include "todo/service/Kelm.Drav.Relations.h"

#include "todo/model/Kelm.Drav.ErrorWordings.h"

#include <algorithm>
#include <unordered_set>

namespace Kelm::Drav {
namespace {

// Walks up the blockers with ABlockers, taken by value, as its stack. Say A0001 is to be blocked
// by A0002, and A0002 is stored as blocked by A0001: the walk pops A0002, pushes A0001 and then
// meets the id it started from.
bool WouldCreateCycle(const TTodoFolder& AFolder, const std::string& ATodoId, TStringArray ABlockers)
{
    std::unordered_set<std::string> visited;
    while (!ABlockers.empty()) {
        const auto id = std::move(ABlockers.back());
        ABlockers.pop_back();
        if (SameText(id, ATodoId))
            return true;
        // Without this, a cycle already on disk that does not include ATodoId would keep the loop
        // running for ever.
        if (!visited.insert(id).second)
            continue;
        // A blocker that cannot be loaded ends its branch.
        if (const auto blocker = AFolder.Load(id))
            std::ranges::move(ReadRelation(blocker->Json, drkBlockedBy), std::back_inserter(ABlockers));
    }
    return false;
}

} // namespace

TProblem ValidateRelationIds(const TTodoFolder& AFolder, const std::string& ATodoId, TDravRelationKind AKind,
                             const TStringArray& AIds, const TStringArray& AStoredIds)
{
    if (IndexOfText(AIds, ATodoId))
        return Format(Errors::SelfReference.English, ATodoId);

    auto unknown = AIds;
    std::erase_if(unknown,
                  [&](const std::string& AId) { return IndexOfText(AStoredIds, AId) || AFolder.TodoExists(AId); });
    if (!unknown.empty())
        return Format(Errors::UnknownIds.English, Join(unknown, ", "));

    if (AKind == drkBlockedBy && WouldCreateCycle(AFolder, ATodoId, AIds))
        return Format(Errors::Cycle.English, ATodoId);
    return std::nullopt;
}

std::vector<TOrderEntry> SortedOrder(const TTodoFolder& AFolder, std::string_view ALeaveOutId)
{
    std::vector<TOrderEntry> order;
    AFolder.ForEachTodo([&](TStoredTodo& ATodo) {
        if (!SameText(ATodo.File.Id, ALeaveOutId))
            order.push_back({SortKeyOf(ATodo.Json), std::move(ATodo.File)});
    });
    std::ranges::sort(order, [](const TOrderEntry& ALeft, const TOrderEntry& ARight) {
        return CompareOrderKeys(ALeft.SortKey, ALeft.File.Id, ARight.SortKey, ARight.File.Id) < 0;
    });
    return order;
}

std::string MaxSortKey(const TTodoFolder& AFolder)
{
    const auto order = SortedOrder(AFolder);
    return order.empty() ? "" : order.back().SortKey;
}

} // namespace Kelm::Drav
