/*
 * Reads and writes single members of a to-do's JSON object. Hand-edited values are tolerated on
 * reading, and the relations pass through a list of ids whether they are stored as an array or as
 * one string.
 */
#include "todo/model/Kelm.Drav.Members.h"

#include "platform/runtime/Unicode.h"

namespace Kelm::Drav {

int ReadInteger(const TJson& AValue)
{
    return AValue.IsString() ? StrToIntDef(AValue.Text(), 0) : AValue.AsInt();
}

void AddUnlessEmpty(TJson& AObject, std::string AName, const TStringArray& ATexts)
{
    // An empty list leaves the member out instead of storing an empty array.
    if (!ATexts.empty())
        AObject.Add(std::move(AName), TJson::ArrayOf(ATexts));
}

const std::string& SortKeyOf(const TJson& ATodo)
{
    return ATodo["sort_key"].AsString();
}

int CompareOrderKeys(std::string_view ALeftKey, std::string_view ALeftId, std::string_view ARightKey,
                     std::string_view ARightId)
{
    const int byKey = CompareOrdinal(ALeftKey, ARightKey);
    // The id breaks ties, so to-dos with equal sort keys still have a fixed order.
    return byKey != 0 ? byKey : CompareOrdinal(ALeftId, ARightId);
}

std::string_view RelationKey(TDravRelationKind AKind)
{
    // Indexed by the enum value, so the order must follow TDravRelationKind.
    static constexpr std::string_view Keys[] = {"blocked_by", "relates_to", "duplicate_of"};
    return Keys[AKind];
}

TStringArray ReadRelation(const TJson& ATodo, TDravRelationKind AKind)
{
    const auto& value = ATodo[RelationKey(AKind)];
    // Stored as one string, not an array. Anything but a string reads as no relation.
    if (AKind == drkDuplicateOf)
        return value.IsString() ? TStringArray{value.Text()} : TStringArray{};
    TStringArray ids;
    for (const auto& item : value.Items())
        ids.push_back(item.Text());
    return ids;
}

void WriteRelation(TJson& ATodo, TDravRelationKind AKind, const TStringArray& AIds)
{
    // Unlike AddUnlessEmpty, this writes the member even for an empty list: a default TJson here,
    // an empty array for the other kinds.
    if (AKind == drkDuplicateOf)
        ATodo.Replace(RelationKey(AKind), AIds.empty() ? TJson() : TJson(AIds.front()));
    else
        ATodo.Replace(RelationKey(AKind), TJson::ArrayOf(AIds));
}

} // namespace Kelm::Drav
