/*
 * Applies the CycloneDX rules to hashes, external references, licences, properties, contacts and
 * organisations, whatever object holds them. For lists, the public functions name the array member
 * and pass the rule for one element to CheckEachObject. Such a rule first lets CheckFields judge
 * names, kinds and formats, then tests required members and allowed values itself, and calls the
 * public functions again for lists inside the element. Findings go to the site passed down, which
 * is the place of the object under check.
 */
#include "sbom/engine/validation/CycloneDx.Objects.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/document/ExternalReferenceTypes.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/licenses/KelmSBom.Licenses.h"
#include "sbom/engine/validation/CycloneDx.Fields.h"
#include "sbom/engine/validation/CycloneDx.Formats.h"
#include "sbom/engine/validation/DocumentQueries.h"
#include "sbom/engine/validation/FindingTexts.h"

#include <fmt/core.h>

namespace Kelm::Sbom {

namespace {

constexpr std::string_view HashAlgorithms[] = {"MD5",         "SHA-1",    "SHA-256",      "SHA-384",     "SHA-512",
                                               "SHA3-256",    "SHA3-384", "SHA3-512",     "BLAKE2b-256", "BLAKE2b-384",
                                               "BLAKE2b-512", "BLAKE3",   "Streebog-256", "Streebog-512"};

void CheckProperty(const TFindingSite& ASite, const TJson& AProperty)
{
    CheckFields(ASite, AProperty, coProperty);
    if (JsonGetStr(AProperty, "name").empty())
        ASite.Error("CDX001", "name", FindingTexts::CdxPropertyNoName.English);
}

void CheckHash(const TFindingSite& ASite, const TJson& AHash)
{
    CheckFields(ASite, AHash, coHash);
    if (const auto& alg = JsonGetStr(AHash, "alg"); alg.empty())
        ASite.Error("CDX001", "alg", FindingTexts::CdxHashNoAlg.English);
    else if (!IsOneOf(alg, HashAlgorithms))
        ASite.Error("CDX002", "alg", Format(FindingTexts::CdxInvalidHashAlg.English, alg));

    // Tested apart from alg, so a hash with mistakes in both members gets both findings in one
    // run.
    if (const auto& content = JsonGetStr(AHash, "content"); content.empty())
        ASite.Error("CDX001", "content", FindingTexts::CdxHashNoValue.English);
    else if (!IsHashValue(content))
        ASite.Error("CDX003", "content", Format(FindingTexts::CdxInvalidHashValue.English, Utf16Left(content, 24)));
}

void CheckExternalReference(const TFindingSite& ASite, const TJson& AReference)
{
    CheckFields(ASite, AReference, coExternalReference);
    if (const auto& type = JsonGetStr(AReference, "type"); type.empty())
        ASite.Error("CDX001", "type", FindingTexts::CdxRefNoType.English);
    else if (!IsOneOf(type, ExternalReferenceTypes))
        ASite.Error("CDX002", "type", Format(FindingTexts::CdxInvalidRefType.English, type));
    // An empty url passes IsIriReference, so CheckFields says nothing about it and this test is
    // the one that reports it.
    if (JsonGetStr(AReference, "url").empty())
        ASite.Error("CDX001", "url", FindingTexts::CdxRefNoUrl.English);
    CheckHashes(ASite, AReference);
    CheckProperties(ASite, AReference);
}

void CheckAcknowledgement(const TFindingSite& ASite, const TJson& ALicense)
{
    const auto& value = JsonGetStr(ALicense, "acknowledgement");
    // The member is optional, so an empty value gives no finding.
    if (!value.empty() && value != "declared" && value != "concluded")
        ASite.Error("CDX002", "acknowledgement", Format(FindingTexts::CdxInvalidAck.English, value));
}

void CheckLicense(const TFindingSite& ASite, const TJson& ALicense)
{
    CheckFields(ASite, ALicense, coLicense);
    const auto& id = JsonGetStr(ALicense, "id");
    const auto& name = JsonGetStr(ALicense, "name");
    // Exactly one of id and name has to be there: neither and both are each CDX006. The id is
    // looked up even when a name stands beside it, so such a licence can get CDX002 as well.
    if (id.empty() && name.empty())
        ASite.Error("CDX006", "id/name", FindingTexts::CdxLicenseNeedsIdOrName.English);
    if (!id.empty() && !name.empty())
        ASite.Error("CDX006", "id/name", FindingTexts::CdxLicenseIdAndName.English);
    if (!id.empty() && !IsCanonicalLicenseId(id))
        ASite.Error("CDX002", "id", Format(FindingTexts::CdxInvalidLicenseId.English, id), LicenseIdSuggestion(id));
    CheckAcknowledgement(ASite, ALicense);
    CheckProperties(ASite, ALicense);
}

// The syntax of the expression is left to the BSI rules.
void CheckLicenseExpression(const TFindingSite& ASite, const TJson& AEntry)
{
    CheckFields(ASite, AEntry, coLicenseExpression);
    // Trimming makes an expression of blanks count as empty.
    if (TrimView(JsonGetStr(AEntry, "expression")).empty())
        ASite.Error("CDX001", "expression", FindingTexts::CdxEmptyExpression.English);
    CheckAcknowledgement(ASite, AEntry);
    CheckProperties(ASite, AEntry);
}

void CheckLicenseEntry(const TFindingSite& ASite, const TJson& AEntry)
{
    // An object under license wins over expression: with both, expression gets CDX008, because
    // coLicenseEntry allows license alone. A license of another kind does not enter this branch,
    // and the entry ends in CDX006 unless it has an expression.
    if (const auto* license = JsonGetObject(AEntry, "license")) {
        CheckFields(ASite, AEntry, coLicenseEntry);
        CheckLicense(ASite.Member("license"), *license);
    } else if (AEntry.Has("expression")) {
        CheckLicenseExpression(ASite, AEntry);
    } else {
        ASite.Error("CDX006", "", FindingTexts::CdxEntryNeedsLicense.English);
    }
}

// The callback of CheckEachObject gets no owner, so this function supplies it. The form of email
// is covered by the format in the field table.
void CheckContact(const TFindingSite& ASite, const TJson& AContact)
{
    CheckFields(ASite, AContact, coOrganizationalContact);
}

} // namespace

void CheckHashes(const TFindingSite& ASite, const TJson& AHolder)
{
    CheckEachObject(ASite, AHolder, "hashes", CheckHash);
}

void CheckExternalReferences(const TFindingSite& ASite, const TJson& AHolder)
{
    CheckEachObject(ASite, AHolder, "externalReferences", CheckExternalReference);
}

void CheckLicenses(const TFindingSite& ASite, const TJson& AHolder)
{
    CheckEachObject(ASite, AHolder, "licenses", CheckLicenseEntry);
}

void CheckProperties(const TFindingSite& ASite, const TJson& AHolder)
{
    CheckEachObject(ASite, AHolder, "properties", CheckProperty);
}

void CheckContacts(const TFindingSite& ASite, const TJson& AHolder, std::string_view AName)
{
    CheckEachObject(ASite, AHolder, AName, CheckContact);
}

void CheckEntityMember(const TFindingSite& ASite, const TJson& AHolder, std::string_view AName)
{
    const auto* entity = JsonGetObject(AHolder, AName);
    // Null stands for an absent member and for one that is no object. The second case is left to
    // CheckFields on the holder: CheckMetadata runs it first, and its row lists these members as
    // ckObject, which gives CDX009.
    if (!entity)
        return;
    const auto site = ASite.Member(AName);
    CheckFields(site, *entity, coOrganizationalEntity);
    CheckContacts(site, *entity, "contact");
    if (const auto* address = JsonGetObject(*entity, "address"))
        CheckFields(site.Member("address"), *address, coPostalAddress);
}

std::string LicenseIdSuggestion(std::string_view AId)
{
    const auto canonical = NormalizeLicenseId(AId);
    // Without a canonical form there is no spelling to propose, so the advice stays general.
    if (canonical.empty())
        return "Use an identifier from the SPDX licence list; a LicenseRef- identifier belongs in expression.";
    return fmt::format(R"(Write it exactly as in the SPDX licence list: "{}".)", canonical);
}

} // namespace Kelm::Sbom
