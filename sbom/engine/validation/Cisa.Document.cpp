// The CISA 2026 minimum elements of the document as a whole.
#include "sbom/engine/validation/RuleSets.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/validation/Cisa.Components.h"
#include "sbom/engine/validation/DocumentQueries.h"
#include "sbom/engine/validation/FindingTexts.h"

#include <algorithm>

namespace Kelm::Sbom {

namespace {

// Shared by the check for the primary component and the dependency check, so that both cite the
// same element.
constexpr auto DependencyElement = "CISA 2026 Minimum Elements for an SBOM, v2.1, Component Dependency Relationship";

// Takes the predefined phase of each lifecycle or, failing that, the name of a custom one.
// {"phase": "build"}, {"name": "audit"} and {} give "build" and "audit"; an entry with neither is
// dropped, so a list of such entries counts as no context at all.
std::vector<std::string_view> LifecyclePhases(const TJson& AMetadata)
{
    std::vector<std::string_view> phases;
    for (const auto& lifecycle : AMetadata["lifecycles"].Items()) {
        const auto& phase = JsonGetStr(lifecycle, "phase");
        if (const auto& text = phase.empty() ? JsonGetStr(lifecycle, "name") : phase; !text.empty())
            phases.push_back(text);
    }
    return phases;
}

bool AllPhasesBeforeBuild(const std::vector<std::string_view>& APhases)
{
    const auto isEarly = [](std::string_view APhase) { return APhase == "design" || APhase == "pre-build"; };
    // all_of is true for an empty list. Without the first test, a document that states no phase
    // would pass as one from before the build, and its missing hashes would become warnings. A
    // single later phase such as "build" makes the result false.
    return !APhases.empty() && std::ranges::all_of(APhases, isEarly);
}

// From either form of metadata.tools.
std::vector<const TJson*> NamedTools(const TJson& ATools)
{
    // The pointers lead into the document, which must stay alive and unchanged while they are
    // used.
    std::vector<const TJson*> named;
    // Older documents hold the tools as a plain array, newer ones as an object with components and
    // services. All three places are searched, in this order, which also decides which tool is the
    // first.
    for (const auto* list : {&ATools, &ATools["components"], &ATools["services"]})
        for (const auto& tool : list->Items())
            if (!TrimView(JsonGetStr(tool, "name")).empty())
                named.push_back(&tool);
    return named;
}

void CheckAuthor(const TFindingSite& ASite, const TJson& AMetadata)
{
    auto author = FirstAuthorName(AMetadata["authors"]);
    // "manufacture" is the older member and is asked last. The test inside the loop keeps the
    // first name found, so authors take precedence over both.
    for (const auto* entity : {&EntityObject(AMetadata, "manufacturer"), &AMetadata["manufacture"]})
        if (author.empty())
            author = JsonGetStr(*entity, "name");

    const auto site = ASite.Citing("CISA 2026 Minimum Elements for an SBOM, v2.1, SBOM Author");
    // NOASSERTION has to be sorted out as an answer of its own; only a text that is empty after
    // trimming counts as a missing author.
    if (IsNoAssertion(author))
        site.Info("MIN007", "authors", FindingTexts::CisaAuthorUnknown.English);
    else if (TrimView(author).empty())
        site.Error("MIN001", "authors", FindingTexts::CisaAuthorMissing.English,
                   "Name the organization or person that operates the tool - not the tool itself.");
}

void CheckSignatureAndFormat(const TFindingSite& ARoot, const TJson& ADocument)
{
    // Only the presence of a signature object is tested; nothing is verified. It stays a warning
    // because a detached signature would not show in the document.
    if (!ADocument["signature"].IsObject())
        ARoot.Citing("CISA 2026 Minimum Elements for an SBOM, v2.1, SBOM Author Signature")
            .Warning("MIN005", "signature", FindingTexts::CisaNoSignature.English,
                     "Sign the document (JSON Signature Format, enveloped) or deliver a detached signature.");
    // Each name is used as the key to look up, as the place of the finding and in its text.
    for (const auto* member : {"bomFormat", "specVersion"})
        if (JsonGetStr(ADocument, member).empty())
            ARoot
                .Citing(
                    "CISA 2026 Minimum Elements for an SBOM, v2.1, SBOM Data Format Name / SBOM Data Format Version")
                .Error("MIN001", member, Format(FindingTexts::MemberMissing.English, member));
}

void ReportMissingContext(const TFindingSite& ASite, std::string_view ASpecVersion)
{
    const auto site = ASite.Citing("CISA 2026 Minimum Elements for an SBOM, v2.1, SBOM Generation Context");
    // CycloneDX has lifecycles only since 1.5, so a "1.4" document cannot state them and gets a
    // warning. From 1.5 on, or if the version cannot be read, the omission is an error.
    if (const auto minor = SpecMinorVersion(ASpecVersion); minor && *minor < 5)
        site.Warning("MIN009", "lifecycles", Format(FindingTexts::CisaNoContextInVersion.English, ASpecVersion));
    else
        site.Error("MIN001", "lifecycles", FindingTexts::CisaContextMissing.English,
                   R"(State the lifecycle phase, e.g. "build" or "post-build".)");
}

void CheckTools(const TFindingSite& ASite, const TJson& AMetadata)
{
    const auto site = ASite.Citing("CISA 2026 Minimum Elements for an SBOM, v2.1, SBOM Tool Name / SBOM Tool Version");
    const auto tools = NamedTools(AMetadata["tools"]);
    // Leaving here also guarantees that the list has a front element further down.
    if (tools.empty())
        return site.Error("MIN001", "tools", FindingTexts::CisaNoTool.English,
                          "List it in metadata.tools.components with name and version.");

    bool markedUnknown = false;
    // One tool with a real version satisfies the rule for all of them. NOASSERTION is therefore
    // only remembered, as a later tool may still state one: "NOASSERTION" followed by "2.1" gives
    // no finding.
    for (const auto* tool : tools) {
        const auto version = TrimView(JsonGetStr(*tool, "version"));
        if (IsNoAssertion(version))
            markedUnknown = true;
        else if (!version.empty())
            return;
    }
    // No tool has a real version at this point. The message names the first one, even if the
    // NOASSERTION came from another.
    const auto& name = JsonGetStr(*tools.front(), "name");
    if (markedUnknown)
        site.Member("tools").Info("MIN007", "version",
                                  Format(FindingTexts::CisaToolVersionUnknown.English, name, NoAssertion));
    else
        site.Member("tools").Error("MIN001", "version", Format(FindingTexts::CisaToolVersionMissing.English, name),
                                   "State the version, or NOASSERTION if it is unknown.");
}

void CheckSbomVersion(const TFindingSite& ARoot, const TJson& ADocument)
{
    const auto site = ARoot.Citing("CISA 2026 Minimum Elements for an SBOM, v2.1, SBOM Version");
    // Asks only whether the member exists, since the version is a number in CycloneDX and not a
    // text.
    if (!ADocument.Has("version"))
        site.Error("MIN001", "version", FindingTexts::CisaSbomVersionMissing.English,
                   "State version, starting with 1 and counting up with every change of the SBOM.");
    // A missing and a malformed serial number share one code, and at most one of the two is
    // reported.
    if (const auto& serial = JsonGetStr(ADocument, "serialNumber"); serial.empty())
        site.Warning("MIN002", "serialNumber", FindingTexts::CisaSerialMissing.English,
                     R"(Set a serialNumber "urn:uuid:..." (RFC 9562).)");
    else if (!IsValidSerialNumber(serial))
        site.Warning("MIN002", "serialNumber", FindingTexts::CisaSerialNotUuid.English);
}

// The described component needs an entry of its own; any other may also stand as a target.
void CheckCisaDependencies(const TFindingSite& ARoot, const TJson& ADocument,
                           const std::vector<TPlacedComponent>& AComponents)
{
    const auto entries = DependencyRefs(ADocument);
    // Without any entry the components are not examined one by one, which would repeat the same
    // cause for each of them.
    if (entries.empty())
        return ARoot.Error("MIN001", "dependencies", FindingTexts::CisaNoDependencies.English,
                           "List every component in dependencies, without own dependencies as an empty entry.");
    // Gathers what other entries point to, through any of the target lists. If only "app" has an
    // entry and it depends on "lib", then "lib" is found here and passes without an entry of its
    // own.
    TRefSet targets;
    for (const auto& dependency : ADocument["dependencies"].Items())
        for (const auto list : DependencyTargetLists)
            InsertStrings(targets, dependency[list]);

    for (const auto& entry : AComponents) {
        const auto site = ARoot.At(entry.Location).Labelled(ComponentLabel(entry.Comp));
        const auto& ref = JsonGetStr(entry.Comp, "bom-ref");
        // The order of the branches matters: a missing bom-ref cannot be looked up, and the
        // primary component must be judged before the general case, which would accept it as a
        // mere target.
        if (ref.empty())
            site.Warning("MIN006", "bom-ref", FindingTexts::CisaNoBomRef.English);
        else if (entry.IsPrimary && !entries.contains(ref))
            site.Error("MIN001", "bom-ref", FindingTexts::CisaPrimaryNoRelationship.English,
                       "Add a dependencies entry for its bom-ref.");
        else if (!entries.contains(ref) && !targets.contains(ref))
            site.Warning("MIN006", "bom-ref", FindingTexts::CisaNotInRelationships.English,
                         "Add a dependencies entry for its bom-ref - without own dependencies as an empty entry.");
    }
}

void CheckCompleteness(const TFindingSite& ARoot, const TJson& ADocument)
{
    const auto isStated = [](const TJson& AComposition) { return !JsonGetStr(AComposition, "aggregate").empty(); };
    // none_of is also true for an empty list, so missing compositions are covered too. One stated
    // aggregate is enough for the whole document, whereas the BSI rules ask for it per component.
    if (std::ranges::none_of(ADocument["compositions"].Items(), isStated))
        ARoot.Citing("CISA 2026 Minimum Elements for an SBOM, v2.1, Explicitly Identifying Unknown Information")
            .Warning("MIN008", "compositions", FindingTexts::CisaCompletenessNotStated.English,
                     R"(State it with aggregate "complete", "incomplete" or "unknown".)");
}

} // namespace

void CheckCisaDocument(const TFindingSite& ARoot, const TJson& ADocument)
{
    const auto& metadata = ADocument["metadata"];
    // Without a metadata object the findings are placed at the root rather than under a member
    // that does not exist.
    const auto base = metadata.IsObject() ? ARoot.Member("metadata") : ARoot;
    // Used twice: an empty list means that the context is missing, and its content later decides
    // how severe a missing hash is.
    const auto phases = LifecyclePhases(metadata);
    CheckAuthor(base, metadata);
    CheckSignatureAndFormat(ARoot, ADocument);
    if (phases.empty())
        ReportMissingContext(base, JsonGetStr(ADocument, "specVersion"));
    if (JsonGetStr(metadata, "timestamp").empty())
        base.Citing("CISA 2026 Minimum Elements for an SBOM, v2.1, SBOM Timestamp")
            .Error("MIN001", "timestamp", FindingTexts::TimestampMissing.English);
    CheckTools(base, metadata);
    CheckSbomVersion(ARoot, ADocument);
    if (!metadata["component"].IsObject())
        base.Citing(DependencyElement).Error("MIN001", "component", FindingTexts::CisaPrimaryMissing.English);

    // Taken once, so that the component rules and the dependency check work on the same entries.
    const auto components = ComponentList(ADocument);
    const bool beforeBuild = AllPhasesBeforeBuild(phases);
    for (const auto& entry : components)
        CheckCisaComponent(ARoot.At(entry.Location).Labelled(ComponentLabel(entry.Comp)), entry.Comp, beforeBuild);
    CheckCisaDependencies(ARoot.Citing(DependencyElement), ADocument, components);
    CheckCompleteness(ARoot, ADocument);
}

} // namespace Kelm::Sbom
