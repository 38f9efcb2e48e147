/*
 * Turns validation findings into status, text and JSON. Findings are gathered first; ComputeStatus
 * then derives the status from their severities, and Merge does so again after joining two
 * results. ToJson and Format share one header builder, JsonWithFindings, so the tree and the
 * stored text keep the same members in the same order.
 */
#include "sbom/engine/validation/KelmSBom.Validation.Result.h"

#include "platform/runtime/Text.h"

#include <fmt/core.h>

#include <algorithm>

namespace Kelm::Sbom {

std::string_view SeverityName(TSBOMFindingSeverity ASeverity)
{
    return ASeverity == fsError ? "error" : ASeverity == fsWarning ? "warning" : "info";
}

TJson TSBOMFinding::ToJson() const
{
    auto json = TJson::Object({{"severity", SeverityName(Severity)}, {"ruleId", RuleId}});
    // Optional texts are left out when empty instead of being written as empty strings; severity,
    // ruleId and message are present in each finding.
    const auto addIfGiven = [&json](const char* AName, const std::string& AText) {
        if (!AText.empty())
            json.Add(AName, AText);
    };
    addIfGiven("bomRef", BomRef);
    addIfGiven("location", Location);
    addIfGiven("field", Field);
    json.Add("message", Message);
    addIfGiven("reference", Reference);
    addIfGiven("suggestion", Suggestion);
    return json;
}

std::string TSBOMFinding::AsText() const
{
    const auto text = fmt::format("[{}] {}: {}", UpperCase(SeverityName(Severity)), RuleId, Message);
    // Location "$.components[3]" with Field "name" gives "$.components[3]/name"; a Field without a
    // Location gives "/name".
    const auto detail = Field.empty() ? Location : Location + "/" + Field;
    return detail.empty() ? text : fmt::format("{} ({})", text, detail);
}

int TSBOMValidationResult::CountOf(TSBOMFindingSeverity ASeverity) const
{
    return static_cast<int>(std::ranges::count(Findings, ASeverity, &TSBOMFinding::Severity));
}

void TSBOMValidationResult::ComputeStatus()
{
    // The worst severity decides, and fsInfo has no influence: no findings, or only infos, yield
    // csCompliant. Until this runs, Status stays csNotEvaluated.
    Status = CountOf(fsError) > 0 ? csNotCompliant : CountOf(fsWarning) > 0 ? csCompliantWithWarnings : csCompliant;
}

void TSBOMValidationResult::Merge(TSBOMValidationResult ASource)
{
    Findings.insert(Findings.end(), std::move_iterator(ASource.Findings.begin()),
                    std::move_iterator(ASource.Findings.end()));
    ProfileName += " + " + ASource.ProfileName;
    ProfileVersion += " / " + ASource.ProfileVersion;
    // The taxonomy is replaced rather than joined, so the merged-in rule set decides it, while
    // Timestamp stays that of this result.
    TaxonomyVersion = ASource.TaxonomyVersion;
    ComputeStatus();
}

std::string_view TSBOMValidationResult::StatusText() const
{
    // Indexed by TSBOMComplianceStatus, so the order must follow the enumerators: csCompliant is 1
    // and picks "Compliant".
    constexpr std::string_view Texts[] = {"NotEvaluated", "Compliant", "CompliantWithWarnings", "NotCompliant"};
    return Texts[Status];
}

std::string TSBOMValidationResult::Summary() const
{
    return fmt::format("{} ({} error(s), {} warning(s)) - {} {}, taxonomy {}", StatusText(), CountOf(fsError),
                       CountOf(fsWarning), ProfileName, ProfileVersion, TaxonomyVersion);
}

TJson TSBOMValidationResult::ToJson() const
{
    return JsonWithFindings(TJson::ArrayOf(Findings, &TSBOMFinding::ToJson));
}

std::string TSBOMValidationResult::Format() const
{
    // The findings are the last member, two levels down: each of their lines gets four blanks more than alone, and
    // they go between the brackets of the empty array that the text of the rest ends with.
    constexpr std::string_view LineBreak = "\r\n", IndentedBreak = "\r\n    ";
    const auto rest = JsonWithFindings(TJson::Array()).Format(2);
    // The findings array is last and empty here, so the last '[' is its own, even if a header text
    // holds a bracket.
    const auto open = rest.rfind('[') + 1;
    std::string text(rest, 0, open);
    for (const auto& finding : Findings) {
        if (&finding != Findings.data())
            text += ',';
        text += IndentedBreak;
        text += ReplaceAll(finding.ToJson().Format(2), LineBreak, IndentedBreak);
    }
    text.append(rest, open);
    return text;
}

TJson TSBOMValidationResult::JsonWithFindings(TJson AFindings) const
{
    // findings must stay the last member, because Format searches for its bracket from the end.
    return TJson::Object({{"status", StatusText()},
                          {"profile", ProfileName},
                          {"profileVersion", ProfileVersion},
                          {"taxonomyVersion", TaxonomyVersion},
                          {"timestamp", Timestamp},
                          {"findings", std::move(AFindings)}});
}

} // namespace Kelm::Sbom
