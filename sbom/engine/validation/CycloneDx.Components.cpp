/*
 * Checks components against the CycloneDX rules, both the primary one in the metadata and those in
 * any components array, down through their nesting. CheckPrimaryComponent and CheckComponents both
 * lead to CheckComponent, which calls CheckComponents again for the children, one level deeper,
 * until MaxComponentDepth is reached. Each level hands its own site down, so a finding in a nested
 * component is placed below its parent. Nothing is returned; the findings are the only result.
 */
#include "sbom/engine/validation/CycloneDx.Objects.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/validation/CycloneDx.Fields.h"
#include "sbom/engine/validation/CycloneDx.Formats.h"
#include "sbom/engine/validation/DocumentQueries.h"
#include "sbom/engine/validation/FindingTexts.h"

namespace Kelm::Sbom {

namespace {

// A type missing from this list is reported as CDX002, so a type added to the format has to be
// added here. "data" and "machine-learning-model" are also named in CheckComponent and must be
// spelled alike.
constexpr std::string_view ComponentTypes[] = {"application",
                                               "framework",
                                               "library",
                                               "container",
                                               "platform",
                                               "operating-system",
                                               "device",
                                               "device-driver",
                                               "firmware",
                                               "file",
                                               "machine-learning-model",
                                               "data",
                                               "cryptographic-asset"};
constexpr std::string_view ComponentScopes[] = {"required", "optional", "excluded"};

void CheckIdentity(const TFindingSite& ASite, const TJson& AComponent)
{
    // Type and name are required, so their absence is an error. Scope, purl and cpe are optional
    // and are judged only if they hold text.
    if (const auto& type = JsonGetStr(AComponent, "type"); type.empty())
        ASite.Error("CDX001", "type", Format(FindingTexts::CdxFieldMissing.English, "type"));
    else if (!IsOneOf(type, ComponentTypes))
        ASite.Error("CDX002", "type", Format(FindingTexts::CdxInvalidType.English, type));
    if (JsonGetStr(AComponent, "name").empty())
        ASite.Error("CDX001", "name", Format(FindingTexts::CdxFieldMissing.English, "name"));
    if (const auto& scope = JsonGetStr(AComponent, "scope"); !scope.empty() && !IsOneOf(scope, ComponentScopes))
        ASite.Error("CDX002", "scope", Format(FindingTexts::CdxInvalidScope.English, scope));
    if (const auto& purl = JsonGetStr(AComponent, "purl"); !purl.empty() && !IsPackageUrl(purl))
        ASite.Error("CDX003", "purl", Format(FindingTexts::CdxInvalidPurl.English, purl));
    if (const auto& cpe = JsonGetStr(AComponent, "cpe"); !cpe.empty() && !IsCpe(cpe))
        ASite.Error(
            "CDX003", "cpe", Format(FindingTexts::CdxInvalidCpe.English, cpe),
            "Use the CPE 2.3 formatted string with 13 fields, e.g. cpe:2.3:a:<vendor>:<product>:<version>:*:*:*:*:*:*:*; escape special characters with a backslash.");
}

void CheckExternality(const TFindingSite& ASite, const TJson& AComponent, bool APrimary)
{
    // A component that does not say isExternal counts as not external, so a versionRange on it is
    // reported below.
    const bool external = AComponent["isExternal"].AsBool();
    if (external && APrimary)
        ASite.Error("CDX006", "isExternal", FindingTexts::CdxPrimaryExternal.English,
                    "Remove isExternal from metadata.component.");
    if (external && JsonGetStr(AComponent, "scope") == "excluded")
        ASite.Error("CDX006", "isExternal", FindingTexts::CdxExternalExcluded.English);
    // The remaining rules concern versionRange alone.
    if (!AComponent.Has("versionRange"))
        return;
    // The two tests are independent: a component with version and versionRange that is not
    // external gets both findings.
    if (AComponent.Has("version"))
        ASite.Error("CDX006", "versionRange", FindingTexts::CdxVersionAndRange.English);
    if (!external)
        ASite.Error("CDX006", "versionRange", FindingTexts::CdxRangeNotExternal.English);
}

void CheckMemberNeedsType(const TFindingSite& ASite, const TJson& AComponent, std::string_view AMember,
                          std::string_view AType)
{
    // A component without a type is reported too, because empty text differs from AType. A
    // modelCard on a "library" is the plain case.
    if (AComponent.Has(AMember) && JsonGetStr(AComponent, "type") != AType)
        ASite.Error("CDX006", AMember, Format(FindingTexts::CdxMemberNeedsType.English, AMember, AType));
}

void CheckComponent(const TFindingSite& APlace, const TJson& AComponent, bool APrimary, int ADepth)
{
    // The label is set once here, so the checks below and the nested components all start from the
    // labelled site.
    const auto site = APlace.Labelled(ComponentLabel(AComponent));
    CheckFields(site, AComponent, coComponent);
    CheckIdentity(site, AComponent);
    CheckExternality(site, AComponent, APrimary);
    CheckMemberNeedsType(site, AComponent, "data", "data");
    CheckMemberNeedsType(site, AComponent, "modelCard", "machine-learning-model");

    CheckHashes(site, AComponent);
    CheckExternalReferences(site, AComponent);
    CheckLicenses(site, AComponent);
    CheckEntityMember(site, AComponent, "supplier");
    CheckEntityMember(site, AComponent, "manufacturer");
    CheckContacts(site, AComponent, "authors");
    CheckProperties(site, AComponent);

    // Bounds the recursion for deeply nested input. A component at the last permitted depth is
    // still checked in full, but its children are not entered; if it has any, they give one error
    // together.
    if (ADepth < MaxComponentDepth)
        CheckComponents(site, AComponent, ADepth + 1);
    else if (!AComponent["components"].Items().empty())
        site.Error("CDX011", "components", Format(FindingTexts::CdxComponentsTooDeep.English, MaxComponentDepth));
}

} // namespace

// ADepth is the depth of the components in the array, not that of AHolder. They are never primary,
// even when nested inside the primary component, so isExternal is allowed on them.
void CheckComponents(const TFindingSite& ASite, const TJson& AHolder, int ADepth)
{
    CheckEachObject(ASite, AHolder, "components", [ADepth](const TFindingSite& APlace, const TJson& AComponent) {
        CheckComponent(APlace, AComponent, false, ADepth);
    });
}

void CheckPrimaryComponent(const TFindingSite& ASite, const TJson& AMetadata)
{
    // An absent component gives no finding here. The primary component starts at depth 1, so its
    // children are at depth 2.
    if (const auto* component = JsonGetObject(AMetadata, "component"))
        CheckComponent(ASite.Member("component"), *component, true, 1);
}

} // namespace Kelm::Sbom
