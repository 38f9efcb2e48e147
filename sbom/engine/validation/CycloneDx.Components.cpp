#include "sbom/engine/validation/CycloneDx.Objects.h"

#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/validation/CycloneDx.Fields.h"
#include "sbom/engine/validation/CycloneDx.Formats.h"
#include "sbom/engine/validation/DocumentQueries.h"

#include <fmt/core.h>

namespace Kelm::Sbom {

namespace {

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
    if (const auto& type = JsonGetStr(AComponent, "type"); type.empty())
        ASite.Error("CDX001", "type", R"(Mandatory field "type" is missing.)");
    else if (!IsOneOf(type, ComponentTypes))
        ASite.Error("CDX002", "type", fmt::format(R"("{}" is not a valid component.type.)", type));
    if (JsonGetStr(AComponent, "name").empty())
        ASite.Error("CDX001", "name", R"(Mandatory field "name" is missing.)");
    if (const auto& scope = JsonGetStr(AComponent, "scope"); !scope.empty() && !IsOneOf(scope, ComponentScopes))
        ASite.Error("CDX002", "scope", fmt::format(R"("{}" is not a valid scope.)", scope));
    if (const auto& purl = JsonGetStr(AComponent, "purl"); !purl.empty() && !IsPackageUrl(purl))
        ASite.Error("CDX003", "purl",
                    fmt::format(R"("{}" is not a valid package URL (pkg:<type>/<name>, no blanks).)", purl));
    if (const auto& cpe = JsonGetStr(AComponent, "cpe"); !cpe.empty() && !IsCpe(cpe))
        ASite.Error(
            "CDX003", "cpe", fmt::format(R"("{}" is not a valid CPE (2.3 formatted string or 2.2 URI).)", cpe),
            "Use the CPE 2.3 formatted string with 13 fields, e.g. cpe:2.3:a:<vendor>:<product>:<version>:*:*:*:*:*:*:*; escape special characters with a backslash.");
}

void CheckExternality(const TFindingSite& ASite, const TJson& AComponent, bool APrimary)
{
    const bool external = AComponent["isExternal"].AsBool();
    if (external && APrimary)
        ASite.Error(
            "CDX006", "isExternal",
            "The primary component (metadata.component) is part of the product itself - isExternal must be false here.",
            "Remove isExternal from metadata.component.");
    if (external && JsonGetStr(AComponent, "scope") == "excluded")
        ASite.Error("CDX006", "isExternal",
                    R"(isExternal may only be true for runtime components - this one has scope "excluded".)");
    if (!AComponent.Has("versionRange"))
        return;
    if (AComponent.Has("version"))
        ASite.Error("CDX006", "versionRange", R"("version" and "versionRange" must not be present together.)");
    if (!external)
        ASite.Error("CDX006", "versionRange",
                    R"("versionRange" is only allowed for an external component (isExternal true).)");
}

void CheckMemberNeedsType(const TFindingSite& ASite, const TJson& AComponent, std::string_view AMember,
                          std::string_view AType)
{
    if (AComponent.Has(AMember) && JsonGetStr(AComponent, "type") != AType)
        ASite.Error("CDX006", AMember,
                    fmt::format(R"("{}" is only allowed for components of type "{}".)", AMember, AType));
}

void CheckComponent(const TFindingSite& APlace, const TJson& AComponent, bool APrimary, int ADepth)
{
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

    if (ADepth < MaxComponentDepth)
        CheckComponents(site, AComponent, ADepth + 1);
    else if (!AComponent["components"].Items().empty())
        site.Error(
            "CDX011", "components",
            fmt::format("Components are nested deeper than {} levels; the components below this point are not checked.",
                        MaxComponentDepth));
}

} // namespace

void CheckComponents(const TFindingSite& ASite, const TJson& AHolder, int ADepth)
{
    CheckEachObject(ASite, AHolder, "components", [ADepth](const TFindingSite& APlace, const TJson& AComponent) {
        CheckComponent(APlace, AComponent, false, ADepth);
    });
}

void CheckPrimaryComponent(const TFindingSite& ASite, const TJson& AMetadata)
{
    if (const auto* component = JsonGetObject(AMetadata, "component"))
        CheckComponent(ASite.Member("component"), *component, true, 1);
}

} // namespace Kelm::Sbom
