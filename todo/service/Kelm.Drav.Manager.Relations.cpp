// Relations between to-dos, and their order.
#include "todo/service/Kelm.Drav.Manager.h"

#include "todo/model/Kelm.Drav.LexoRank.h"
#include "todo/service/Kelm.Drav.Operation.h"
#include "todo/service/Kelm.Drav.Relations.h"

#include <fmt/core.h>

#include <algorithm>

namespace Kelm::Drav {
namespace {

constexpr std::pair<TDravRelationKind, std::string_view> IncomingMembers[] = {
    {drkBlockedBy, "blocked_by_others"}, {drkRelatesTo, "related_from_others"}, {drkDuplicateOf, "duplicate_targets"}};

using TOrder = std::vector<TOrderEntry>;

void CheckAnchors(const std::string& ATodoId, const std::string& ABeforeId, const std::string& AAfterId)
{
    if (ATodoId.empty())
        Refuse("MoveTodo: ATodoId is empty");
    if (ABeforeId.empty() && AAfterId.empty())
        Refuse(
            "MoveTodo: give ABeforeId, AAfterId or both - the todo goes directly after ABeforeId and/or directly before AAfterId");
    if (SameText(ATodoId, ABeforeId) || SameText(ATodoId, AAfterId))
        Refuse("MoveTodo: cannot place " + ATodoId + " next to itself");
}

/// Null for an anchor that was not given.
const TOrderEntry* FindAnchor(const TOrder& AOrder, const std::string& AId)
{
    if (AId.empty())
        return nullptr;
    const auto anchor = std::ranges::find_if(AOrder, [&](const auto& AEntry) { return SameText(AEntry.File.Id, AId); });
    if (anchor == AOrder.end())
        RefuseNotFound(AId);
    return &*anchor;
}

/// At least one anchor is given; the other defaults to its neighbour.
std::string KeyBetweenAnchors(const TOrder& AOrder, const std::string& ABeforeId, const std::string& AAfterId)
{
    const auto* before = FindAnchor(AOrder, ABeforeId);
    const auto* after = FindAnchor(AOrder, AAfterId);
    if (!before && after != &AOrder.front())
        before = after - 1;
    else if (!after && before != &AOrder.back())
        after = before + 1;

    const auto lower = before ? before->SortKey : "";
    const auto upper = after ? after->SortKey : "";
    if (after && upper.empty())
        Refuse("MoveTodo: the todo that should follow has no sort_key - run RebalanceOrder (drav_rebalance) first");
    if (after && lower >= upper)
        Refuse(fmt::format(
            "MoveTodo: anchor sort_keys not strictly ordered (before \"{}\", after \"{}\") - run RebalanceOrder (drav_rebalance) first",
            lower, upper));
    return TLexoRank::KeyBetween(lower, upper);
}

/// Loads the to-do anew, because rewriting a long list takes a while and others may edit it meanwhile.
bool WriteSortKey(TDravOperation& AOperation, const TTodoFile& AFile, const std::string& AKey)
{
    auto json = AOperation.Folder.LoadTodoJson(AFile);
    if (!json)
        return false;
    TStoredTodo todo{AFile, std::move(json->Replace("sort_key", AKey))};
    AOperation.Save(todo);
    return true;
}

} // namespace

std::string TDravikManager::SetRelations(const std::string& AId, TDravRelationKind AKind,
                                         const TStringArray& ABlockerIds)
{
    return Write("SetRelations", [&](TDravOperation& AOperation) {
        RefuseOn(ValidateRelationIds(AOperation.Folder, AId, AKind, ABlockerIds));
        auto todo = AOperation.RequireTodo(AId);
        WriteRelation(todo.Json, AKind, ABlockerIds);
        AOperation.Save(todo);
        return AOperation.TodoReply(std::move(todo.Json));
    });
}

TJson TDravikManager::GetRelations(const std::string& AId)
{
    return Read("GetRelations", [&](TDravOperation& AOperation) {
        const auto todo = AOperation.RequireTodo(AId).Json;
        auto reply = TJson::Object();
        for (const auto kind : {drkBlockedBy, drkRelatesTo})
            reply.Set(RelationKey(kind), TJson::ArrayOf(todo[RelationKey(kind)].Items()));
        WriteRelation(reply, drkDuplicateOf, ReadRelation(todo, drkDuplicateOf));
        return reply;
    });
}

TJson TDravikManager::GetIncomingRelations(const std::string& ATodoId)
{
    auto incoming = TJson::Object();
    for (const auto& [kind, member] : IncomingMembers)
        incoming.Set(member, TJson::Array());
    if (!GetProjectContext())
        return incoming.Add("error", NoActiveProject);

    return Read("GetIncomingRelations", [&](TDravOperation& AOperation) {
        AOperation.Folder.ForEachTodo([&](const TStoredTodo& ATodo) {
            if (SameText(ATodo.File.Id, ATodoId))
                return;
            for (const auto& [kind, member] : IncomingMembers)
                if (IndexOfText(ReadRelation(ATodo.Json, kind), ATodoId))
                    incoming.Find(member)->Append(ATodo.File.Id);
        });
        return incoming;
    });
}

std::string TDravikManager::MoveTodo(const std::string& ATodoId, const std::string& ABeforeId,
                                     const std::string& AAfterId)
{
    return Write("MoveTodo", [&](TDravOperation& AOperation) {
        CheckAnchors(ATodoId, ABeforeId, AAfterId);
        const auto key = KeyBetweenAnchors(SortedOrder(AOperation.Folder, ATodoId), ABeforeId, AAfterId);
        auto todo = AOperation.RequireTodo(ATodoId);
        todo.Json.Replace("sort_key", key);
        AOperation.Save(todo);
        return AOperation.TodoReply(std::move(todo.Json));
    });
}

std::string TDravikManager::RebalanceOrder()
{
    return Write("RebalanceOrder", [](TDravOperation& AOperation) {
        const auto order = SortedOrder(AOperation.Folder);
        const auto keys = TLexoRank::InitialKeys(static_cast<int>(order.size()));
        AOperation.Changed = DirectoryExists(AOperation.Folder.Path());
        int written = 0;
        for (size_t index = 0; index < order.size(); ++index) {
            try {
                written += WriteSortKey(AOperation, order[index].File, keys[index]);
            } catch (const std::exception& error) {
                Refuse(fmt::format("RebalanceOrder: {}: {} ({} of {} keys written)", order[index].File.Id, error.what(),
                                   written, order.size()));
            }
        }
        return AOperation.BriefReply(TJson::Object({{"rebalanced", order.size()}}));
    });
}

} // namespace Kelm::Drav
