/*
 * Checks one component against the CISA minimum elements and reports what is absent, declared
 * unknown or too weak. CheckCisaComponent runs four checks that share no state and only add
 * findings to the site they are given. For producer, version and licence, a missing value is an
 * error, while NOASSERTION is only an information, because the document then admits openly that it
 * does not know. IsNoAssertion and FirstAuthorName are also used by the rules for the whole
 * document, so a change to them shows there too.
 */
#include "sbom/engine/validation/Cisa.Components.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/validation/DocumentQueries.h"
#include "sbom/engine/validation/FindingTexts.h"

#include <algorithm>

namespace Kelm::Sbom {

namespace {

constexpr std::string_view NistApprovedHashes[] = {"SHA-256", "SHA-384", "SHA-512", "SHA3-256", "SHA3-384", "SHA3-512"};

// Of several entries, the highest state counts.
enum TLicenseState { lsNone, lsUnidentified, lsNoAssertion, lsIdentified };

bool IsStated(const TJson& AObject, std::string_view AName)
{
    // Trimming makes a text of nothing but spaces count as missing.
    return !TrimView(JsonGetStr(AObject, AName)).empty();
}

// Looks in manufacturer first, then in the authors array, then in the single author text; the
// first non-empty one wins. The result is a view and not a copy, so the JSON must outlive it.
std::string_view ComponentProducerName(const TJson& AComponent)
{
    std::string_view name = JsonGetStr(EntityObject(AComponent, "manufacturer"), "name");
    if (name.empty())
        name = FirstAuthorName(AComponent["authors"]);
    return name.empty() ? JsonGetStr(AComponent, "author") : name;
}

// One identifier of any kind is enough. Only its presence is tested here, not whether it is well
// formed.
bool HasSoftwareIdentifier(const TJson& AComponent)
{
    // omniborId and swhid are lists, so one entry that is not blank satisfies them.
    const auto isIdentifier = [](const TJson& AItem) { return !TrimView(AItem.AsString()).empty(); };
    return IsStated(AComponent, "purl") || IsStated(AComponent, "cpe") || IsStated(AComponent["swid"], "tagId") ||
           std::ranges::any_of(AComponent["omniborId"].Items(), isIdentifier) ||
           std::ranges::any_of(AComponent["swhid"].Items(), isIdentifier);
}

TLicenseState StateOfEntry(const TJson& AEntry)
{
    const auto& license = AEntry["license"];
    // Has to come before the test for identification: an expression "NOASSERTION" is also a stated
    // text and would otherwise pass as lsIdentified.
    if (IsNoAssertion(JsonGetStr(AEntry, "expression")) || IsNoAssertion(JsonGetStr(license, "id")) ||
        IsNoAssertion(JsonGetStr(license, "name")))
        return lsNoAssertion;
    // A name alone does not identify a licence. An entry with only a name ends as lsUnidentified;
    // the same entry with a url or the licence text ends as lsIdentified.
    const bool identified = IsStated(AEntry, "expression") || IsStated(license, "id") || IsStated(license, "url") ||
                            IsStated(license["text"], "content");
    return identified ? lsIdentified : lsUnidentified;
}

TLicenseState LicenseStateOf(const TJson& AComponent)
{
    auto state = lsNone;
    // std::max relies on the order of the enumerators, so reordering them changes the verdict. An
    // entry with only a name followed by one with the id "MIT" goes from lsUnidentified to
    // lsIdentified. Without any entry the state stays lsNone.
    for (const auto& entry : ObjectsOf(AComponent["licenses"]))
        state = std::max(state, StateOfEntry(entry));
    return state;
}

void CheckProducer(const TFindingSite& ASite, const TJson& AComponent)
{
    constexpr auto Suggestion = "Name the creator in manufacturer, or NOASSERTION if it is unknown.";
    const auto site = ASite.Citing("CISA 2026 Minimum Elements for an SBOM, v2.1, Component Producer");
    const auto producer = ComponentProducerName(AComponent);
    if (IsNoAssertion(producer))
        site.Info("MIN007", "manufacturer", FindingTexts::CisaProducerUnknown.English);
    // NOASSERTION also leaves here, since it is not empty; its information is then the only
    // finding.
    if (!producer.empty())
        return;
    // A supplier or publisher does not replace the producer, but it lowers the error to a warning.
    if (!JsonGetStr(EntityObject(AComponent, "supplier"), "name").empty() || IsStated(AComponent, "publisher"))
        site.Warning("MIN002", "manufacturer", FindingTexts::CisaOnlySupplier.English, Suggestion);
    else
        site.Error("MIN001", "manufacturer", FindingTexts::CisaProducerMissing.English, Suggestion);
}

void CheckIdentity(const TFindingSite& ASite, const TJson& AComponent)
{
    if (!IsStated(AComponent, "name"))
        ASite.Citing("CISA 2026 Minimum Elements for an SBOM, v2.1, Component Name")
            .Error("MIN001", "name", FindingTexts::ComponentNameMissing.English);

    const auto version = ASite.Citing("CISA 2026 Minimum Elements for an SBOM, v2.1, Component Version");
    if (IsNoAssertion(JsonGetStr(AComponent, "version")))
        version.Info("MIN007", "version", FindingTexts::CisaVersionUnknown.English);
    else if (!IsStated(AComponent, "version"))
        version.Error("MIN001", "version", FindingTexts::ComponentVersionMissing.English,
                      "State the version, or NOASSERTION if the producer provides none.");

    // The finding is placed at purl, although any of the accepted identifiers would have prevented
    // it.
    if (!HasSoftwareIdentifier(AComponent))
        ASite.Citing("CISA 2026 Minimum Elements for an SBOM, v2.1, Component Identifiers")
            .Error("MIN001", "purl", FindingTexts::CisaNoIdentifier.English, "Add a purl or a CPE.");
}

void CheckHashAlgorithms(const TFindingSite& ASite, const TJson& AComponent, bool ABeforeBuild)
{
    TStringArray algorithms;
    for (const auto& hash : HashEntriesOf(AComponent)) {
        // One approved hash settles the matter, whatever weaker ones stand beside it.
        if (IsOneOf(hash.Alg, NistApprovedHashes))
            return;
        algorithms.emplace_back(hash.Alg);
    }
    const auto site =
        ASite.Citing("CISA 2026 Minimum Elements for an SBOM, v2.1, Component Hash Value / Component Hash Algorithm");
    // Reached only without an approved hash. With "MD5" and "SHA-1" the message lists "MD5,
    // SHA-1". ABeforeBuild matters only if there is no hash at all.
    if (!algorithms.empty())
        site.Warning("MIN003", "hashes", Format(FindingTexts::CisaHashNotApproved.English, Join(algorithms, ", ")),
                     "Add a SHA-2 or SHA-3 hash.");
    else if (ABeforeBuild)
        site.Warning("MIN009", "hashes", FindingTexts::CisaNoHashBeforeBuild.English);
    else
        site.Error("MIN001", "hashes", FindingTexts::CisaHashMissing.English, "Add a SHA-256 or SHA-512 hash.");
}

void CheckLicenseState(const TFindingSite& ASite, const TJson& AComponent)
{
    const auto site = ASite.Citing("CISA 2026 Minimum Elements for an SBOM, v2.1, Component License");
    // lsIdentified matches none of the branches below and so gives no finding.
    const auto state = LicenseStateOf(AComponent);
    if (state == lsNone)
        site.Error("MIN001", "licenses", FindingTexts::CisaLicenseMissing.English,
                   "Name the license, or NOASSERTION if it is unknown.");
    else if (state == lsNoAssertion)
        site.Info("MIN007", "licenses", FindingTexts::CisaLicenseUnknown.English);
    else if (state == lsUnidentified)
        site.Warning("MIN004", "licenses", FindingTexts::CisaLicenseUnidentified.English,
                     "Use the SPDX identifier where one exists.");
}

} // namespace

bool IsNoAssertion(std::string_view AText)
{
    // Empty text is not NOASSERTION, so callers can report an absent value separately.
    return SameText(TrimView(AText), NoAssertion);
}

std::string_view FirstAuthorName(const TJson& AAuthors)
{
    for (const auto& author : AAuthors.Items())
        if (const auto& name = JsonGetStr(author, "name"); !name.empty())
            return name;
    return {};
}

// The site must already carry the component's location and label, since the checks add only the
// reference and the member.
void CheckCisaComponent(const TFindingSite& ASite, const TJson& AComponent, bool ABeforeBuild)
{
    CheckProducer(ASite, AComponent);
    CheckIdentity(ASite, AComponent);
    CheckHashAlgorithms(ASite, AComponent, ABeforeBuild);
    CheckLicenseState(ASite, AComponent);
}

} // namespace Kelm::Sbom
