/*
 * Checks one component against the BSI rules and records each breach through a finding site, which
 * carries location, label and cited source. CheckComponentBsi leads: it tests name, version,
 * creator and licences, then reads the hashes once. From them and the entry it derives whether the
 * component is a file of its own, and that decides how a missing SHA-512 is graded and whether
 * mandatory properties are demanded. The checks return nothing and do not stop each other, so one
 * component can collect findings from several of them.
 */
#include "sbom/engine/validation/Bsi.Components.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/licenses/KelmSBom.Licenses.h"
#include "sbom/engine/validation/CycloneDx.Objects.h"
#include "sbom/engine/validation/FindingTexts.h"

#include <fmt/core.h>

namespace Kelm::Sbom {

namespace {

constexpr auto ComponentFields = "BSI TR-03183-2 v2.1.0, 5.2.2";

// An id takes precedence: if it is present, the name is not looked at, even when the id is wrong.
void CheckLicenseObject(const TFindingSite& ASite, const TJson& ALicense)
{
    const auto& id = JsonGetStr(ALicense, "id");
    const auto& name = JsonGetStr(ALicense, "name");
    if (!id.empty()) {
        // The spelling must be canonical, so mit is an error.
        if (!IsCanonicalLicenseId(id))
            ASite.Error("BSI007", "license.id", Format(FindingTexts::BsiNotSpdxId.English, id),
                        LicenseIdSuggestion(id));
    } else if (name.empty()) {
        ASite.Error("BSI007", "license", FindingTexts::BsiLicenceWithoutId.English);
    } else if (IsValidLicenseExpression(name)) {
        // The licence is identified, only in the wrong member, so the name MIT is a warning where
        // the name Own is an error.
        ASite.Citing("BSI TR-03183-2 v2.1.0, 6.1 / 8.2")
            .Warning("BSI007", "license.name", Format(FindingTexts::BsiIdInName.English, name),
                     "Map it as license.id or as expression.");
    } else {
        ASite.Error(
            "BSI007", "license.name", Format(FindingTexts::BsiNameNotSpdx.English, name),
            "Use the SPDX identifier; for a licence without one, LicenseRef-scancode-... or LicenseRef-<entity>-... as expression.");
    }
}

void CheckComponentLicenses(const TFindingSite& ASite, const TJson& AComponent)
{
    const auto& entries = AComponent["licenses"].Items();
    // Returning here keeps BSI008 from being added on top of BSI001.
    if (entries.empty())
        return ASite.Citing("BSI TR-03183-2 v2.1.0, 5.2.2 / 6.1")
            .Error("BSI001", "licenses", FindingTexts::BsiLicenceMissing.English);

    bool concluded = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // An entry that is no object gets no finding here and cannot count as concluded.
        if (!entries[i].IsObject())
            continue;
        const auto site = ASite.Item("licenses", i).Citing("BSI TR-03183-2 v2.1.0, 6.1");
        const auto* license = JsonGetObject(entries[i], "license");
        if (license)
            CheckLicenseObject(site, *license);
        else if (const auto& text = JsonGetStr(entries[i], "expression"); !IsValidLicenseExpression(text))
            site.Error("BSI007", "expression", Format(FindingTexts::BsiExpressionInvalid.English, text));
        // The acknowledgement sits inside the license object, but beside an expression. One
        // concluded entry is enough for the whole list.
        concluded |= SameText(JsonGetStr(license ? *license : entries[i], "acknowledgement"), "concluded");
    }
    if (!concluded)
        ASite.Citing("BSI TR-03183-2 v2.1.0, 5.2.2 / 8.1.13 / 8.2")
            .Error(
                "BSI008", "licenses", FindingTexts::BsiNoneConcluded.English,
                R"(The TR maps the distribution licence to acknowledgement "concluded" and the creator's original licence to "declared"; both may stand side by side.)");
}

// Only a SHA-512 at the distribution reference satisfies the rule. Otherwise a component without a
// file of its own gets information, one with SHA-512 in its own hashes BSI011, and the rest
// BSI001.
void CheckDeliverableHash(const TFindingSite& ASite, std::span<const THashEntry> AHashes, bool AIsOwnFile)
{
    if (HasHash(AHashes, hpDistribution, "SHA-512"))
        return;
    const auto site = ASite.Citing("BSI TR-03183-2 v2.1.0, 5.2.2 / 8.2");
    if (!AIsOwnFile)
        site.Citing("BSI TR-03183-2 v2.1.0, 3.2.2").Info("BSI014", "hashes", FindingTexts::BsiNoHashLogical.English);
    else if (HasHash(AHashes, hpComponent, "SHA-512"))
        site.Member("externalReferences")
            .Error("BSI011", "distribution", FindingTexts::BsiSha512OnlyInHashes.English,
                   "Add a distribution reference carrying the SHA-512; hashes may keep it as well.");
    else
        site.Error("BSI001", "hashes", FindingTexts::BsiSha512Missing.English,
                   "The TR requires SHA-512 at the distribution reference; further algorithms may stand beside it.");
}

void CheckEffectiveLicence(const TFindingSite& ASite, std::string_view AValue)
{
    // Blank has to be tested first, or such a value would fall through to the expression check and
    // its different rule id.
    if (TrimView(AValue).empty())
        ASite.Citing("BSI TR-03183-2 v2.1.0, 5.2.5")
            .Error("BSI005", PropertyEffectiveLicence, FindingTexts::BsiEffectiveLicenceEmpty.English);
    else if (!IsValidLicenseExpression(AValue))
        ASite.Citing("BSI TR-03183-2 v2.1.0, 5.2.5 / 6.1")
            .Error("BSI007", PropertyEffectiveLicence, Format(FindingTexts::BsiEffectiveLicenceInvalid.English, AValue),
                   "Use the SPDX identifier, or LicenseRef-<entity>-... for a licence without one.");
}

void CheckPropertyUse(const TFindingSite& ASite, const TJson& AProperties, const TSBOMPropertyDef& ADef,
                      bool AIsOwnFile)
{
    const auto [count, value] = CountProperty(AProperties, ADef.Name);
    if (count == 0) {
        if (ADef.Mandatory && AIsOwnFile)
            ASite.Error(
                "BSI001", ADef.Name, Format(FindingTexts::BsiPropertyMissing.English, ADef.Name),
                "The producer of the SBOM has to state the value; where it cannot be determined reliably, it has to be maintained by hand.");
        // An absent property has no value to check.
        return;
    }
    // A repeated property is still checked for its value, so archive given twice with zip draws
    // BSI002 and BSI003.
    if (count > 1) {
        const auto rule = ADef.Cardinality == ppcExactlyOnce ? FindingTexts::BsiExactlyOnce.English
                                                             : FindingTexts::BsiAtMostOnce.English;
        ASite.Error("BSI002", ADef.Name, Format(FindingTexts::BsiPropertyRepeated.English, ADef.Name, count, rule));
    }
    if (!ADef.IsValidValue(value))
        ASite.Error("BSI003", ADef.Name, Format(FindingTexts::BsiValueNotAllowed.English, value, ADef.Name));
    if (ADef.Name == PropertyEffectiveLicence)
        CheckEffectiveLicence(ASite, value);
}

void CheckPropertyName(const TFindingSite& ASite, std::string_view AName)
{
    const auto* def = FindPropertyDef(AName);
    if (!def)
        return ASite.Citing("BSI CycloneDX Property Taxonomy 0.1.2")
            .Warning("BSI006", AName, Format(FindingTexts::BsiPropertyUnknown.English, AName, BsiTaxonomyVersion));
    const auto site = ASite.Citing(def->Source);
    // The lookup also finds names in other case, so BSI:component:filename is known but warned
    // about. CheckPropertyUse does not count it, and a mandatory property written so is reported
    // missing as well.
    if (AName != def->Name)
        site.Warning("BSI006", AName, Format(FindingTexts::BsiPropertyCase.English, AName, def->Name),
                     fmt::format(R"(Write "{}".)", def->Name));
    if (def->Scope == ppsBomMetadata)
        site.Error("BSI004", AName, Format(FindingTexts::BsiPropertyOnComponent.English, AName));
    if (def->Status == ppsDeprecated)
        site.Warning("BSI006", AName, Format(FindingTexts::BsiPropertyDeprecated.English, AName),
                     "Replace it with its successor property.");
}

// Goes over the properties twice: by definition, to find what is missing, repeated or wrong in
// value, then by entry, to judge each name as written. Findings on use therefore precede those on
// names.
void CheckComponentProperties(const TFindingSite& ASite, const TJson& AProperties, bool AIsOwnFile)
{
    // Deprecated and metadata-only definitions are passed over here; CheckPropertyName reports
    // them if they occur.
    for (const auto& def : PropertyDefs())
        if (def.Scope == ppsComponent && def.Status == ppsActive)
            CheckPropertyUse(ASite.Citing(def.Source), AProperties, def, AIsOwnFile);
    // Names outside the bsi: namespace are ignored.
    for (const auto& property : AProperties.Items())
        if (const auto& name = JsonGetStr(property, "name"); StartsWithText(name, "bsi:"))
            CheckPropertyName(ASite, name);
}

} // namespace

// One contact at the manufacturer is enough. A contact held only by the supplier still is an
// error, but BSI012 instead of BSI001, since the data exists under the wrong role. Subject,
// reference and suggestion come from the caller, so the same check can serve other holders than a
// component.
void CheckCreatorContact(const TFindingSite& ASite, const TJson& AHolder, const TCreatorRule& ARule)
{
    if (EntityHasContact(EntityObject(AHolder, "manufacturer")))
        return;
    if (EntityHasContact(EntityObject(AHolder, "supplier")))
        ASite.Citing(fmt::format("{} / 3.2.9 / 8.2", ARule.Reference))
            .Error("BSI012", "manufacturer", Format(FindingTexts::BsiOnlySupplierContact.English, ARule.Subject),
                   ARule.Suggestion);
    else
        ASite.Citing(ARule.Reference)
            .Error("BSI001", "manufacturer", Format(FindingTexts::BsiNoContact.English, ARule.Subject),
                   ARule.Suggestion);
}

void CheckComponentBsi(const TFindingSite& ARoot, const TPlacedComponent& AEntry)
{
    const auto& component = AEntry.Comp;
    const auto site = ARoot.At(AEntry.Location).Labelled(ComponentLabel(component)).Citing(ComponentFields);
    if (JsonGetStr(component, "name").empty())
        site.Error("BSI001", "name", FindingTexts::ComponentNameMissing.English);
    if (JsonGetStr(component, "version").empty())
        site.Error(
            "BSI001", "version", FindingTexts::ComponentVersionMissing.English,
            "Without an assigned version the TR requires the file's modification date as an RFC 3339 date-time; a component without a file of its own has no such date.");
    CheckCreatorContact(site, component,
                        {FindingTexts::SubjectCreator.English, ComponentFields,
                         "Maintain manufacturer.contact[].email or manufacturer.url."});
    CheckComponentLicenses(site, component);

    const auto hashes = HashEntriesOf(component);
    // Needs the hashes, and both checks below depend on it.
    const bool isOwnFile = IsOwnFile(AEntry, hashes);
    CheckDeliverableHash(site, hashes, isOwnFile);
    CheckComponentProperties(site, component["properties"], isOwnFile);
}

} // namespace Kelm::Sbom
