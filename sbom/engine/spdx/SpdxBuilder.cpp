#include "sbom/engine/spdx/SpdxBuilder.h"

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Encoding.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/spdx/SpdxVocabulary.h"

namespace Kelm::Sbom::Spdx {
namespace {

constexpr char Context[] = "https://spdx.org/rdf/3.0.1/spdx-context.jsonld";
constexpr std::string_view Complete = "complete";
constexpr std::string_view NoAssertion = "noAssertion";

// Tools come as a plain list or as an object with a "components" list. Trim covers a missing name
// or version: "scan" without a version stays "scan".
TStringArray ToolNames(const TJson& ATools)
{
    TUniqueTexts names;
    for (const auto& tool : (ATools.IsArray() ? ATools : ATools["components"]).Items())
        names.Add(Trim(JsonGetStr(tool, "name") + " " + JsonGetStr(tool, "version")));
    return names.Texts();
}

/// By bom-ref; the first composition that names one decides.
std::unordered_map<std::string, std::string_view> CollectCompleteness(const TJson& ACompositions)
{
    std::unordered_map<std::string, std::string_view> completeness;
    for (const auto& composition : ACompositions.Items()) {
        const auto& aggregate = JsonGetStr(composition, "aggregate");
        // Any aggregate that starts with "incomplete" is reduced to that one word; whatever else
        // is not "complete" becomes noAssertion.
        const auto value = aggregate == Complete                     ? Complete
                           : StartsWithText(aggregate, "incomplete") ? "incomplete"
                                                                     : NoAssertion;
        // emplace leaves an existing entry alone, which is what makes the first composition
        // decide.
        for (const auto& ref : composition["dependencies"].Items())
            completeness.emplace(ref.AsString(), value);
    }
    return completeness;
}

} // namespace

// ChooseBase runs while the members are being initialised and uses FRoot and FNotes, so both must
// be declared before FGraph.
TSpdxBuilder::TSpdxBuilder(const TJson& ARoot) : FRoot(ARoot), FMetadata(ARoot["metadata"]), FGraph(ChooseBase()) {}

// Meant for one call per builder: FIdOfRef keeps its entries, so a second run would treat each
// non-empty bom-ref as repeated.
TSpdxDocument TSpdxBuilder::Build()
{
    const auto& described = FMetadata["component"];
    if (!described.IsObject())
        throw EJSONException(std::string(LogLines::SpdxNoMainComponent.English));

    const auto created = CreationTime();
    const auto toolNames = ToolNames(FMetadata["tools"]);
    FGraph.AddCreationInfo(created, Creators(toolNames), toolNames);

    // The main component goes first, so it keeps a bom-ref that another component repeats.
    AssignComponentId(described);
    for (const auto& component : ObjectsOf(FRoot["components"]))
        AssignComponentId(component);

    EmitFrame(described);
    EmitPackage(described);
    for (const auto& component : ObjectsOf(FRoot["components"]))
        EmitPackage(component);
    EmitDependencies();
    AddClosingNotes();

    auto document = TJson::Object({{"@context", Context}});
    document.Add("@graph", FGraph.TakeElements());
    // Counted before the document is moved into the result.
    const auto elements = static_cast<int>(document["@graph"].Count());
    return {std::move(document), {elements, FNotes.Texts()}};
}

// A valid serial number gives the same identifiers on each export. Otherwise a new one is made up,
// so identifiers differ from run to run, and a note says so.
std::string TSpdxBuilder::ChooseBase()
{
    if (const auto serial = LowerCase(Trim(JsonGetStr(FRoot, "serialNumber"))); IsValidSerialNumber(serial))
        return serial + '#';
    FNotes.Add(std::string(LogLines::SpdxNoSerialNumber.English));
    return NewSerialNumber() + '#';
}

std::string TSpdxBuilder::CreationTime()
{
    const auto stamp = ParseIso8601(JsonGetStr(FMetadata, "timestamp"));
    if (!stamp) {
        FNotes.Add(std::string(LogLines::SpdxNoTimestamp.English));
        return UtcTimestamp();
    }
    // A time without zone is taken as UTC, so that the export is the same on every machine.
    if (stamp->Offset.value_or(std::chrono::minutes()).count() == 0)
        return FormatUtcTimestamp(stamp->Time);
    // The offset is known to be present here, since a missing one counted as zero above. 10:00 at
    // +02:00 becomes 08:00 UTC.
    return FormatUtcTimestamp(ToUtc(FromUtc(stamp->Time) - *stamp->Offset));
}

// Falls back step by step: the manufacturer alone, else the distinct authors, else the first tool.
// The result is never empty, because "unknown tool" stands in when no tool is named.
TStringArray TSpdxBuilder::Creators(const TStringArray& AToolNames)
{
    if (auto manufacturer = FGraph.OrganizationAgent(FMetadata["manufacturer"], "urlScheme"); !manufacturer.empty())
        return {std::move(manufacturer)};

    TUniqueTexts authors;
    for (const auto& author : FMetadata["authors"].Items()) {
        TAgent person{.Type = "Person", .Name = JsonGetStr(author, "name")};
        if (const auto& email = JsonGetStr(author, "email"); !email.empty())
            person.Emails.push_back(email);
        authors.Add(FGraph.AgentId(person));
    }
    if (!authors.IsEmpty())
        return authors.Texts();

    const auto tool = AToolNames.empty() ? "unknown tool" : AToolNames.front();
    FNotes.Add(Format(LogLines::SpdxNoAuthor.English, tool));
    return {FGraph.AgentId({.Type = "SoftwareAgent", .Name = tool})};
}

// With a fresh counter, the refs "a", "a" and "" get the identifiers "a", "a!1" and "!2".
// References to "a" keep leading to the first component, as its entry in FIdOfRef is not
// overwritten.
void TSpdxBuilder::AssignComponentId(const TJson& AComponent)
{
    const auto& ref = JsonGetStr(AComponent, "bom-ref");
    // Stored before the next line, because PackageId looks the component up in FIdOf.
    auto& id = FIdOf[&AComponent] = PercentEncode(ref);
    const bool isRepeated = !ref.empty() && !FIdOfRef.emplace(ref, PackageId(AComponent)).second;
    if (ref.empty() || isRepeated)
        id += '!' + std::to_string(++FUnnamedCount);
    if (isRepeated)
        FNotes.Add(Format(LogLines::SpdxBomRefRepeated.English, ref));
    for (const auto& nested : ObjectsOf(AComponent["components"]))
        AssignComponentId(nested);
}

// Links two levels: the document's root is the Sbom element, and that element's root is the main
// package.
void TSpdxBuilder::EmitFrame(const TJson& ADescribed)
{
    const auto sbomId = FGraph.Base() + "Sbom";
    auto& document = FGraph.NewElement("SpdxDocument", FGraph.Base() + "SpdxDocument");
    if (const auto& name = JsonGetStr(ADescribed, "name"); !name.empty())
        document.Add("name", "SBOM of " + name);
    document.Add("profileConformance", TJson::Array({"core", "software", "simpleLicensing"}));
    document.Add("rootElement", TJson::Array({sbomId}));

    // Several lifecycle phases can map to the same type, so the types are made unique.
    TUniqueTexts types;
    for (const auto& lifecycle : FMetadata["lifecycles"].Items())
        types.Add(std::string(SbomTypeOf(JsonGetStr(lifecycle, "phase"))));
    auto& sbom = FGraph.NewElement("software_Sbom", sbomId);
    sbom.Add("rootElement", TJson::Array({PackageId(ADescribed)}));
    if (!types.IsEmpty())
        sbom.Add("software_sbomType", TJson::ArrayOf(types.Texts()));
}

void TSpdxBuilder::EmitDependencies()
{
    const auto resolve = [this](const std::string& ref) -> const std::string* {
        if (const auto found = FIdOfRef.find(ref); found != FIdOfRef.end())
            return &found->second;
        // Remembered for one closing note, so an unknown ref does not stop the export.
        FUnresolvedRefs.Add(ref);
        return nullptr;
    };
    const auto stated = CollectCompleteness(FRoot["compositions"]);
    for (const auto& dependency : ObjectsOf(FRoot["dependencies"])) {
        const auto& ref = JsonGetStr(dependency, "ref");
        const auto* from = resolve(ref);
        // Without a source there is no relationship; the targets are then not looked up, so they
        // are not noted either.
        if (!from)
            continue;
        const auto completeness = stated.contains(ref) ? stated.at(ref) : NoAssertion;
        const auto& dependsOn = dependency["dependsOn"].Items();
        TStringArray targets;
        for (const auto& target : dependsOn) {
            if (const auto* id = resolve(target.AsString()))
                targets.push_back(*id);
        }
        // Tests the stated list, not the resolved one, so targets that could not be resolved are
        // never turned into "no dependencies". NoneElement is used only if a composition calls the
        // entry complete.
        if (dependsOn.empty())
            targets = {completeness == Complete ? "NoneElement" : "NoAssertionElement"};
        FGraph.AddRelationship({*from, "dependsOn", std::move(targets), completeness});
    }
}

// Has to run last, since the totals and lists it reports are filled while packages and
// dependencies are emitted.
void TSpdxBuilder::AddClosingNotes()
{
    if (!FFreeTextLicenses.IsEmpty())
        FNotes.Add(Format(LogLines::SpdxFreeTextLicenses.English, Join(FFreeTextLicenses.Texts(), ", ")));
    if (FDroppedIsExternal > 0)
        FNotes.Add(Format(LogLines::SpdxIsExternalLeftOut.English, FDroppedIsExternal));
    if (FDroppedScope > 0)
        FNotes.Add(Format(LogLines::SpdxScopeLeftOut.English, FDroppedScope));
    if (!FUnresolvedRefs.IsEmpty())
        FNotes.Add(Format(LogLines::SpdxUnresolvedRefs.English, Join(FUnresolvedRefs.Texts(), ", ")));
}

} // namespace Kelm::Sbom::Spdx
