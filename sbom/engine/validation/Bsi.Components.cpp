#include "sbom/engine/validation/Bsi.Components.h"

#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/licenses/KelmSBom.Licenses.h"
#include "sbom/engine/validation/CycloneDx.Objects.h"

#include <fmt/core.h>

namespace Kelm::Sbom {

namespace {

constexpr auto ComponentFields = "BSI TR-03183-2 v2.1.0, 5.2.2";

void CheckLicenseObject(const TFindingSite& ASite, const TJson& ALicense)
{
    const auto& id = JsonGetStr(ALicense, "id");
    const auto& name = JsonGetStr(ALicense, "name");
    if (!id.empty()) {
        if (!IsCanonicalLicenseId(id))
            ASite.Error("BSI007", "license.id", fmt::format(R"("{}" is not an SPDX licence identifier.)", id),
                        LicenseIdSuggestion(id));
    } else if (name.empty()) {
        ASite.Error("BSI007", "license", "Licence without an SPDX identifier; a licence text does not replace it.");
    } else if (IsValidLicenseExpression(name)) {
        ASite.Citing("BSI TR-03183-2 v2.1.0, 6.1 / 8.2")
            .Warning("BSI007", "license.name",
                     fmt::format(R"("{}" is an SPDX identifier or expression, but stands in license.name.)", name),
                     "Map it as license.id or as expression.");
    } else {
        ASite.Error(
            "BSI007", "license.name",
            fmt::format(R"(Licence "{}" is not named by an SPDX identifier or expression.)", name),
            "Use the SPDX identifier; for a licence without one, LicenseRef-scancode-... or LicenseRef-<entity>-... as expression.");
    }
}

void CheckComponentLicenses(const TFindingSite& ASite, const TJson& AComponent)
{
    const auto& entries = AComponent["licenses"].Items();
    if (entries.empty())
        return ASite.Citing("BSI TR-03183-2 v2.1.0, 5.2.2 / 6.1")
            .Error("BSI001", "licenses", "Distribution licence is missing.");

    bool concluded = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].IsObject())
            continue;
        const auto site = ASite.Item("licenses", i).Citing("BSI TR-03183-2 v2.1.0, 6.1");
        const auto* license = JsonGetObject(entries[i], "license");
        if (license)
            CheckLicenseObject(site, *license);
        else if (const auto& text = JsonGetStr(entries[i], "expression"); !IsValidLicenseExpression(text))
            site.Error("BSI007", "expression", fmt::format(R"("{}" is not a valid SPDX licence expression.)", text));
        concluded |= SameText(JsonGetStr(license ? *license : entries[i], "acknowledgement"), "concluded");
    }
    if (!concluded)
        ASite.Citing("BSI TR-03183-2 v2.1.0, 5.2.2 / 8.1.13 / 8.2")
            .Error(
                "BSI008", "licenses", R"(No distribution licence: none of the licences is marked as "concluded".)",
                R"(The TR maps the distribution licence to acknowledgement "concluded" and the creator's original licence to "declared"; both may stand side by side.)");
}

void CheckDeliverableHash(const TFindingSite& ASite, std::span<const THashEntry> AHashes, bool AIsOwnFile)
{
    if (HasHash(AHashes, hpDistribution, "SHA-512"))
        return;
    const auto site = ASite.Citing("BSI TR-03183-2 v2.1.0, 5.2.2 / 8.2");
    if (!AIsOwnFile)
        site.Citing("BSI TR-03183-2 v2.1.0, 3.2.2")
            .Info("BSI014", "hashes",
                  "No hash - allowed for a logical component that is not a file of its own (statically linked).");
    else if (HasHash(AHashes, hpComponent, "SHA-512"))
        site.Member("externalReferences")
            .Error(
                "BSI011", "distribution",
                R"(SHA-512 stands only in hashes; the TR maps the hash of the deployable component to an external reference of type "distribution".)",
                "Add a distribution reference carrying the SHA-512; hashes may keep it as well.");
    else
        site.Error("BSI001", "hashes", "SHA-512 of the deliverable component is missing.",
                   "The TR requires SHA-512 at the distribution reference; further algorithms may stand beside it.");
}

void CheckEffectiveLicence(const TFindingSite& ASite, std::string_view AValue)
{
    if (TrimView(AValue).empty())
        ASite.Citing("BSI TR-03183-2 v2.1.0, 5.2.5")
            .Error("BSI005", PropertyEffectiveLicence, "The effective licence cannot be determined (empty value).");
    else if (!IsValidLicenseExpression(AValue))
        ASite.Citing("BSI TR-03183-2 v2.1.0, 5.2.5 / 6.1")
            .Error("BSI007", PropertyEffectiveLicence,
                   fmt::format(R"(Effective licence "{}" is not an SPDX identifier or expression.)", AValue),
                   "Use the SPDX identifier, or LicenseRef-<entity>-... for a licence without one.");
}

void CheckPropertyUse(const TFindingSite& ASite, const TJson& AProperties, const TSBOMPropertyDef& ADef,
                      bool AIsOwnFile)
{
    const auto [count, value] = CountProperty(AProperties, ADef.Name);
    if (count == 0) {
        if (ADef.Mandatory && AIsOwnFile)
            ASite.Error(
                "BSI001", ADef.Name, fmt::format(R"(Mandatory property "{}" is missing on this component.)", ADef.Name),
                "The producer of the SBOM has to state the value; where it cannot be determined reliably, it has to be maintained by hand.");
        return;
    }
    if (count > 1) {
        const auto* rule =
            ADef.Cardinality == ppcExactlyOnce ? "it must occur exactly once" : "at most once is allowed";
        ASite.Error("BSI002", ADef.Name, fmt::format(R"("{}" occurs {} times, {}.)", ADef.Name, count, rule));
    }
    if (!ADef.IsValidValue(value))
        ASite.Error("BSI003", ADef.Name, fmt::format(R"(Value "{}" is not allowed for "{}".)", value, ADef.Name));
    if (ADef.Name == PropertyEffectiveLicence)
        CheckEffectiveLicence(ASite, value);
}

void CheckPropertyName(const TFindingSite& ASite, std::string_view AName)
{
    const auto* def = FindPropertyDef(AName);
    if (!def)
        return ASite.Citing("BSI CycloneDX Property Taxonomy 0.1.2")
            .Warning("BSI006", AName,
                     fmt::format(R"("{}" is not defined in taxonomy {} - a typo, or a newer version of the taxonomy.)",
                                 AName, BsiTaxonomyVersion));
    const auto site = ASite.Citing(def->Source);
    if (AName != def->Name)
        site.Warning(
            "BSI006", AName,
            fmt::format(R"("{}" is written differently in the taxonomy: "{}" - property names are case-sensitive.)",
                        AName, def->Name),
            fmt::format(R"(Write "{}".)", def->Name));
    if (def->Scope == ppsBomMetadata)
        site.Error("BSI004", AName, fmt::format(R"("{}" does not belong on a component.)", AName));
    if (def->Status == ppsDeprecated)
        site.Warning("BSI006", AName, fmt::format(R"("{}" is marked as deprecated in the taxonomy.)", AName),
                     "Replace it with its successor property.");
}

void CheckComponentProperties(const TFindingSite& ASite, const TJson& AProperties, bool AIsOwnFile)
{
    for (const auto& def : PropertyDefs())
        if (def.Scope == ppsComponent && def.Status == ppsActive)
            CheckPropertyUse(ASite.Citing(def.Source), AProperties, def, AIsOwnFile);
    for (const auto& property : AProperties.Items())
        if (const auto& name = JsonGetStr(property, "name"); StartsWithText(name, "bsi:"))
            CheckPropertyName(ASite, name);
}

} // namespace

void CheckCreatorContact(const TFindingSite& ASite, const TJson& AHolder, const TCreatorRule& ARule)
{
    if (EntityHasContact(EntityObject(AHolder, "manufacturer")))
        return;
    if (EntityHasContact(EntityObject(AHolder, "supplier")))
        ASite.Citing(fmt::format("{} / 3.2.9 / 8.2", ARule.Reference))
            .Error(
                "BSI012", "manufacturer",
                fmt::format(
                    "{}: only the supplier carries contact details. The supplier is the vendor, not the creator; the TR maps the creator to manufacturer.",
                    ARule.Subject),
                ARule.Suggestion);
    else
        ASite.Citing(ARule.Reference)
            .Error("BSI001", "manufacturer",
                   fmt::format("{} without contact details: the TR requires an e-mail address, or a URL instead.",
                               ARule.Subject),
                   ARule.Suggestion);
}

void CheckComponentBsi(const TFindingSite& ARoot, const TPlacedComponent& AEntry)
{
    const auto& component = AEntry.Comp;
    const auto site = ARoot.At(AEntry.Location).Labelled(ComponentLabel(component)).Citing(ComponentFields);
    if (JsonGetStr(component, "name").empty())
        site.Error("BSI001", "name", "Component name is missing.");
    if (JsonGetStr(component, "version").empty())
        site.Error(
            "BSI001", "version", "Component version is missing.",
            "Without an assigned version the TR requires the file's modification date as an RFC 3339 date-time; a component without a file of its own has no such date.");
    CheckCreatorContact(site, component,
                        {"Creator", ComponentFields, "Maintain manufacturer.contact[].email or manufacturer.url."});
    CheckComponentLicenses(site, component);

    const auto hashes = HashEntriesOf(component);
    const bool isOwnFile = IsOwnFile(AEntry, hashes);
    CheckDeliverableHash(site, hashes, isOwnFile);
    CheckComponentProperties(site, component["properties"], isOwnFile);
}

} // namespace Kelm::Sbom
