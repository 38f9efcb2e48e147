// The CycloneDX rules above component level. This is a check of the parts that SBOMs commonly use: services,
// vulnerabilities, evidence and the like are only tested for their JSON kind.
#include "sbom/engine/validation/RuleSets.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/document/JsonPath.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/validation/CycloneDx.Fields.h"
#include "sbom/engine/validation/CycloneDx.Objects.h"
#include "sbom/engine/validation/DocumentQueries.h"
#include "sbom/engine/validation/FindingTexts.h"

#include <fmt/core.h>

#include <algorithm>
#include <unordered_map>

namespace Kelm::Sbom {

namespace {

// Each bom-ref with the place where it stands first.
using TRefLocations = std::unordered_map<std::string_view, std::string_view>;

constexpr std::string_view LifecyclePhases[] = {"design",     "pre-build", "build",       "post-build",
                                                "operations", "discovery", "decommission"};

// The tests form one chain, so a document gets at most one finding about its version. With
// CdxVersion at 1.7, "1.6" gets the warning, "1.7" nothing, and "1.8" falls through to the error,
// as does a text from which SpecMinorVersion reads no minor number. The empty text has to come
// first, or it would be reported as an unknown version instead of a missing field.
void CheckSpecVersion(const TFindingSite& ARoot, const std::string& AVersion)
{
    const auto minor = SpecMinorVersion(AVersion);
    if (AVersion.empty())
        ARoot.Error("CDX001", "specVersion", Format(FindingTexts::CdxFieldMissing.English, "specVersion"));
    else if (minor && minor < SpecMinorVersion(CdxVersion))
        ARoot.Warning(
            "CDX005", "specVersion", Format(FindingTexts::CdxSpecVersionOlder.English, AVersion, CdxVersion),
            fmt::format(
                "A finding may concern a rule that {0} does not have yet. For a complete check of version {0} validate against bom-{0}.schema.json; to raise the document to {1}, its producer has to write it again in that version.",
                AVersion, CdxVersion));
    else if (AVersion != CdxVersion)
        ARoot.Error("CDX005", "specVersion", Format(FindingTexts::CdxSpecVersionUnknown.English, AVersion, CdxVersion));
}

void CheckHeader(const TFindingSite& ARoot, const TJson& ADocument)
{
    if (const auto& format = JsonGetStr(ADocument, "bomFormat"); format.empty())
        ARoot.Error("CDX001", "bomFormat", Format(FindingTexts::CdxFieldMissing.English, "bomFormat"));
    else if (format != "CycloneDX")
        ARoot.Error("CDX002", "bomFormat", Format(FindingTexts::CdxNotCycloneDx.English, format));
    CheckSpecVersion(ARoot, JsonGetStr(ADocument, "specVersion"));
    // An empty serialNumber gives no finding, because the member is optional. bomFormat and
    // specVersion are required and reported when missing.
    if (const auto& serial = JsonGetStr(ADocument, "serialNumber"); !serial.empty() && !IsValidSerialNumber(serial))
        ARoot.Error("CDX003", "serialNumber", Format(FindingTexts::CdxSerialPattern.English, serial));
    // A number that TryStrToInt64 cannot read counts as 1 and passes here. So 0 is reported, while
    // 1.5 has already got CDX009 from CheckFields, which wants an integer.
    if (const auto& version = ADocument["version"]; version.IsNumber() && TryStrToInt64(version.Text()).value_or(1) < 1)
        ARoot.Error("CDX006", "version", FindingTexts::CdxVersionStartsAtOne.English);
}

void CheckLifecycle(const TFindingSite& ASite, const TJson& ALifecycle)
{
    // The presence of phase decides, not its value. {"phase": ""} is therefore an invalid phase
    // (CDX002) and not a missing one, and an object with both phase and name gets CDX008 for name,
    // since coLifecyclePhase allows phase alone.
    if (ALifecycle.Has("phase")) {
        CheckFields(ASite, ALifecycle, coLifecyclePhase);
        if (const auto& phase = JsonGetStr(ALifecycle, "phase"); !IsOneOf(phase, LifecyclePhases))
            ASite.Error("CDX002", "phase", Format(FindingTexts::CdxInvalidPhase.English, phase));
    } else if (ALifecycle.Has("name")) {
        CheckFields(ASite, ALifecycle, coLifecycleCustom);
    } else {
        ASite.Error("CDX001", "phase", FindingTexts::CdxLifecycleNeedsPhase.English);
    }
}

// The field table accepts tools of every kind (ckAny), so the kind is settled here. An object is
// checked down to its components, an array is the older form and gets one warning without a look
// at its entries, and anything else is CDX009.
void CheckTools(const TFindingSite& AMetadataSite, const TJson& ATools)
{
    if (ATools.IsObject()) {
        const auto site = AMetadataSite.Member("tools");
        CheckFields(site, ATools, coTools);
        CheckComponents(site, ATools);
    } else if (ATools.IsArray()) {
        AMetadataSite.Warning("CDX006", "tools", FindingTexts::CdxToolsLegacy.English,
                              R"(Use {"components": [...]} instead.)");
    } else {
        AMetadataSite.Error("CDX009", "tools", FindingTexts::CdxToolsKind.English);
    }
}

void CheckMetadata(const TFindingSite& ASite, const TJson& AMetadata)
{
    CheckFields(ASite, AMetadata, coMetadata);
    CheckEachObject(ASite, AMetadata, "lifecycles", CheckLifecycle);
    if (const auto* tools = AMetadata.Find("tools"))
        CheckTools(ASite, *tools);
    // manufacture is treated twice: its content is checked like that of the other two, then its
    // mere presence gives a deprecation warning. CheckFields is silent about it because the
    // metadata row still lists it.
    for (const auto* entity : {"manufacturer", "supplier", "manufacture"})
        CheckEntityMember(ASite, AMetadata, entity);
    if (AMetadata.Has("manufacture"))
        ASite.Warning("CDX006", "manufacture", FindingTexts::CdxManufactureDeprecated.English);
    CheckContacts(ASite, AMetadata, "authors");
    CheckLicenses(ASite, AMetadata);
    CheckProperties(ASite, AMetadata);
    CheckPrimaryComponent(ASite, AMetadata);
}

// These are warnings, as bom-ref is optional, but without one no dependency can name the
// component. Components other than the primary one are labelled with their name, there being no
// bom-ref to label them with.
void CheckComponentBomRefs(const TFindingSite& ARoot, const std::vector<TPlacedComponent>& AComponents)
{
    for (const auto& entry : AComponents) {
        if (!JsonGetStr(entry.Comp, "bom-ref").empty())
            continue;
        const auto site = ARoot.At(entry.Location);
        if (entry.IsPrimary)
            site.Warning("CDX006", "bom-ref", FindingTexts::CdxPrimaryNoBomRef.English,
                         "Set bom-ref (convention of this generator: same as the purl).");
        else
            site.Labelled(JsonGetStr(entry.Comp, "name"))
                .Warning("CDX006", "bom-ref", FindingTexts::CdxNoBomRef.English);
    }
}

void CheckComponentsPresent(const TFindingSite& ARoot, const std::vector<TPlacedComponent>& AComponents)
{
    // Only a list made up of the primary component alone goes on to the warning. The size is
    // tested first because front() must not be called on an empty vector.
    if (AComponents.size() != 1 || !AComponents.front().IsPrimary)
        return;
    const auto& primary = AComponents.front().Comp;
    const auto& type = JsonGetStr(primary, "type");
    if (!MatchText(type, {"application", "library"}))
        return;
    const auto site = ARoot.Member("components").Labelled(JsonGetStr(primary, "bom-ref"));
    site.Warning("CDX010", "", Format(FindingTexts::CdxNoComponents.English, type, JsonGetStr(primary, "name")),
                 "Generate the SBOM again with all linked components, or ask its producer for a complete one.");
}

// Besides reporting, this builds the table in which CheckDependency looks references up. Its keys
// and values are views, so whatever ARefs refers to must outlive the result.
TRefLocations CheckBomRefs(const TFindingSite& ARoot, const TBomRefs& ARefs)
{
    if (!ARefs.CutOffAt.empty())
        ARoot.At(ARefs.CutOffAt).Error("CDX011", "", Format(FindingTexts::CdxTooDeep.English, MaxBomRefDepth));
    TRefLocations locations(ARefs.Sites.size());
    for (const auto& [ref, location] : ARefs.Sites) {
        const auto site = ARoot.At(location).Labelled(ref);
        // try_emplace leaves an existing entry alone, so a second and a third use of one bom-ref
        // are both reported, each naming the first place.
        if (const auto [first, isNew] = locations.try_emplace(ref, location); !isNew)
            site.Error("CDX007", "bom-ref", Format(FindingTexts::CdxBomRefRepeated.English, ref, first->second));
        if (ref.starts_with("urn:cdx:"))
            site.Warning("CDX006", "bom-ref", FindingTexts::CdxBomRefPrefix.English);
    }
    return locations;
}

/// Calls AOnRepeated with each name that more than one member has, and how many have it, in the order of the names'
/// first members.
template <typename TOnRepeated>
void ForEachRepeatedName(const std::vector<TJsonMember>& AMembers, TOnRepeated AOnRepeated)
{
    // Nearly every object has a handful of members; comparing each with the others needs no table then.
    constexpr std::size_t SmallObject = 16;
    if (AMembers.size() <= SmallObject) {
        for (auto member = AMembers.begin(); member != AMembers.end(); ++member) {
            const auto same = [&](const TJsonMember& AOther) { return AOther.Name == member->Name; };
            // none_of over the members before this one holds only at the first of its name, and
            // the count starts there. For a, b, a the callback runs once with a and 2; the last a
            // is passed over.
            if (std::none_of(AMembers.begin(), member, same))
                if (const auto count = std::count_if(member, AMembers.end(), same); count > 1)
                    AOnRepeated(member->Name, count);
        }
        return;
    }
    std::unordered_map<std::string_view, std::ptrdiff_t> counts;
    for (const auto& member : AMembers)
        ++counts[member.Name];
    // The second pass goes over the members because an unordered_map keeps no order. exchange sets
    // the count to 0 as it reads it: for a, b, a the first a reads 2 and is passed on, the last
    // reads 0 and is not.
    for (const auto& member : AMembers)
        if (const auto count = std::exchange(counts[member.Name], 0); count > 1)
            AOnRepeated(member.Name, count);
}

/// JSON leaves it to the reader which of two members of one name counts: this check reads the first, most libraries
/// the last, so a document that passes here could fail there.
void CheckRepeatedMembers(const TFindingSite& ARoot, const TJson& AValue, std::string& APath)
{
    ForEachRepeatedName(AValue.Members(), [&](const std::string& AName, std::ptrdiff_t ACount) {
        ARoot.At(APath).Error("CDX001", AName, Format(FindingTexts::CdxMemberRepeated.English, AName, ACount),
                              "Write each member once.");
    });
    // Both copies of a repeated member are entered, so a repetition inside either of them is found
    // too.
    for (const auto& [name, value] : AValue.Members()) {
        // The step lengthens APath for one turn of the loop only, so the whole recursion can share
        // one string. The finding above has to be made before this, while APath is still the path
        // of AValue itself.
        const TPathStep step(APath, name);
        CheckRepeatedMembers(ARoot, value, APath);
    }
    for (std::size_t index = 0; const auto& item : AValue.Items()) {
        const TPathStep step(APath, index++);
        CheckRepeatedMembers(ARoot, item, APath);
    }
}

std::string UnknownRefMessage(std::string_view ARef)
{
    return Format(FindingTexts::CdxUnknownRef.English, ARef);
}

void CheckDependency(const TFindingSite& ASite, const TJson& ADependency, const TRefLocations& AKnown)
{
    CheckFields(ASite, ADependency, coDependency);
    const auto& ref = JsonGetStr(ADependency, "ref");
    const auto site = ASite.Labelled(ref);
    if (ref.empty())
        site.Error("CDX001", "ref", FindingTexts::CdxDependencyNoRef.English);
    else if (!AKnown.contains(ref))
        site.Error("CDX004", "ref", UnknownRefMessage(ref),
                   "Every reference must point to a component of the document.");

    for (const auto list : DependencyTargetLists) {
        const auto& targets = ADependency[list].Items();
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // The kind is tested before AsString is read. Every bad target gets its own finding at
            // its index: with only "a" known, ["a", 5, "b"] gives CDX009 at index 1 and CDX004 at
            // index 2.
            if (!IsBomRefValue(targets[i]))
                site.Item(list, i).Error("CDX009", "", FindingTexts::CdxEntryNotString.English);
            else if (const auto& target = targets[i].AsString(); !target.empty() && !AKnown.contains(target))
                site.Item(list, i).Error("CDX004", "", UnknownRefMessage(target));
        }
    }
}

} // namespace

// First come the checks that look at objects one by one, then those that need the whole document:
// the flat list of components and the table of bom-refs.
void CheckCycloneDxDocument(const TFindingSite& ARoot, const TJson& ADocument)
{
    std::string path = "$";
    CheckRepeatedMembers(ARoot, ADocument, path);
    // Later checks leave wrong kinds to this call: CheckHeader, for one, passes over a version
    // that is not a number.
    CheckFields(ARoot, ADocument, coBom);
    CheckHeader(ARoot, ADocument);
    CheckMetadata(ARoot.Member("metadata"), ADocument["metadata"]);
    CheckComponents(ARoot, ADocument);
    CheckExternalReferences(ARoot, ADocument);
    CheckProperties(ARoot, ADocument);

    const auto components = ComponentList(ADocument);
    CheckComponentBomRefs(ARoot, components);
    CheckComponentsPresent(ARoot, components);

    const auto refs = CollectBomRefs(ADocument);
    // A dependency may refer to a component anywhere in the document, so the table must be
    // complete before the first dependency is checked. refs stays in a local of its own because
    // known holds views.
    const auto known = CheckBomRefs(ARoot, refs);
    CheckEachObject(ARoot, ADocument, "dependencies", [&known](const TFindingSite& ASite, const TJson& ADependency) {
        CheckDependency(ASite, ADependency, known);
    });
}

} // namespace Kelm::Sbom
