/*
 * Judges status changes and stored states against the loaded rules and carries the findings to and
 * from JSON. CheckTransition judges a change before it is made, CheckState a to-do as it stands,
 * using the stamp of its last status. Both collect into one list, partly through
 * CheckAllowedTarget and CheckCriteria, so a single call can report several violations. The checks
 * only read what loading has filled in. ParseRuleRejection reads back the violation members that
 * ViolationsToJson writes, so their names must agree.
 */
#include "todo/model/Kelm.Drav.Workflow.h"

#include "platform/runtime/Format.h"
#include "todo/model/Kelm.Drav.Criteria.h"
#include "todo/model/Kelm.Drav.Members.h"
#include "todo/model/Kelm.Drav.Reasons.h"

namespace Kelm::Drav {
namespace {

constexpr std::string_view Open = "open";

// The default depends on the question: a blank status means "new" to CheckTransition and
// AllowedTargets, but "open" to CheckState, where the to-do already exists.
std::string StatusOr(std::string_view AStatus, std::string_view ADefault)
{
    const auto status = NormalizeWord(AStatus);
    return status.empty() ? std::string(ADefault) : status;
}

} // namespace

std::optional<TStringArray> TDravWorkflow::AllowedTargets(std::string_view AFrom) const
{
    const auto entry = FTransitions.find(StatusOr(AFrom, NewStatus));
    // No entry and an empty entry differ: the first allows every target, the second none.
    return entry == FTransitions.end() ? std::nullopt : std::optional(entry->second);
}

TStringArray TDravWorkflow::ConditionKinds(std::string_view AStatus) const
{
    const auto entry = FConditions.find(NormalizeWord(AStatus));
    return entry == FConditions.end() ? TStringArray{} : entry->second;
}

bool TDravWorkflow::RequiresAllCriteria(std::string_view AStatus) const
{
    return IndexOfText(ConditionKinds(AStatus), AllKinds).has_value();
}

bool TDravWorkflow::IsIdeOnly(std::string_view AStatus) const
{
    return IndexOfText(FIdeOnly, TrimView(AStatus)).has_value();
}

TDravViolations TDravWorkflow::CheckTransition(std::string_view AFrom, std::string_view ATo,
                                               const TDravCriteria& ACriteria, bool AHasNotes,
                                               TDravChangeSource ASource) const
{
    const auto from = StatusOr(AFrom, NewStatus);
    const auto to = NormalizeWord(ATo);
    TDravViolations violations;
    // An unchanged status is not judged, so a to-do that is already "done" passes here even if a
    // criterion is no longer met.
    if (to.empty() || to == from)
        return violations;

    CheckAllowedTarget(violations, from, to);
    if (ASource == dcsMcp && IsIdeOnly(to))
        violations.push_back({"ide_only", Format(Reasons::IdeOnly.English, to), to});
    // Being created counts as being open: a to-do created directly as "in_progress" needs notes,
    // one created as "open" does not.
    if (FLeaveOpenRequiresNotes && (from == Open || from == NewStatus) && to != Open && !AHasNotes)
        violations.push_back({"notes", Format(Reasons::NotesBeforeLeaving.English, Open), to});
    CheckCriteria(violations, to, ACriteria);
    return violations;
}

TDravViolations TDravWorkflow::CheckState(std::string_view AStatus, const std::optional<TDravStatusStamp>& AStamp,
                                          const TDravCriteria& ACriteria, bool AHasNotes) const
{
    TDravViolations violations;
    // Without rules not even a status that differs from its stamp is reported.
    if (!Active())
        return violations;

    const auto status = StatusOr(AStatus, Open);
    // A to-do without a stamp is compared with itself and so never counts as bypassed. With the
    // stamp "testing" and the status "open", the bypass is reported first, then "transition" if
    // the rules do not allow that step.
    if (const auto stamped = AStamp ? NormalizeWord(AStamp->Status) : status; stamped != status) {
        violations.push_back(
            {"bypass", Format(Reasons::Bypass.English, stamped, status, AStamp->At, AStamp->Source), status});
        CheckAllowedTarget(violations, stamped, status);
    }
    // Looks at the result and not at the step, so any status but "open" needs notes here.
    if (FLeaveOpenRequiresNotes && status != Open && !AHasNotes)
        violations.push_back({"notes", Format(Reasons::LeftWithoutNotes.English, Open), status});
    CheckCriteria(violations, status, ACriteria);
    return violations;
}

void TDravWorkflow::CheckAllowedTarget(TDravViolations& AViolations, const std::string& AFrom,
                                       const std::string& ATo) const
{
    const auto allowed = AllowedTargets(AFrom);
    if (!allowed || IndexOfText(*allowed, ATo))
        return;
    // An empty list is worded "none", the form that the wording's status list is defined to have.
    AViolations.push_back(
        {"transition",
         Format(Reasons::Transition.English, AFrom, ATo, allowed->empty() ? "none" : Join(*allowed, ", ")), ATo});
}

void TDravWorkflow::CheckCriteria(TDravViolations& AViolations, const std::string& AStatus,
                                  const TDravCriteria& ACriteria) const
{
    const auto kinds = ConditionKinds(AStatus);
    const bool all = RequiresAllCriteria(AStatus);
    for (const auto& criterion : ACriteria) {
        // Optional criteria never block. If the status asks for "build" only, an unmet required
        // "test" criterion is passed over; with "*" it is reported. Each unmet criterion gives its
        // own violation, with its id as the subject.
        if (!criterion.Required || IsCriterionMet(criterion) || !(all || IndexOfText(kinds, criterion.Kind)))
            continue;
        AViolations.push_back({"criteria",
                               Format(Reasons::Criterion.English, AStatus, TDravCriteriaCodec::DisplayText(criterion),
                                      criterion.State.empty() ? Open : criterion.State),
                               criterion.Id});
    }
}

std::string ChangeSourceText(TDravChangeSource ASource)
{
    return ASource == dcsMcp ? "mcp" : "ide";
}

std::optional<TDravStatusStamp> ReadStatusStamp(const TJson& ATodo)
{
    const auto& stamp = ATodo["status_set"];
    // A stamp without a status counts as no stamp; a missing time or source is accepted as empty.
    if (TrimView(stamp["status"].Text()).empty())
        return std::nullopt;
    return TDravStatusStamp{stamp["status"].Text(), stamp["at"].Text(), stamp["source"].Text()};
}

void WriteStatusStamp(TJson& ATodo, const TDravStatusStamp& AStamp)
{
    ATodo.Replace("status_set",
                  TJson::Object({{"status", AStamp.Status}, {"at", AStamp.At}, {"source", AStamp.Source}}));
}

TJson ViolationsToJson(const TDravViolations& AViolations)
{
    return TJson::ArrayOf(AViolations, [](const TDravViolation& AViolation) {
        auto object = TJson::Object({{"rule", AViolation.Rule}, {"reason", AViolation.Reason}});
        // Left out when empty; ParseRuleRejection reads the missing member as an empty text.
        AddUnlessEmpty(object, "subject", AViolation.Subject);
        return object;
    });
}

std::string JoinViolationReasons(const TDravViolations& AViolations, std::string_view ASeparator)
{
    TStringArray reasons;
    std::ranges::transform(AViolations, std::back_inserter(reasons), &TDravViolation::Reason);
    return Join(reasons, ASeparator);
}

std::optional<TDravRuleRejection> ParseRuleRejection(std::string_view AReply)
{
    // A reply that is not JSON becomes a null value, which has no violations and so ends as "no
    // rejection".
    const auto reply = TJson::TryParse(AReply).value_or(TJson());
    TDravViolations violations;
    for (const auto& item : reply["violations"].Items())
        if (item.IsObject())
            violations.push_back({item["rule"].Text(), item["reason"].Text(), item["subject"].Text()});
    // A rejection that is returned therefore holds at least one violation.
    if (violations.empty())
        return std::nullopt;
    return TDravRuleRejection{reply["from"].Text(), reply["to"].Text(), std::move(violations),
                              reply["overridable"].AsBool()};
}

} // namespace Kelm::Drav
