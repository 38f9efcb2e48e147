/*
 * Merges SBOMs into a target document in place, and holds the helpers that walk components,
 * repoint references, form BOM-Links and complete the dependency graph. TSBOMMerger indexes the
 * target's components, bom-refs and dependencies once, then updates these indexes with each
 * append. A source component is matched or copied, gets a bom-ref that is unique in the target,
 * and its source key is mapped to that ref so that the source's dependencies can be translated.
 * The indexes hold array positions, so nothing else may insert, remove or reorder entries while a
 * merger is in use; CompleteDependencyGraph edits the document directly and belongs after the
 * merging.
 */
#include "sbom/engine/generation/Tools.SBOMMerge.h"

#include "platform/runtime/JsonMembers.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/newfile/OptionalMembers.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

// The key under which the merger looks up a source component in its dependencies. Empty when the
// component has neither member.
const std::string& BomRefOrPurl(const TJson& AComponent)
{
    const auto& ref = AComponent["bom-ref"].Text();
    return ref.empty() ? AComponent["purl"].Text() : ref;
}

// Lists a parent before its nested components. The pointers lead into the document and hold only
// until it is changed.
void CollectComponentTree(const TJson& AComponent, std::vector<const TJson*>& AList)
{
    AList.push_back(&AComponent);
    for (const auto& nested : ObjectsOf(AComponent["components"]))
        CollectComponentTree(nested, AList);
}

// Edits a component before descending, so the walk sees the nested components as the edit has left
// them.
void EditComponentTree(TJson& AComponent, const std::function<void(TJson&)>& AEdit)
{
    AEdit(AComponent);
    for (auto& nested : EditItemsOf(AComponent, "components"))
        if (nested.IsObject())
            EditComponentTree(nested, AEdit);
}

} // namespace

std::vector<const TJson*> AllComponentsOf(const TJson& ADocument)
{
    std::vector<const TJson*> components;
    if (const auto* main = PrimaryComponentOf(ADocument))
        CollectComponentTree(*main, components);
    for (const auto& component : ObjectsOf(ADocument["components"]))
        CollectComponentTree(component, components);
    return components;
}

// Points several old references at one new one. With "a" and "b" replaced by "n", a "dependsOn" of
// a, b, c becomes n, c: the second "n" is dropped so that no dependency is listed twice.
void ReplaceComponentReferences(TJson& ADocument, const TStringArray& AOldRefs, const std::string& ANewRef)
{
    if (ANewRef.empty())
        return;
    // Empty references are filtered out, because an absent text also reads as empty and would
    // otherwise be taken for a match.
    TStringArray old;
    std::ranges::copy_if(AOldRefs, std::back_inserter(old),
                         [&](const std::string& ARef) { return !ARef.empty() && ARef != ANewRef; });
    if (old.empty())
        return;
    const auto replaced = [&](const TJson& AValue) -> std::string {
        return std::ranges::find(old, AValue.Text()) != old.end() ? ANewRef : AValue.Text();
    };
    // Changes a member only if it exists and is a string, so no "purl" or "bom-ref" is added to a
    // component that had none.
    const auto repoint = [&](TJson& AObject, std::string_view AMember) {
        if (const auto* value = AObject.Find(AMember); value && value->IsString())
            AObject.Set(AMember, TJson(replaced(*value)));
    };
    for (auto& dependency : EditItemsOf(ADocument, "dependencies")) {
        if (!dependency.IsObject())
            continue;
        repoint(dependency, "ref");
        if (const auto* dependsOn = JsonGetArray(dependency, "dependsOn")) {
            TStringArray refs;
            for (const auto& value : dependsOn->Items())
                if (auto ref = replaced(value); std::ranges::find(refs, ref) == refs.end())
                    refs.push_back(std::move(ref));
            dependency.Set("dependsOn", TJson::ArrayOf(refs));
        }
    }
    for (auto& component : EditItemsOf(ADocument, "components"))
        if (component.IsObject()) {
            repoint(component, "purl");
            repoint(component, "bom-ref");
        }
}

// Takes the part of the serial number after its last ":" and counts a version below 1 as 1. With
// no version and the ref "app" the link ends in "/1#app"; with an empty ref it ends in "/1" and
// means the whole document. An invalid serial number gives an empty string.
std::string BomLinkOf(const TJson& ADocument, std::string_view ABomRef)
{
    const auto serial = LowerCase(TrimView(ADocument["serialNumber"].Text()));
    if (!IsValidSerialNumber(serial))
        return {};
    const auto ref = TrimView(ABomRef);
    return fmt::format("urn:cdx:{}/{}{}{}", serial.substr(serial.rfind(':') + 1),
                       std::max(ADocument["version"].AsInt(), 1), ref.empty() ? "" : "#", ref);
}

// Gives each component that has a bom-ref a dependency entry, then rebuilds "compositions" from
// scratch. For the root "app" and the components x and y, two different aggregates give one
// composition for app and one for x and y; equal aggregates give a single one for all three.
void CompleteDependencyGraph(TJson& ADocument, std::string_view ARootAggregate, std::string_view AOtherAggregate)
{
    const auto rootRef = ADocument["metadata"]["component"]["bom-ref"].Text();
    TStringArray refs;
    // Starts with the empty string, so components without a bom-ref are never taken into refs.
    std::unordered_set<std::string> seen{""};
    for (const auto* component : AllComponentsOf(ADocument))
        if (const auto& ref = (*component)["bom-ref"].Text(); seen.insert(ref).second)
            refs.push_back(ref);

    auto& dependencies = EnsureArray(ADocument, "dependencies");
    // From here on the set means "still without an entry": what remains after this loop gets an
    // entry that names no dependencies.
    for (const auto& entry : dependencies.Items())
        seen.erase(entry["ref"].Text());
    for (const auto& ref : refs)
        if (seen.contains(ref))
            dependencies.Append(TJson::Object({{"ref", ref}}));

    auto compositions = TJson::Array();
    const auto compose = [&](std::string_view AAggregate, const TStringArray& ARefs) {
        if (!ARefs.empty())
            compositions.Append(TJson::Object({{"aggregate", AAggregate}, {"dependencies", TJson::ArrayOf(ARefs)}}));
    };
    if (!rootRef.empty() && ARootAggregate != AOtherAggregate) {
        compose(ARootAggregate, {rootRef});
        std::erase(refs, rootRef);
    }
    compose(AOtherAggregate, refs);
    ADocument.Replace("compositions", std::move(compositions));
}

TSBOMMerger::TComponentIndex::TComponentIndex(const TJson& AComponents)
{
    for (const auto& component : AComponents.Items())
        Add(component);
}

// Positions must equal those in the "components" array, so items that are no objects are counted
// too. Of several equal components the first one is kept.
void TSBOMMerger::TComponentIndex::Add(const TJson& AComponent)
{
    if (AComponent.IsObject()) {
        FByPurl.try_emplace(AComponent["purl"].Text(), FCount);
        FByNameAndVersion.try_emplace({AComponent["name"].Text(), AComponent["version"].Text()}, FCount);
    }
    ++FCount;
}

// A purl decides alone: a component that has one is not looked up by name and version when the
// purl is unknown. Name and version serve only components without a purl.
std::optional<size_t> TSBOMMerger::TComponentIndex::Find(const TJson& AComponent) const
{
    const auto find = [](const auto& AMap, const auto& AKey) {
        const auto found = AMap.find(AKey);
        return found == AMap.end() ? std::nullopt : std::optional(found->second);
    };
    if (const auto& purl = AComponent["purl"].Text(); !purl.empty())
        return find(FByPurl, purl);
    return find(FByNameAndVersion, std::pair(AComponent["name"].Text(), AComponent["version"].Text()));
}

TSBOMMerger::TSBOMMerger(TJson& ATarget) : FTarget(ATarget), FComponents(ATarget["components"])
{
    const auto refs = CollectBomRefs(ATarget);
    for (const auto& site : refs.Sites)
        FBomRefs.insert(site.Ref);
    if (!refs.CutOffAt.empty())
        LOG.Log(Format(LogLines::TheTargetSBOMIsNested.English, MaxBomRefDepth, refs.CutOffAt), llWarning);

    // Existing edges are recorded as well, so merging a source again does not repeat them. If two
    // entries share a ref, new dependencies go to the first.
    const auto& entries = ATarget["dependencies"].Items();
    for (size_t index = 0; index < entries.size(); ++index) {
        const auto& ref = entries[index]["ref"].Text();
        FDependencyEntries.try_emplace(ref, index);
        for (const auto& dependency : entries[index]["dependsOn"].Items())
            FEdges.emplace(ref, dependency.Text());
    }
}

bool TSBOMMerger::MergeSBOM(const TJson& ASource)
{
    const auto* main = PrimaryComponentOf(ASource);
    if (!main)
        return false;
    // Without a bom-ref or purl the main component cannot be a parent in the graph. Its components
    // are then copied without any dependencies.
    if (const auto ref = EnsureBomRef(AddComponentCopy(*main)); !ref.empty()) {
        MergeComponents(ASource, ref, {});
        LinkToRoot(ref);
    } else {
        for (const auto& component : ObjectsOf(ASource["components"]))
            AddComponentCopy(component);
    }
    return true;
}

bool TSBOMMerger::ReferenceModuleByBomLink(const TJson& AModule)
{
    const auto& main = AModule["metadata"]["component"];
    const auto link = BomLinkOf(AModule, main["bom-ref"].Text());
    if (link.empty() || BomRefOrPurl(main).empty())
        return false;
    // AddComponentCopy returns the component already present here, so it is only linked to the
    // root and nothing is added.
    if (FComponents.Find(main)) {
        LinkToRoot(EnsureBomRef(AddComponentCopy(main)));
        return true;
    }

    // The link was formed from the module's own bom-ref, so it still fits if this one gets a
    // suffix to become unique.
    auto stub = TJson::Object({{"type", main["type"].Text().empty() ? "library" : main["type"].Text()},
                               {"bom-ref", BomRefOrPurl(main)},
                               {"name", main["name"].Text()}});
    AddUnlessEmpty(stub, "version", main["version"].Text());
    for (const auto* name : {"publisher", "manufacturer", "supplier", "isExternal"})
        if (const auto* value = main.Find(name))
            stub.Add(name, *value);
    AddExternalRefs(stub, {{"bom", link}});
    LinkToRoot(EnsureBomRef(AppendComponent(std::move(stub))));
    return true;
}

// Appended components lie behind the old count, so matched ones keep their hashes. With 10
// components before and a source of 5, of which 2 are known, Linked is 5 and Added is 3, provided
// none of them is the parent. AOnCopy must be callable; its edits do not reach the component
// index.
TSBOMMerger::TMergeCount TSBOMMerger::MergeComponentsWithoutHashes(const TJson& ASource, const std::string& AParentRef,
                                                                   const TResolver& AResolver,
                                                                   const std::function<void(TJson&)>& AOnCopy)
{
    const auto before = FTarget["components"].Items().size();
    TMergeCount count{.Linked = MergeComponents(ASource, AParentRef, AResolver)};
    for (auto& copy : EditItemsOf(FTarget, "components").subspan(before)) {
        ++count.Added;
        EditComponentTree(copy, [&](TJson& AComponent) {
            AComponent.Remove("hashes");
            AOnCopy(AComponent);
        });
    }
    return count;
}

// Fills a map from source keys to target refs, then copies the edges through it. The resolver may
// name a component the target already has; that one is neither copied nor searched for nested
// components. Returns the number of children found for the parent.
int TSBOMMerger::MergeComponents(const TJson& ASource, const std::string& AParentRef, const TResolver& AResolver)
{
    TSourceGraph graph;
    graph.TargetRefs[BomRefOrPurl(ASource["metadata"]["component"])] = AParentRef;
    TStringArray children;
    for (const auto& component : ObjectsOf(ASource["components"])) {
        auto ref = AResolver ? AResolver(component) : std::string();
        if (ref.empty()) {
            // The reference holds only until the next component is appended, so the nested refs
            // are mapped before the loop goes on.
            auto& counterpart = AddComponentCopy(component);
            ref = EnsureBomRef(counterpart);
            MapNestedBomRefs(component, counterpart, ref, graph);
        }
        if (!ref.empty() && ref != AParentRef)
            children.push_back(graph.TargetRefs[BomRefOrPurl(component)] = ref);
    }
    // Components without a key share the empty one. Left in the map, it would tie unrelated
    // dependencies to whichever of them came last.
    graph.TargetRefs.erase("");

    // A source that does not say what its main component needs is read by its layout.
    if (!CopyDependencies(ASource, graph)) {
        for (const auto& child : children)
            AddDependsOn(AParentRef, child);
        for (const auto& [parent, child] : graph.Nesting)
            AddDependsOn(parent, child);
    }
    return static_cast<int>(children.size());
}

// Pairs nested components by purl, or by name and version, because a copy's bom-refs may have been
// renamed. A nested component that an already present counterpart lacks is skipped, not added.
void TSBOMMerger::MapNestedBomRefs(const TJson& ASource, TJson& ATarget, const std::string& AParentRef,
                                   TSourceGraph& AGraph)
{
    const TComponentIndex index(ATarget["components"]);
    for (const auto& nested : ObjectsOf(ASource["components"])) {
        const auto position = index.Find(nested);
        if (!position)
            continue;
        auto& counterpart = EditItemsOf(ATarget, "components")[*position];
        const auto ref = EnsureBomRef(counterpart);
        if (!ref.empty()) {
            AGraph.TargetRefs[BomRefOrPurl(nested)] = ref;
            AGraph.Nesting.emplace_back(AParentRef, ref);
        }
        MapNestedBomRefs(nested, counterpart, ref, AGraph);
    }
}

// Copies nothing and returns false unless the source has an entry for its main component. An edge
// with an end that is not in the map translates to an empty ref, which AddDependsOn ignores.
bool TSBOMMerger::CopyDependencies(const TJson& ASource, const TSourceGraph& AGraph)
{
    const auto& entries = ASource["dependencies"].Items();
    const auto& rootKey = BomRefOrPurl(ASource["metadata"]["component"]);
    if (rootKey.empty() ||
        std::ranges::none_of(entries, [&](const TJson& entry) { return entry["ref"].Text() == rootKey; }))
        return false;

    const auto translate = [&](const std::string& AKey) {
        const auto ref = AGraph.TargetRefs.find(AKey);
        return ref == AGraph.TargetRefs.end() ? std::string() : ref->second;
    };
    for (const auto& entry : entries)
        for (const auto& dependency : entry["dependsOn"].Items())
            AddDependsOn(translate(entry["ref"].Text()), translate(dependency.AsString()));
    return true;
}

TJson& TSBOMMerger::AddComponentCopy(const TJson& AComponent)
{
    const auto position = FComponents.Find(AComponent);
    return position ? EditItemsOf(FTarget, "components")[*position] : AppendComponent(AComponent);
}

// Refs are made unique before the component is stored, and the index entry is made before the move
// empties it. Index and array must grow together, or later positions would be wrong.
TJson& TSBOMMerger::AppendComponent(TJson AComponent)
{
    MakeBomRefsUnique(AComponent);
    FComponents.Add(AComponent);
    return EnsureArray(FTarget, "components").EditItems().emplace_back(std::move(AComponent));
}

// Records the ref as it hands it out. If "lib" is taken, the next results are "lib_2" and "lib_3".
std::string TSBOMMerger::UniqueBomRef(const std::string& ABase)
{
    auto ref = ABase;
    for (int number = 2; !FBomRefs.insert(ref).second; ++number)
        ref = fmt::format("{}_{}", ABase, number);
    return ref;
}

// Descends through all members, so nested components and other objects that carry a "bom-ref" are
// covered too.
void TSBOMMerger::MakeBomRefsUnique(TJson& AValue)
{
    if (AValue.IsArray())
        for (auto& item : AValue.EditItems())
            MakeBomRefsUnique(item);
    if (!AValue.IsObject())
        return;
    AValue.EditMembers([this](std::vector<TJsonMember>& AMembers) {
        for (auto& [name, value] : AMembers)
            if (name == "bom-ref" && !value.AsString().empty())
                value = UniqueBomRef(value.AsString());
            else
                MakeBomRefsUnique(value);
    });
}

// Derives a missing bom-ref from the purl. An empty result means that the component has neither,
// and callers then leave it out of the graph.
std::string TSBOMMerger::EnsureBomRef(TJson& AComponent)
{
    if (AComponent["bom-ref"].Text().empty() && !AComponent["purl"].Text().empty())
        AComponent.Set("bom-ref", UniqueBomRef(AComponent["purl"].Text()));
    return AComponent["bom-ref"].Text();
}

// The count before the append is the position of the new entry. The reference holds only until
// another entry is added.
TJson& TSBOMMerger::DependencyEntry(const std::string& ARef)
{
    auto& entries = EnsureArray(FTarget, "dependencies");
    const auto [position, isNew] = FDependencyEntries.try_emplace(ARef, entries.Count());
    if (isNew)
        entries.Append(TJson::Object({{"ref", ARef}}));
    return entries.EditItems()[position->second];
}

// Drops edges with an empty end, edges to itself and repeated ones. The insertion into FEdges is
// tested last, so a rejected edge is not recorded.
void TSBOMMerger::AddDependsOn(const std::string& AFrom, const std::string& ATo)
{
    if (!AFrom.empty() && !ATo.empty() && AFrom != ATo && FEdges.emplace(AFrom, ATo).second)
        EnsureArray(DependencyEntry(AFrom), "dependsOn").Append(ATo);
}

void TSBOMMerger::LinkToRoot(const std::string& ARef)
{
    if (ARef.empty())
        return;
    // Creates the entry even if the component depends on nothing or the target has no main
    // component to link from.
    DependencyEntry(ARef);
    if (PrimaryComponentOf(FTarget))
        AddDependsOn(EnsureBomRef(*FTarget.Find("metadata")->Find("component")), ARef);
}

} // namespace Kelm::Sbom
