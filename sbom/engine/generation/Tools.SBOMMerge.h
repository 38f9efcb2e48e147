// Merges the components of other CycloneDX documents into one that is being built. Every bom-ref stays unique, no
// component is listed twice, and a source's dependencies are carried over under the target's bom-refs. Whatever has
// the wrong shape is passed over. One thread at a time.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace Kelm::Sbom {

/// The main component and the listed ones, each followed by those nested in it.
std::vector<const TJson*> AllComponentsOf(const TJson& ADocument);

/// Points every "ref" and "dependsOn" entry of "dependencies", and every "purl" and "bom-ref" of the top-level
/// "components", that holds one of the old references at the new one; a "dependsOn" list keeps each reference once.
/// Texts compare exactly; empty old references and the new one itself are passed over, and no array is created.
void ReplaceComponentReferences(TJson& ADocument, const TStringArray& AOldRefs, const std::string& ANewRef);

/// "urn:cdx:<serial>/<version>", with "#<bom-ref>" if one is given. Empty without a usable serial number.
std::string BomLinkOf(const TJson& ADocument, std::string_view ABomRef = {});

/// Gives every component an entry in "dependencies", and states in "compositions" how complete these are for the main
/// component and for the others.
void CompleteDependencyGraph(TJson& ADocument, std::string_view ARootAggregate, std::string_view AOtherAggregate);

class TSBOMMerger
{
public:
    /// The merger indexes the target, so nothing else may change it while the merger is in use.
    explicit TSBOMMerger(TJson& ATarget);

    /// Adds the source's main component, as a dependency of the target's, and its components below it. False, with
    /// nothing changed, when the source has no main component.
    bool MergeSBOM(const TJson& ASource);
    /// Adds a component that only points at the module's SBOM. False, with nothing changed, when no link can be made.
    bool ReferenceModuleByBomLink(const TJson& AModule);

    /// Gives the bom-ref that already stands for a source component in the target, or the empty text.
    using TResolver = std::function<std::string(const TJson& AComponent)>;
    struct TMergeCount
    {
        int Linked = 0;
        int Added = 0;
    };

    /// Adds the source's components below AParentRef. A description that was written by hand cannot vouch for the
    /// files of this build, so the copies lose their hashes. AOnCopy may change each of them, nested ones included.
    TMergeCount MergeComponentsWithoutHashes(const TJson& ASource, const std::string& AParentRef,
                                             const TResolver& AResolver, const std::function<void(TJson&)>& AOnCopy);

private:
    /// Finds components in one array: by purl, or by name and version when the wanted one has no purl.
    class TComponentIndex
    {
    public:
        explicit TComponentIndex(const TJson& AComponents);
        void Add(const TJson& AComponent);
        std::optional<size_t> Find(const TJson& AComponent) const;

    private:
        std::unordered_map<std::string, size_t> FByPurl;
        std::map<std::pair<std::string, std::string>, size_t> FByNameAndVersion;
        size_t FCount = 0;
    };

    using TEdge = std::pair<std::string, std::string>;

    /// What one merge has learnt about its source.
    struct TSourceGraph
    {
        std::unordered_map<std::string, std::string> TargetRefs; ///< By the source's bom-ref, else its purl.
        std::vector<TEdge> Nesting;
    };

    int MergeComponents(const TJson& ASource, const std::string& AParentRef, const TResolver& AResolver);
    void MapNestedBomRefs(const TJson& ASource, TJson& ATarget, const std::string& AParentRef, TSourceGraph& AGraph);
    bool CopyDependencies(const TJson& ASource, const TSourceGraph& AGraph);

    TJson& AddComponentCopy(const TJson& AComponent);
    TJson& AppendComponent(TJson AComponent);
    std::string UniqueBomRef(const std::string& ABase);
    void MakeBomRefsUnique(TJson& AValue);
    std::string EnsureBomRef(TJson& AComponent);

    TJson& DependencyEntry(const std::string& ARef);
    void AddDependsOn(const std::string& AFrom, const std::string& ATo);
    void LinkToRoot(const std::string& ARef);

    TJson& FTarget;
    TComponentIndex FComponents;
    std::unordered_set<std::string> FBomRefs;
    std::unordered_map<std::string, size_t> FDependencyEntries;
    std::set<TEdge> FEdges;
};

} // namespace Kelm::Sbom
