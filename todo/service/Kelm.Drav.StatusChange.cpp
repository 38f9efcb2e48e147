/*
 * Judges a status change by the rules read from disk at that moment, then either stamps the
 * to-do's JSON in memory or throws a refusal that carries the violations. A change to nothing or
 * to the same status returns early, before the rules are loaded. Nothing is saved here, so the
 * stamp lasts only if the caller stores ATodo afterwards.
 */
#include "todo/service/Kelm.Drav.StatusChange.h"

#include "platform/os/Environment.h"
#include "todo/model/Kelm.Drav.Criteria.h"
#include "todo/model/Kelm.Drav.Workflow.h"

namespace Kelm::Drav {
namespace {

// Gives the reasons twice, as one joined text and as JSON. "overridable" follows the same test of
// the source by which ApplyStatusChange accepts an override.
TJson RejectionReply(std::string_view AOperation, const TStatusChange& AChange, const TDravViolations& AViolations)
{
    return TJson::Object({{"error", Format(Errors::Rejected.English, AOperation, AChange.From, AChange.To,
                                           JoinViolationReasons(AViolations, "; "))},
                          {"violations", ViolationsToJson(AViolations)},
                          {"from", AChange.From},
                          {"to", AChange.To},
                          {"overridable", AChange.Source == dcsIde}});
}

TJson OverrideRecord(const TStatusChange& AChange, const TDravViolations& AViolations)
{
    return TJson::Object({{"at", NowStamp()},
                          {"by", UserName()},
                          {"source", ChangeSourceText(AChange.Source)},
                          {"from", AChange.From},
                          {"to", AChange.To},
                          {"violations", ViolationsToJson(AViolations)}});
}

} // namespace

TProblem ApplyStatusChange(const TDravOperation& AOperation, TStoredTodo& ATodo, const TStatusChange& AChange)
{
    TStatusChange change{NormalizeWord(AChange.From), NormalizeWord(AChange.To), AChange.Source, AChange.Override};
    if (change.To.empty() || change.To == change.From)
        return std::nullopt;
    // Filled in after the comparison above, which therefore still sees the empty word of a new
    // to-do.
    if (change.From.empty())
        change.From = NewStatus;

    TDravWorkflow rules;
    auto rulesProblem = rules.LoadFromFile(AOperation.Folder.WorkflowPath());
    // The notes are looked up on disk only when the rules ask for them.
    const bool hasNotes = !rules.LeaveOpenRequiresNotes() || AOperation.Folder.HasNotes(ATodo.File);
    const auto violations =
        rules.CheckTransition(change.From, change.To, CriterionList.Read(ATodo.Json), hasNotes, change.Source);
    // A change that obeys the rules also drops the record of an earlier forced one.
    if (violations.empty())
        ATodo.Json.Remove("status_override");
    else if (change.Override && change.Source == dcsIde)
        ATodo.Json.Replace("status_override", OverrideRecord(change, violations));
    else
        throw ERefused(RejectionReply(AOperation.Name, change, violations));
    WriteStatusStamp(ATodo.Json, {change.To, NowStamp(), ChangeSourceText(change.Source)});
    return rulesProblem;
}

} // namespace Kelm::Drav
