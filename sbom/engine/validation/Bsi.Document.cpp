// The rules of BSI TR-03183-2 v2.1.0 for the document as a whole.
#include "sbom/engine/validation/RuleSets.h"

#include "platform/runtime/Format.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/validation/Bsi.Components.h"
#include "sbom/engine/validation/FindingTexts.h"

namespace Kelm::Sbom {

namespace {

// Serves twice: its minor number is the threshold of CheckSpecVersion, and its text goes into the
// message. The suggestion there spells the version out on its own, so a new threshold has to be
// entered in both places.
constexpr auto OldestVersion = "1.6";

// Only the minor number is compared, so "1.5" is reported and "1.6" is not.
void CheckSpecVersion(const TFindingSite& ARoot, const std::string& AVersion)
{
    // A version from which no minor number can be read raises no BSI013; the first half of the
    // condition keeps it away from the comparison.
    if (const auto minor = SpecMinorVersion(AVersion); minor && minor < SpecMinorVersion(OldestVersion))
        ARoot.Citing("BSI TR-03183-2 v2.1.0, 4")
            .Error("BSI013", "specVersion", Format(FindingTexts::BsiSpecVersionOld.English, AVersion, OldestVersion),
                   "Have the document written again in CycloneDX 1.6 or later (the current version is 1.7).");
}

void CheckMetadata(const TFindingSite& ARoot, const TJson& AMetadata)
{
    constexpr auto Reference = "BSI TR-03183-2 v2.1.0, 5.2.1";
    // Fixes both the place and the reference for the findings below; the last check cites another
    // section instead.
    const auto site = ARoot.Member("metadata").Citing(Reference);
    if (AMetadata.IsObject()) {
        if (JsonGetStr(AMetadata, "timestamp").empty())
            site.Error("BSI001", "timestamp", FindingTexts::TimestampMissing.English,
                       R"(UTC recommended ("Zulu" time).)");
        CheckCreatorContact(
            site, AMetadata,
            {FindingTexts::SubjectSbomCreator.English, Reference,
             "Name the creator of the SBOM in metadata.manufacturer, with an e-mail address or a URL."});
    } else {
        ARoot.Citing(Reference).Error("BSI001", "metadata", FindingTexts::BsiMetadataMissing.English);
    }
    // Asked outside the branch above, so a document without a metadata object is told about the
    // primary component as well.
    if (!AMetadata["component"].IsObject())
        site.Citing("BSI TR-03183-2 v2.1.0, 3.2.1")
            .Error("BSI001", "component", FindingTexts::BsiPrimaryMissing.English);
}

// The bom-refs whose completeness is stated.
TRefSet ComposedRefs(const TJson& ACompositions)
{
    // Only the presence of an aggregate matters here, not its value: "unknown" also counts as a
    // statement. A composition without one adds nothing, even if it lists bom-refs.
    TRefSet refs;
    for (const auto& composition : ACompositions.Items()) {
        if (JsonGetStr(composition, "aggregate").empty())
            continue;
        // A component may be named in either list, so both go into the one set.
        InsertStrings(refs, composition["dependencies"]);
        InsertStrings(refs, composition["assemblies"]);
    }
    return refs;
}

// A missing array is reported once for the document, and then not again for each component.
void CheckBsiDependencyGraph(const TFindingSite& ARoot, const TJson& ADocument,
                             const std::vector<TPlacedComponent>& AComponents)
{
    // These two flags decide between one finding for the document and one for each component. With
    // no dependencies array but a compositions array, BSI009 appears once at the root, while
    // BSI010 is still tested per component.
    const bool hasGraph = ADocument["dependencies"].IsArray();
    const bool hasCompositions = ADocument["compositions"].IsArray();
    if (!hasGraph)
        ARoot.Error("BSI009", "dependencies", FindingTexts::BsiGraphMissing.English);
    if (!hasCompositions)
        ARoot.Error("BSI010", "compositions", FindingTexts::BsiCompositionsMissing.English,
                    R"(State it per component with aggregate "complete", "incomplete" or "unknown".)");

    const auto inGraph = DependencyRefs(ADocument);
    const auto composed = ComposedRefs(ADocument["compositions"]);
    for (const auto& entry : AComponents) {
        const auto site = ARoot.At(entry.Location).Labelled(ComponentLabel(entry.Comp));
        const auto& ref = JsonGetStr(entry.Comp, "bom-ref");
        // Without a bom-ref neither set can be searched, so the component gets this single finding
        // and both lookups are skipped.
        if (ref.empty()) {
            site.Error("BSI009", "bom-ref", FindingTexts::BsiNoBomRef.English);
            continue;
        }
        if (hasGraph && !inGraph.contains(ref))
            site.Error("BSI009", "dependencies", FindingTexts::BsiNotInGraph.English,
                       "Add a dependencies entry for its bom-ref - without own dependencies as an empty entry.");
        if (hasCompositions && !composed.contains(ref))
            site.Error("BSI010", "compositions", FindingTexts::BsiCompletenessNotStated.English,
                       R"(List its bom-ref in a composition with aggregate "complete", "incomplete" or "unknown".)");
    }
}

} // namespace

// The component list is built once and serves both the rules for single components and the graph
// check. The reference for the graph is set on the site passed in, so the findings made there
// carry it without naming it.
void CheckBsiDocument(const TFindingSite& ARoot, const TJson& ADocument)
{
    CheckSpecVersion(ARoot, JsonGetStr(ADocument, "specVersion"));
    CheckMetadata(ARoot, ADocument["metadata"]);
    const auto components = ComponentList(ADocument);
    for (const auto& entry : components)
        CheckComponentBsi(ARoot, entry);
    CheckBsiDependencyGraph(ARoot.Citing("BSI TR-03183-2 v2.1.0, 5.2.2 / 8.2"), ADocument, components);
}

} // namespace Kelm::Sbom
