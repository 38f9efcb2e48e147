/*
 * Sorts JSON arrays by a key taken once from each element, with the element's own text as the last
 * resort. The document routine orders the nested lists of components and the reference lists of
 * compositions and dependencies before it places the entries that hold them.
 */
#include "sbom/engine/document/Tools.global.Order.h"

#include "platform/runtime/JsonAscii.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"

#include <algorithm>

namespace Kelm::Sbom {

namespace {

// Two entries rank as equal only if their JSON text is the same too, so std::sort, which is not
// stable, still gives one result for every input order. "ZLib" and "zlib" tie on the folded key,
// and the exact key then puts "ZLib" first.
struct TSortEntry
{
    std::string FoldedKey;
    std::string Key;
    TJson Element;
    mutable std::string Json{}; // made only when keys tie

    const std::string& JsonText() const
    {
        // JSON text is never empty, so an empty string means that it has not been made yet.
        if (Json.empty())
            Json = ToAsciiJson(Element);
        return Json;
    }

    bool operator<(const TSortEntry& AOther) const
    {
        if (const int order = CompareOrdinal(FoldedKey, AOther.FoldedKey))
            return order < 0;
        if (const int order = CompareOrdinal(Key, AOther.Key))
            return order < 0;
        return JsonText() < AOther.JsonText();
    }
};

std::string ComponentKey(const TJson& AComponent)
{
    // The zero characters keep the parts apart; without them "ab" with "c" and "a" with "bc" would
    // give the same key.
    return AComponent["bom-ref"].AsString() + '\0' + AComponent["name"].AsString() + '\0' +
           AComponent["version"].AsString();
}

void SortMember(TJson& AObject, std::string_view AName, const TJsonSortKey& AKey)
{
    if (auto* array = AObject.Find(AName))
        SortJsonArray(*array, AKey);
}

void SortEntriesWithRefLists(TJson& ARoot, std::string_view AName, std::string_view AKeyMember,
                             std::initializer_list<std::string_view> ARefLists)
{
    for (auto& entry : EditItemsOf(ARoot, AName))
        for (const auto list : ARefLists)
            SortMember(entry, list, &TJson::Text);
    SortMember(ARoot, AName, [&](const TJson& AEntry) { return AEntry[AKeyMember].AsString(); });
}

} // namespace

void SortJsonArray(TJson& AArray, const TJsonSortKey& AKey)
{
    // A value that is no array also leaves here, before EditItems is called on it.
    if (AArray.Items().size() < 2)
        return;
    auto& items = AArray.EditItems();
    std::vector<TSortEntry> entries;
    entries.reserve(items.size());
    for (auto& item : items) {
        auto key = AKey(item);
        // Braced initialisers run from left to right, so UpperCase reads the key before it is
        // moved away. AKey has likewise read the item before the item is moved.
        entries.push_back({UpperCase(key), std::move(key), std::move(item)});
    }
    std::sort(entries.begin(), entries.end());
    std::ranges::transform(entries, items.begin(), [](TSortEntry& AEntry) { return std::move(AEntry.Element); });
}

void SortCycloneDxComponents(TJson& AComponents)
{
    if (!AComponents.IsArray())
        return;
    // Inner lists first: a tie is decided by the JSON text, which must not depend on the order of discovery.
    for (auto& component : AComponents.EditItems())
        if (auto* nested = component.Find("components"))
            SortCycloneDxComponents(*nested);
    SortJsonArray(AComponents, ComponentKey);
}

void SortCycloneDxDocument(TJson& ARoot)
{
    if (auto* components = ARoot.Find("components"))
        SortCycloneDxComponents(*components);
    SortEntriesWithRefLists(ARoot, "compositions", "aggregate", {"dependencies", "assemblies"});
    SortEntriesWithRefLists(ARoot, "dependencies", "ref", {"dependsOn"});
}

} // namespace Kelm::Sbom
