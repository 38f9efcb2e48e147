// How lists, queries and messages present criteria.
#include "todo/model/Kelm.Drav.Criteria.h"

#include "todo/model/Kelm.Drav.WordCaptions.h"

#include <fmt/core.h>

namespace Kelm::Drav {
namespace {

bool HasFailed(const TDravCriterion& ACriterion)
{
    return SameText(ACriterion.State, "failed");
}

// Required criteria fall into met, failed and pending, and a state that is neither met nor failed
// lands here, even an empty or unknown word.
bool IsPending(const TDravCriterion& ACriterion)
{
    return ACriterion.Required && !IsCriterionMet(ACriterion) && !HasFailed(ACriterion);
}

} // namespace

// A first loop counts, a second collects kinds. For required criteria, met, failed and open add up
// to Required: of five criteria with four required, two passed, one failed and one open, the
// counts are 5, 4, 2, 1 and 1, and SummaryText gives "2/4".
TDravCriteriaSummary TDravCriteriaCodec::Summary(const TDravCriteria& ACriteria)
{
    TDravCriteriaSummary summary;
    for (const auto& criterion : ACriteria) {
        ++summary.Total;
        // An optional criterion counts in Total alone, so it cannot make a to-do unverified.
        if (!criterion.Required)
            continue;
        ++summary.Required;
        summary.RequiredMet += IsCriterionMet(criterion);
        summary.RequiredFailed += HasFailed(criterion);
        summary.RequiredOpen += IsPending(criterion);
    }
    // Going through the known kinds, not the criteria, lists a kind once however many criteria
    // wait on it, in the order of CriterionKinds; a kind outside that list is left out.
    for (const auto kind : CriterionKinds)
        if (std::ranges::any_of(ACriteria,
                                [&](const auto& AOne) { return SameText(AOne.Kind, kind) && IsPending(AOne); }))
            summary.PendingKinds.emplace_back(kind);
    return summary;
}

std::string TDravCriteriaCodec::SummaryText(const TDravCriteriaSummary& ASummary)
{
    return ASummary.Required > 0 ? fmt::format("{}/{}", ASummary.RequiredMet, ASummary.Required) : "";
}

TJson TDravCriteriaCodec::SummaryToJson(const TDravCriteriaSummary& ASummary)
{
    return TJson::Object({{"total", ASummary.Total},
                          {"required", ASummary.Required},
                          {"met", ASummary.RequiredMet},
                          {"failed", ASummary.RequiredFailed},
                          {"open", ASummary.RequiredOpen},
                          {"pendingKinds", TJson::ArrayOf(ASummary.PendingKinds)}});
}

bool TDravCriteriaCodec::IsUnverified(const TDravCriteriaSummary& ASummary)
{
    // Without required criteria both counts are 0, so the answer is false.
    return ASummary.RequiredOpen + ASummary.RequiredFailed > 0;
}

bool TDravCriteriaCodec::MatchesQuery(const TDravCriteriaSummary& ASummary, std::string_view AStatus,
                                      bool AUnverifiedOnly, std::string_view APendingKind)
{
    if (AUnverifiedOnly && !(MatchText(TrimView(AStatus), {"testing", "done"}) && IsUnverified(ASummary)))
        return false;
    return APendingKind.empty() || IndexOfText(ASummary.PendingKinds, APendingKind);
}

std::string TDravCriteriaCodec::KindText(const TDravCriterion& ACriterion)
{
    // A custom criterion without a name falls back to the word custom.
    return SameText(ACriterion.Kind, "custom") && !ACriterion.KindName.empty() ? ACriterion.KindName : ACriterion.Kind;
}

namespace {

std::string WithKind(const TDravCriterion& ACriterion, const std::string& AKind)
{
    const auto text = ACriterion.Id.empty() ? ACriterion.Text : ACriterion.Id + ' ' + ACriterion.Text;
    return AKind.empty() ? text : fmt::format("{} ({})", text, AKind);
}

} // namespace

std::string TDravCriteriaCodec::DisplayText(const TDravCriterion& ACriterion)
{
    return WithKind(ACriterion, KindText(ACriterion));
}

std::string TDravCriteriaCodec::ShownDisplayText(const TDravCriterion& ACriterion)
{
    const auto kind = KindText(ACriterion);
    // Equality means that KindText returned the stored kind word, which is shown by its caption;
    // the own name of a custom kind stays as written.
    return WithKind(ACriterion, kind == ACriterion.Kind ? WordCaption(dwsCriterionKind, kind) : kind);
}

} // namespace Kelm::Drav
