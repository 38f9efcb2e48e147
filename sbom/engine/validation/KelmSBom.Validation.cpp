/*
 * Runs the rule sets over a parsed document and returns their findings as one result. Each profile
 * function fills a TRuleSet with its names, texts and check function, and Run does the rest the
 * same way for all three. ValidateSBOM starts with the CycloneDX rules and merges the result of
 * the chosen profile into it. Profile names are parsed against the keywords that ProfileKeyword
 * returns, so both directions agree.
 */
#include "sbom/engine/validation/KelmSBom.Validation.h"

#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/validation/CycloneDx.Fields.h"
#include "sbom/engine/validation/FindingTexts.h"
#include "sbom/engine/validation/RuleSets.h"

namespace Kelm::Sbom {

namespace {

struct TRuleSet
{
    const char* Name;
    const char* Version;
    // Stands for a rule set without a taxonomy of its own; only ValidateBsi sets another value.
    const char* Taxonomy = "-";
    const char* Reference;
    const char* UnreadableRule;
    std::string_view UnreadableMessage = FindingTexts::NoReadableCycloneDx.English;
    // Called only with a JSON object; Run handles anything else itself.
    void (*Check)(const TFindingSite& ARoot, const TJson& ADocument);
};

TSBOMValidationResult Run(const TRuleSet& ARules, const TJson& ADocument)
{
    TSBOMValidationResult result{.ProfileName = ARules.Name,
                                 .ProfileVersion = ARules.Version,
                                 .TaxonomyVersion = ARules.Taxonomy,
                                 .Timestamp = UtcTimestamp()};
    // The site is tied to result, so whatever the check reports through it has to be in place
    // before ComputeStatus counts the severities.
    const TFindingSite root(result, ARules.Reference);
    if (ADocument.IsObject())
        ARules.Check(root, ADocument);
    else
        root.Error(ARules.UnreadableRule, "", ARules.UnreadableMessage);
    // Needed on both paths; without it even a document with no findings would remain
    // csNotEvaluated.
    result.ComputeStatus();
    return result;
}

} // namespace

std::optional<TSBOMProfile> TryParseProfile(std::string_view AName)
{
    const auto name = TrimView(AName);
    // A name of blanks only is empty after trimming and so selects CycloneDX too, which makes
    // IsKnownProfile true for it.
    if (MatchText(name, {"", ProfileKeyword(spCycloneDX)}))
        return spCycloneDX;
    if (MatchText(name, {ProfileKeyword(spBSI), "tr-03183-2"}))
        return spBSI;
    if (SameText(name, ProfileKeyword(spCISA2026)))
        return spCISA2026;
    return std::nullopt;
}

bool IsKnownProfile(std::string_view AName)
{
    return TryParseProfile(AName).has_value();
}

std::string_view ProfileKeyword(TSBOMProfile AProfile)
{
    return AProfile == spBSI ? "bsi" : AProfile == spCISA2026 ? "cisa-2026" : "cyclonedx";
}

TSBOMValidationResult ValidateCycloneDx(const TJson& ADocument)
{
    constexpr TRuleSet Rules{.Name = "CycloneDX",
                             .Version = CdxVersion,
                             .Reference = "CycloneDX 1.7 (bom-1.7.schema.json)",
                             .UnreadableRule = "CDX001",
                             .UnreadableMessage = FindingTexts::NoReadableJson.English,
                             .Check = CheckCycloneDxDocument};
    return Run(Rules, ADocument);
}

TSBOMValidationResult ValidateBsi(const TJson& ADocument)
{
    constexpr TRuleSet Rules{.Name = "BSI TR-03183-2",
                             .Version = "v2.1.0",
                             .Taxonomy = BsiTaxonomyVersion,
                             .Reference = "BSI TR-03183-2 v2.1.0",
                             .UnreadableRule = "BSI001",
                             .Check = CheckBsiDocument};
    return Run(Rules, ADocument);
}

TSBOMValidationResult ValidateCisa(const TJson& ADocument)
{
    constexpr TRuleSet Rules{.Name = "CISA 2026 Minimum Elements",
                             .Version = "2.1 (2026-07-29)",
                             .Reference = "CISA 2026 Minimum Elements for an SBOM, v2.1",
                             .UnreadableRule = "MIN001",
                             .Check = CheckCisaDocument};
    return Run(Rules, ADocument);
}

TSBOMValidationResult ValidateSBOM(const TJson& ADocument, TSBOMProfile AProfile)
{
    // Each rule set checks for an object on its own. A JSON array validated with spBSI therefore
    // gets two findings, CDX001 followed by BSI001.
    auto result = ValidateCycloneDx(ADocument);
    if (AProfile == spBSI)
        result.Merge(ValidateBsi(ADocument));
    else if (AProfile == spCISA2026)
        result.Merge(ValidateCisa(ADocument));
    return result;
}

std::optional<TSBOMValidationResult> ValidateSBOM(const TJson& ADocument, std::string_view AProfileName)
{
    const auto profile = TryParseProfile(AProfileName);
    // For an unknown name no rules run at all, not even the CycloneDX ones.
    return profile ? std::optional(ValidateSBOM(ADocument, *profile)) : std::nullopt;
}

} // namespace Kelm::Sbom
