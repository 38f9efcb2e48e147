// Relations between to-dos, and their order.
#include "todo/service/Kelm.Drav.Manager.h"

#include "platform/runtime/Unicode.h"
#include "todo/model/Kelm.Drav.LexoRank.h"
#include "todo/service/Kelm.Drav.Operation.h"
#include "todo/service/Kelm.Drav.Relations.h"

#include <algorithm>

namespace Kelm::Drav {
namespace {

constexpr std::pair<TDravRelationKind, std::string_view> IncomingMembers[] = {
    {drkBlockedBy, "blocked_by_others"}, {drkRelatesTo, "related_from_others"}, {drkDuplicateOf, "duplicate_targets"}};

using TOrder = std::vector<TOrderEntry>;

void CheckAnchors(const std::string& ATodoId, const std::string& ABeforeId, const std::string& AAfterId)
{
    if (ATodoId.empty())
        Refuse(std::string(Errors::MoveWithoutId.English));
    if (ABeforeId.empty() && AAfterId.empty())
        Refuse(std::string(Errors::MoveWithoutAnchor.English));
    if (SameText(ATodoId, ABeforeId) || SameText(ATodoId, AAfterId))
        Refuse(Format(Errors::MoveNextToItself.English, ATodoId));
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
        Refuse(std::string(Errors::FollowerWithoutKey.English));
    if (after && lower >= upper)
        Refuse(Format(Errors::AnchorsUnordered.English, lower, upper));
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

/// The first to-do whose old key a new key before it would pass. Below it, writing the new keys from the first to-do
/// on keeps the order after every write.
size_t FirstToStepAside(const TOrder& AOrder, const std::vector<std::string>& AKeys)
{
    for (size_t index = 1; index < AOrder.size(); ++index) {
        const auto& [key, file] = AOrder[index];
        if (CompareOrderKeys(AKeys[index - 1], AOrder[index - 1].File.Id, key, file.Id) >= 0)
            return index;
    }
    return AOrder.size();
}

/// Keys above all old and new ones, in the same order as the new ones: each begins with the greatest key of either.
std::vector<std::string> AsideKeys(const TOrder& AOrder, const std::vector<std::string>& AKeys)
{
    const auto& oldTop = AOrder.back().SortKey;
    const auto& top = CompareOrdinal(oldTop, AKeys.back()) > 0 ? oldTop : AKeys.back();
    std::vector<std::string> aside;
    for (const auto& key : AKeys)
        aside.push_back(top + key);
    return aside;
}

/// Rewrites every key so that the list keeps its order after each single write, and so after a kill too: the to-dos
/// that new keys would overtake first step aside above all keys, from the last one down, and then all get their new
/// keys from the first one up.
void RewriteSortKeys(TDravOperation& AOperation, const TOrder& AOrder, const std::vector<std::string>& AKeys)
{
    const auto aside = AsideKeys(AOrder, AKeys);
    int written = 0;
    size_t index = AOrder.size();
    try {
        for (const auto first = FirstToStepAside(AOrder, AKeys); index-- > first;)
            WriteSortKey(AOperation, AOrder[index].File, aside[index]);
        for (index = 0; index < AOrder.size(); ++index)
            written += WriteSortKey(AOperation, AOrder[index].File, AKeys[index]);
    } catch (const std::exception& error) {
        Refuse(Format(Errors::RebalanceFailed.English, AOrder[index].File.Id, error.what(), written, AOrder.size()));
    }
}

} // namespace

std::string TDravikManager::SetRelations(const std::string& AId, TDravRelationKind AKind,
                                         const TStringArray& ABlockerIds)
{
    return Write("SetRelations", [&](TDravOperation& AOperation) {
        auto todo = AOperation.Folder.Load(AId);
        RefuseOn(ValidateRelationIds(AOperation.Folder, AId, AKind, ABlockerIds,
                                     todo ? ReadRelation(todo->Json, AKind) : TStringArray{}));
        if (!todo)
            RefuseNotFound(AId);
        WriteRelation(todo->Json, AKind, ABlockerIds);
        AOperation.Save(*todo);
        return AOperation.TodoReply(std::move(todo->Json));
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
        return incoming.Add("error", std::string(NoActiveProject));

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
        AOperation.Changed = DirectoryExists(AOperation.Folder.Path());
        if (!order.empty())
            RewriteSortKeys(AOperation, order, TLexoRank::InitialKeys(static_cast<int>(order.size())));
        return AOperation.BriefReply(TJson::Object({{"rebalanced", order.size()}}));
    });
}

} // namespace Kelm::Drav
