/*
 * Reads facts out of a parsed CycloneDX document without copying its JSON: labels, hashes,
 * dependency refs, and the components with their paths. ComponentList walks the primary component
 * and then the document's own list through ListNested. HashEntriesOf gathers one component's
 * hashes with the place each came from, and HasHash and IsOwnFile answer from that list. The
 * functions keep no state between calls, but the views and references they return need the
 * document to stay alive and unchanged.
 */
#include "sbom/engine/validation/DocumentQueries.h"

#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/document/Tools.global.Records.h"

#include <fmt/core.h>

#include <algorithm>

namespace Kelm::Sbom {

namespace {

// An entry counts only with an algorithm and a value that is more than blanks, so {"alg":
// "SHA-512", "content": " "} cannot satisfy HasHash later.
void CollectHashEntries(const TJson& AHolder, THashPlace APlace, std::vector<THashEntry>& AEntries)
{
    for (const auto& hash : AHolder["hashes"].Items())
        if (const auto& alg = JsonGetStr(hash, "alg"); !alg.empty() && !TrimView(JsonGetStr(hash, "content")).empty())
            AEntries.push_back({alg, APlace});
}

// ADepth is the level of the components this call lists. Those at MaxComponentDepth are still
// listed, but not their own, which also bounds the recursion.
void ListNested(const TJson& AHolder, const std::string& ABase, int ADepth, std::vector<TPlacedComponent>& AList)
{
    const auto& components = AHolder["components"].Items();
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (!components[i].IsObject())
            continue;
        // The index counts skipped elements too: with a number at 0 and an object at 1, the object
        // is listed as "$.components[1]", its real place in the document.
        const auto location = fmt::format("{}.components[{}]", ABase, i);
        AList.push_back({components[i], location, false});
        if (ADepth < MaxComponentDepth)
            ListNested(components[i], location, ADepth + 1, AList);
    }
}

} // namespace

std::string_view ComponentLabel(const TJson& AComponent)
{
    for (const auto* name : {"bom-ref", "purl", "name"})
        if (const auto& text = JsonGetStr(AComponent, name); !text.empty())
            return text;
    return {};
}

const TJson& EntityObject(const TJson& AParent, std::string_view AName)
{
    const auto& member = AParent[AName];
    return member.IsArray() ? member[0] : member;
}

bool EntityHasContact(const TJson& AEntity)
{
    const auto& url = AEntity["url"];
    const auto hasEmail = [](const TJson& AContact) { return !JsonGetStr(AContact, "email").empty(); };
    return !url.Items().empty() || !url.AsString().empty() || std::ranges::any_of(AEntity["contact"].Items(), hasEmail);
}

std::vector<THashEntry> HashEntriesOf(const TJson& AComponent)
{
    std::vector<THashEntry> entries;
    CollectHashEntries(AComponent, hpComponent, entries);
    for (const auto& reference : AComponent["externalReferences"].Items()) {
        const auto& type = JsonGetStr(reference, "type");
        if (SameText(type, "distribution"))
            CollectHashEntries(reference, hpDistribution, entries);
        else if (SameText(type, "distribution-intake"))
            CollectHashEntries(reference, hpDistributionIntake, entries);
    }
    return entries;
}

bool HasHash(std::span<const THashEntry> AEntries, THashPlace APlace, std::string_view AAlg)
{
    return std::ranges::any_of(AEntries, [&](const THashEntry& AEntry) {
        return AEntry.Place == APlace && (AAlg.empty() || SameText(AEntry.Alg, AAlg));
    });
}

std::vector<TPlacedComponent> ComponentList(const TJson& ADocument)
{
    std::vector<TPlacedComponent> list;
    if (const auto* primary = PrimaryComponentOf(ADocument)) {
        const std::string location = "$.metadata.component";
        list.push_back({*primary, location, true});
        // The primary component is itself level 1, so its own components start at 2, while those
        // directly under the root start at 1.
        ListNested(*primary, location, 2, list);
    }
    ListNested(ADocument, "$", 1, list);
    return list;
}

// A hash found only at a "distribution-intake" reference does not count here; a non-empty file
// name property does, even without a hash.
bool IsOwnFile(const TPlacedComponent& AEntry, std::span<const THashEntry> AHashes)
{
    return AEntry.IsPrimary || HasHash(AHashes, hpDistribution) || HasHash(AHashes, hpComponent) ||
           !CountProperty(AEntry.Comp["properties"], PropertyFileName).FirstValue.empty();
}

TRefSet DependencyRefs(const TJson& ADocument)
{
    TRefSet refs;
    for (const auto& dependency : ObjectsOf(ADocument["dependencies"]))
        refs.insert(JsonGetStr(dependency, "ref"));
    return refs;
}

void InsertStrings(TRefSet& ASet, const TJson& AArray)
{
    for (const auto& item : AArray.Items())
        if (item.IsString())
            ASet.insert(item.AsString());
}

std::optional<int> SpecMinorVersion(std::string_view AVersion)
{
    // The digit check refuses a sign or a second dot before the conversion: "1.6.1" leaves "6.1"
    // and gives nothing. "1.10" gives 10, which as a number is rightly above 9.
    if (!AVersion.starts_with("1.") || !std::ranges::all_of(AVersion.substr(2), IsAsciiDigit))
        return std::nullopt;
    return TryStrToInt(AVersion.substr(2));
}

} // namespace Kelm::Sbom
