/*
 * Turns parsed text or added values into owned child entries, and keeps names, parent links,
 * subscriptions and change reports in step as entries come and go. New entries pass through
 * Append, which takes the node, links it to the collection and reports it. Remove and TakeEntries
 * cut the parent link and drop the name index; where a child is to be freed, HandOverSubscriptions
 * must run first. Reports climb from the changed node through Notify towards the root and set
 * FModified on the way. While FParsing is set they are held back, so filling from text gives one
 * report.
 */
#include "common/yaml/uKvYaml.Collections.h"

#include "common/yaml/uKvYaml.Errors.h"
#include "common/yaml/uKvYaml.Parser.h"
#include "common/yaml/uKvYaml.Scalars.h"
#include "platform/runtime/ScopeGuard.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

namespace Kelm::Yaml {

TkvYamlColl::~TkvYamlColl()
{
    // The base part with FNotifies is still alive here, so the children's subscriptions can be
    // handed over before the nodes go.
    Clear();
}

void TkvYamlColl::Parse(std::string_view AYaml, bool AAppend)
{
    // Clearing comes before parsing, so a parse error leaves the collection empty unless AAppend
    // is set.
    if (!AAppend)
        Clear();
    if (AYaml.empty())
        return;
    TakeParsed(TkvYamlParseHelper(AYaml).ParseNode(0));
    NotifyChange(ynValueChanged);
    // The report just sent set FModified here and in the parents; only this collection's flag is
    // cleared.
    FModified = false;
}

void TkvYamlColl::TakeParsed(TkvYamlNodePtr ANode)
{
    if (!ANode)
        return;
    const TScopedValue parsing(FParsing, true);
    if (ANode->YamlType() == YamlType()) {
        // A root of the same kind is unwrapped: for a sequence, the text [1, 2] adds two items,
        // while the text 5 takes the branch below and adds one.
        for (auto& entry : ANode->As<TkvYamlColl>().TakeEntries())
            Append(std::move(entry.Name), std::move(entry.Node));
    } else if (YamlType() == ytSeq) {
        Append({}, std::move(ANode));
    }
}

TkvYamlVariant TkvYamlColl::GetAsVariant() const
{
    throw EkvYamlException("Cannot return collection object as variant");
}

TkvYamlNodePtr TkvYamlColl::Clone() const
{
    auto copy = ParseNew(ToYamlFlow());
    // The flow text carries no tags, so the tag of the copied node itself is set again.
    copy->SetTag(Tag());
    copy->As<TkvYamlColl>().SetModified(false);
    return copy;
}

TkvYamlRec TkvYamlColl::Item(int AIndex) const
{
    return TkvYamlRec(Exists(AIndex) ? FEntries[AIndex].Node.get() : nullptr);
}

TkvYamlRec TkvYamlColl::OnlyChild() const
{
    if (ChildCount() != 1)
        throw EkvYamlException("Exactly one child expected");
    return Item(0);
}

TkvYamlRec TkvYamlColl::First(const std::function<bool(const TkvYamlRec&)>& APredicate) const
{
    for (const auto& entry : FEntries)
        if (const auto child = entry.Node->AsRec(); APredicate(child))
            return child;
    return {};
}

int TkvYamlColl::IndexOf(const TkvYamlBase& AElement) const
{
    // Looks for the very node by address; an equal value in another node does not count.
    const auto found = std::ranges::find(FEntries, &AElement, [](const TEntry& AEntry) { return AEntry.Node.get(); });
    return found == FEntries.end() ? -1 : static_cast<int>(found - FEntries.begin());
}

int TkvYamlColl::IndexOfValue(const TkvYamlValue& AValue) const
{
    const auto found = First([&](const TkvYamlRec& AChild) { return AChild == AValue.Node().AsRec(); });
    return found.Exists() ? found.Value().Index() : -1;
}

int TkvYamlColl::FirstIndexOf(std::string_view AName) const
{
    // Catches up with entries appended since the last lookup. try_emplace keeps a position already
    // stored, so with the names a, b, a the result for a is 0.
    for (; FIndexedCount < ChildCount(); ++FIndexedCount)
        FNameIndex.try_emplace(FEntries[FIndexedCount].Name, FIndexedCount);
    const auto found = FNameIndex.find(std::string(AName));
    return found == FNameIndex.end() ? -1 : found->second;
}

void TkvYamlColl::DropNameIndex()
{
    // Needed whenever a name changes or positions shift. A count of zero means nothing was
    // indexed, which keeps the repeated calls from Clear cheap.
    if (std::exchange(FIndexedCount, 0) > 0)
        FNameIndex.clear();
}

void TkvYamlColl::CheckIndex(int AIndex) const
{
    if (!Exists(AIndex))
        throw EArgumentException(fmt::format("List index out of bounds ({})", AIndex));
}

std::string TkvYamlColl::ChildName(int AIndex) const
{
    CheckIndex(AIndex);
    return YamlType() == ytMap ? FEntries[AIndex].Name : fmt::format("[{}]", AIndex);
}

void TkvYamlColl::SetChildName(int AIndex, std::string AName)
{
    if (YamlType() != ytMap)
        throw EkvYamlPathException("cannot set name of seq item", "");
    // ChildName also checks the index, which the direct access below relies on.
    if (ChildName(AIndex) == AName)
        return;
    FEntries[AIndex].Name = std::move(AName);
    DropNameIndex();
    NotifyChange(ynValueChanged);
}

std::string TkvYamlColl::PathOfChild(int AIndex) const
{
    // The parts join into a path as they are: .a and [2] give .a[2].
    return (YamlType() == ytMap ? "." : "") + ChildName(AIndex);
}

TkvYamlBase& TkvYamlColl::Append(std::string AName, TkvYamlValue AValue)
{
    auto& node = AValue.Node();
    // The name index needs no reset: the new entry lies beyond FIndexedCount, and the next lookup
    // adds it.
    FEntries.push_back({YamlType() == ytMap ? std::move(AName) : std::string(), AValue.Release()});
    node.FParent = this;
    // AddNotify may have left a subscription here for a child that did not exist. The entry and
    // its parent link must be in place before that path is tried again.
    FNotifies.ResolvePending();
    Notify(node, ynValueAdded);
    return node;
}

void TkvYamlColl::SetItem(int AIndex, TkvYamlValue AValue)
{
    CheckIndex(AIndex);
    auto& current = *FEntries[AIndex].Node;
    // A child count below zero marks a scalar. Putting 5 over 3 keeps the node; putting a string
    // over 3 replaces it.
    if (current.ChildCount() < 0 && current.YamlType() == AValue.Node().YamlType())
        current.Assign(AValue.Node());
    else
        ReplaceItem(AIndex, std::move(AValue));
}

void TkvYamlColl::ReplaceItem(int AIndex, TkvYamlValue AValue)
{
    CheckIndex(AIndex);
    // Must run while the old node is in place, since the assignment below frees it. Name and
    // position stay, so the name index remains valid.
    HandOverSubscriptions(AIndex);
    auto& node = FEntries[AIndex].Node;
    node = AValue.Release();
    node->FParent = this;
    Notify(*node, ynValueReplaced);
}

TkvYamlNodePtr TkvYamlColl::Remove(int AIndex)
{
    if (!Exists(AIndex))
        return nullptr;
    auto node = std::move(FEntries[AIndex].Node);
    FEntries.erase(FEntries.begin() + AIndex);
    // Later entries have moved down by one, so the stored positions are stale.
    DropNameIndex();
    node->FParent = nullptr;
    return node;
}

std::vector<TkvYamlColl::TEntry> TkvYamlColl::TakeEntries()
{
    for (auto& entry : FEntries)
        entry.Node->FParent = nullptr;
    DropNameIndex();
    return std::exchange(FEntries, {});
}

bool TkvYamlColl::Delete(int AIndex)
{
    if (!Exists(AIndex))
        return false;
    // Reported while the child is still attached, so listeners can read its path. Subscriptions on
    // the parents skip this action and hear ynSubChanged after the removal instead.
    FEntries[AIndex].Node->NotifyChange(ynValueDeleted);
    HandOverSubscriptions(AIndex);
    Remove(AIndex);
    NotifyChange(ynSubChanged);
    return true;
}

void TkvYamlColl::Clear()
{
    // Going backwards spares the shifting of entries and keeps the paths of the remaining sequence
    // items right.
    for (int i = ChildCount() - 1; i >= 0; --i) {
        HandOverSubscriptions(i);
        Remove(i);
    }
}

// Before a child is freed, its subscriptions and those below it climb to this collection.
void TkvYamlColl::HandOverSubscriptions(int AIndex)
{
    auto& child = *FEntries[AIndex].Node;
    // Works from the bottom up: with a subscription on .a.b, clearing a brings it to a, and a then
    // hands it on with .a as its path. The child is left empty, so this suits only a child about
    // to go.
    if (child.ChildCount() > 0)
        child.As<TkvYamlColl>().Clear();
    if (!child.FNotifies.IsEmpty())
        child.FNotifies.HandOver(FNotifies, PathOfChild(AIndex));
}

TkvYamlSeq* TkvYamlColl::EndSeq() const
{
    return TkvYamlRec(Parent()).AsSeq();
}

TkvYamlMap* TkvYamlColl::EndMap() const
{
    return TkvYamlRec(Parent()).AsMap();
}

void TkvYamlColl::Notify(TkvYamlBase& AValue, TkvYamlNotification AAction)
{
    // The base call climbs through the parents first, so FModified is set from the root downwards,
    // after the subscribers have run.
    TkvYamlBase::Notify(AValue, AAction);
    if (!IsParsing())
        FModified = true;
}

TkvYamlSeq::TkvYamlSeq(std::vector<TkvYamlValue> AItems) : TkvYamlSeq()
{
    for (auto& item : AItems)
        Add(std::move(item));
}

TkvYamlSeq& TkvYamlSeq::Add(TkvYamlValue AValue)
{
    Append({}, std::move(AValue));
    return *this;
}

TkvYamlSeq& TkvYamlSeq::AddUnique(TkvYamlValue AValue)
{
    return IndexOfValue(AValue) < 0 ? Add(std::move(AValue)) : *this;
}

TkvYamlSeq& TkvYamlSeq::AddSeq()
{
    return Append({}, std::make_unique<TkvYamlSeq>()).As<TkvYamlSeq>();
}

TkvYamlMap& TkvYamlSeq::AddMap()
{
    return Append({}, std::make_unique<TkvYamlMap>()).As<TkvYamlMap>();
}

TkvYamlBase* TkvYamlSeq::PathStep(std::string& APath)
{
    if (!APath.starts_with('['))
        throw EkvYamlPathException("index expected", APath);
    // For [12].a, close is 3, the text is 12 and .a remains. Without a closing bracket the whole
    // rest counts as the index.
    const auto close = std::min(APath.find(']'), APath.size());
    const auto text = APath.substr(1, close - 1);
    const auto index = TryParseInteger(text);
    // The range test guards the cast below, which could otherwise turn a huge number into an
    // existing index.
    if (!index || !std::in_range<int>(*index))
        RaiseNotAnInteger(text);
    if (!Exists(static_cast<int>(*index)))
        return nullptr;
    APath.erase(0, close + 1);
    return &Item(static_cast<int>(*index)).Value();
}

void TkvYamlMap::SetChild(std::string AName, TkvYamlValue AValue)
{
    if (const int index = IndexOf(AName); index >= 0)
        SetItem(index, std::move(AValue));
    else
        Add(std::move(AName), std::move(AValue));
}

TkvYamlMap& TkvYamlMap::Add(std::string AName, TkvYamlValue AValue, bool ACondition)
{
    if (ACondition)
        Append(std::move(AName), std::move(AValue));
    return *this;
}

TkvYamlMap& TkvYamlMap::AddDateTime(std::string AName, TTimePoint AValue, bool AUTC)
{
    return Add(std::move(AName), DateToISO8601(AValue, AUTC));
}

TkvYamlMap& TkvYamlMap::Merge(std::unique_ptr<TkvYamlMap> AMap)
{
    MergeEntries(*AMap);
    return *this;
}

TkvYamlMap& TkvYamlMap::Merge(std::string_view AYaml)
{
    return Merge(std::make_unique<TkvYamlMap>(AYaml));
}

void TkvYamlMap::MergeEntries(TkvYamlMap& ASource)
{
    // Taking the entries empties ASource and detaches its nodes for their new owner. Merging {a:
    // {y: 3}, b: 5} into {a: {x: 1}, b: 2} gives {a: {x: 1, y: 3}, b: 5}.
    for (auto& [name, node] : ASource.TakeEntries()) {
        auto* existing = GetChild(name).TryGetMap();
        if (existing && node->YamlType() == ytMap)
            existing->MergeEntries(node->As<TkvYamlMap>());
        else
            SetChild(std::move(name), std::move(node));
    }
}

TkvYamlSeq& TkvYamlMap::AddSeq(std::string AName)
{
    return Append(std::move(AName), std::make_unique<TkvYamlSeq>()).As<TkvYamlSeq>();
}

TkvYamlMap& TkvYamlMap::AddMap(std::string AName)
{
    return Append(std::move(AName), std::make_unique<TkvYamlMap>()).As<TkvYamlMap>();
}

TkvYamlSeq& TkvYamlMap::Seq(std::string AName)
{
    auto* existing = GetChild(AName).AsSeq();
    return existing ? *existing : AddSeq(std::move(AName));
}

TkvYamlMap& TkvYamlMap::Map(std::string AName)
{
    auto* existing = GetChild(AName).AsMap();
    return existing ? *existing : AddMap(std::move(AName));
}

TkvYamlBase* TkvYamlMap::PathStep(std::string& APath)
{
    if (APath == ".")
        return TkvYamlBase::PathStep(APath);
    if (APath.starts_with('['))
        throw EkvYamlPathException("name expected", APath);
    // The added point stays even when the child is missing, so an unresolved a.b is left as .a.b.
    if (!APath.starts_with('.'))
        APath.insert(0, ".");
    // The search starts at 1 to pass the leading point: .a[2].b yields the name a and leaves
    // [2].b.
    const auto end = std::min(APath.find_first_of(".[", 1), APath.size());
    const auto child = GetChild(std::string_view(APath).substr(1, end - 1));
    if (!child.Exists())
        return nullptr;
    APath.erase(0, end);
    return &child.Value();
}

void TkvYamlMap::Notify(TkvYamlBase& AValue, TkvYamlNotification AAction)
{
    // Parents are told inside this call, so the OnChange of an outer map runs before that of an
    // inner one.
    TkvYamlColl::Notify(AValue, AAction);
    if (OnChange && !IsParsing())
        OnChange(*this, AValue, AAction);
}

} // namespace Kelm::Yaml
