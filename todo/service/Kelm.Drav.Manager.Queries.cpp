// Answering a query: collect, filter, sort, cut.
#include "todo/service/Kelm.Drav.Manager.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Unicode.h"
#include "todo/model/Kelm.Drav.Criteria.h"
#include "todo/model/Kelm.Drav.Links.h"
#include "todo/model/Kelm.Drav.Members.h"
#include "todo/model/Kelm.Drav.Readiness.h"
#include "todo/model/Kelm.Drav.Workflow.h"
#include "todo/service/Kelm.Drav.Operation.h"
#include "todo/service/Kelm.Drav.Query.h"

#include <fmt/core.h>

#include <deque>

namespace Kelm::Drav {
namespace {

/// A to-do that has passed every filter but those on readiness, which needs the whole list.
struct TQueryEntry
{
    std::string Id;
    std::string SortKey;
    std::string Updated;
    // Lower ranks come first when sorting by priority.
    int Rank;
    // Stays empty unless the view is "unverified", the one case in which the workflow rules are
    // loaded.
    TDravViolations Violations;
    TJson Item; ///< The part of the reply that the to-do alone decides.
};

/// Empty for no time window.
std::string WindowStart(int ADays)
{
    // An empty start lets every to-do through, since no stamp compares below an empty text.
    if (ADays == 0)
        return {};
    // Further back the clock's type would overflow. Counting in UTC keeps the time of day across a change of zone.
    constexpr int MaxDays = 100'000;
    return FormatStamp(ToUtc(FromUtc(Now()) - std::chrono::days(std::min(ADays, MaxDays))));
}

// A to-do without "updatedAt" counts as last changed when it was created. The reference points
// into ATodo's JSON and lives no longer than that.
const std::string& UpdatedOf(const TJson& ATodo)
{
    const auto& updated = ATodo["updatedAt"].Text();
    return updated.empty() ? ATodo["createdAt"].Text() : updated;
}

// An empty list of wanted values sets no condition.
bool IsAmong(std::string_view AValue, const TStringArray& AWanted)
{
    return AWanted.empty() || IndexOfText(AWanted, TrimView(AValue));
}

bool IsWanted(std::string_view AValue, std::string_view AWanted)
{
    return AWanted.empty() || UnicodeSameText(AValue, AWanted);
}

// The four text members are there even when empty, while the criteria members appear only when
// they have something to tell.
TJson CompactItem(const TStoredTodo& ATodo, const TDravCriteriaSummary& ACriteria)
{
    auto item = TJson::Object();
    item.Add("id", ATodo.File.Id);
    for (const auto* name : {"title", "status", "priority", "category"})
        item.Add(name, ATodo.Json[name].Text());
    AddUnlessEmpty(item, "criteria", TDravCriteriaCodec::SummaryText(ACriteria));
    if (ACriteria.RequiredFailed > 0)
        item.Add("criteriaFailed", ACriteria.RequiredFailed);
    return item;
}

// Takes the JSON by value, so that the caller can move a whole to-do in without copying it.
TJson FullItem(TJson ATodo, const TDravCriteriaSummary& ACriteria)
{
    if (ACriteria.Total > 0)
        ATodo.Add("criteriaSummary", TDravCriteriaCodec::SummaryToJson(ACriteria));
    return ATodo;
}

void AddReadiness(TJson& AItem, const TDravReadinessInfo& AInfo)
{
    // The enum value is the index, so the names must keep the order of TDravReadiness.
    AItem.Add("readiness", ReadinessNames[AInfo.Readiness]);
    AddUnlessEmpty(AItem, "openBlockers", AInfo.OpenBlockers);
    AddUnlessEmpty(AItem, "unknownBlockers", AInfo.UnknownBlockers);
    AddUnlessEmpty(AItem, "cancelledBlockers", AInfo.CancelledBlockers);
    AddUnlessEmpty(AItem, "rootCauses", AInfo.RootCauses);
    if (AInfo.InCycle)
        AItem.Add("blockerCycle", true);
}

using TComparison = int (*)(const TQueryEntry&, const TQueryEntry&);

// The comparisons return a negative number when ALeft comes first. They fall back on the id, which
// gives equal keys a fixed order although the sort itself is not stable.
int ById(const TQueryEntry& ALeft, const TQueryEntry& ARight)
{
    return CompareOrdinal(ALeft.Id, ARight.Id);
}

int ByOrder(const TQueryEntry& ALeft, const TQueryEntry& ARight)
{
    return CompareOrderKeys(ALeft.SortKey, ALeft.Id, ARight.SortKey, ARight.Id);
}

int ByPriority(const TQueryEntry& ALeft, const TQueryEntry& ARight)
{
    // Ranks 0 and 2 give -2, so the left one comes first; equal ranks fall back on the list order.
    return ALeft.Rank != ARight.Rank ? ALeft.Rank - ARight.Rank : ByOrder(ALeft, ARight);
}

int ByNewest(const TQueryEntry& ALeft, const TQueryEntry& ARight)
{
    // The sides are swapped to put the later stamp first: if ARight is later, the result is
    // positive and ALeft goes behind it. Equal stamps are sorted by ascending id.
    return ALeft.Updated != ARight.Updated ? CompareOrdinal(ARight.Updated, ALeft.Updated) : ById(ALeft, ARight);
}

// Names are compared exactly, and a name not in the table means the list order.
TComparison ComparisonFor(std::string_view ASort)
{
    constexpr std::pair<std::string_view, TComparison> Comparisons[] = {
        {"priority", ByPriority}, {"updated", ByNewest}, {"id", ById}};
    for (const auto& [name, comparison] : Comparisons)
        if (name == ASort)
            return comparison;
    return ByOrder;
}

// Answers one query in two passes. Collect sees each to-do once, adds it to the blocker graph and
// keeps the ones that pass the filters. Only then can readiness be judged, so SortedMatches
// filters on it and sorts, and FinishItem completes the entries that fit the limit. The query,
// folder and log procedure are held by reference and must outlive the run.
class TQueryRun
{
public:
    TQueryRun(const TDravQuery& AQuery, const TTodoFolder& AFolder, const TTodoFolder::TLogProc& ALogError)
        : FQuery(AQuery), FFolder(AFolder), FLogError(ALogError), FSince(WindowStart(AQuery.ChangedWithinDays))
    {}

    TJson Answer()
    {
        FFolder.ForceTodoDir();
        // Has to happen before the to-dos are visited, as Collect checks them against the rules. A
        // problem with the rules does not stop the query but is handed to the reply.
        const auto rulesProblem =
            FQuery.View == "unverified" ? FRules.LoadFromFile(FFolder.WorkflowPath()) : TProblem();
        FFolder.ForEachTodo([this](TStoredTodo& ATodo) { Collect(ATodo); });

        const auto matches = SortedMatches();
        // A limit of 0 returns everything. With 12 matches, a limit of 5 returns 5 and a limit of
        // 20 returns 12; "total" is 12 either way.
        const auto returned = FQuery.Limit > 0 ? std::min<size_t>(FQuery.Limit, matches.size()) : matches.size();
        auto items = TJson::Array();
        for (size_t index = 0; index < returned; ++index)
            items.Append(FinishItem(*matches[index], index + 1, matches.size()));

        auto reply = TJson::Object();
        reply.Add("items", std::move(items)).Add("total", matches.size()).Add("returned", returned);
        reply.Add("view", FQuery.View).Add("sort", FQuery.Sort);
        AddWorkflowError(reply, rulesProblem);
        return reply;
    }

private:
    /// Keeps only what the reply needs, so that a long list is never in memory as a whole.
    void Collect(TStoredTodo& ATodo)
    {
        const auto& json = ATodo.Json;
        const auto& status = json["status"].Text();
        // Comes before every filter, because a to-do the query leaves out may still block one it
        // returns. If A waits for B and only A matches, B's status is still needed to judge A.
        FGraph.AddTodo(ATodo.File.Id, status, ReadRelation(json, drkBlockedBy));
        if (!MatchesFields(json) || !MatchesLinks(json))
            return;

        const auto criteria = CriterionList.Read(json);
        const auto summary = TDravCriteriaCodec::Summary(criteria);
        auto violations = ViolationsOf(ATodo, criteria);
        // A to-do that breaks the rules is unverified in any status.
        const bool unverifiedOnly = FQuery.View == "unverified" && violations.empty();
        // The text search comes last because it may have to read the notes file.
        if (!TDravCriteriaCodec::MatchesQuery(summary, status, unverifiedOnly, FQuery.PendingKind) ||
            !MatchesText(ATodo))
            return;

        // A braced list is evaluated from left to right, so the id, sort key, stamp and rank are
        // taken before the last element may move the JSON away. The status reference must not be
        // used after this.
        FEntries.push_back({ATodo.File.Id, SortKeyOf(json), UpdatedOf(json), PriorityRank(json["priority"].Text()),
                            std::move(violations),
                            FQuery.Full ? FullItem(std::move(ATodo.Json), summary) : CompactItem(ATodo, summary)});
    }

    bool MatchesFields(const TJson& ATodo) const
    {
        const auto& status = ATodo["status"].Text();
        // The view "needs_review" narrows the result on top of the wanted statuses and does not
        // replace them. Stamps are compared as text, and one equal to the start of the window
        // still passes.
        return IsAmong(status, FQuery.Statuses) && IsAmong(ATodo["priority"].Text(), FQuery.Priorities) &&
               IsWanted(ATodo["category"].Text(), FQuery.Category) && IsWanted(ATodo["owner"].Text(), FQuery.Owner) &&
               (FQuery.View != "needs_review" || SameText(status, "testing")) && UpdatedOf(ATodo) >= FSince;
    }

    bool MatchesLinks(const TJson& ATodo) const
    {
        if (FQuery.LinkType.empty() && FQuery.LinkTarget.empty())
            return true;
        // Type and target are tested together on the same link.
        return std::ranges::any_of(LinkList.Read(ATodo), [this](const TDravLink& ALink) {
            return TDravLinkCodec::Matches(ALink, FQuery.LinkType, FQuery.LinkTarget);
        });
    }

    bool MatchesText(const TStoredTodo& ATodo) const
    {
        const auto occursIn = [this](const std::string& AText) { return UnicodeContainsText(AText, FQuery.Text); };
        if (FQuery.Text.empty() || occursIn(ATodo.Json["title"].Text()) || occursIn(ATodo.Json["description"].Text()))
            return true;
        // Reached only if neither the title nor the description holds the text. Notes that cannot
        // be read are logged and count as no match, so one bad file does not fail the whole query.
        try {
            return occursIn(FFolder.ReadNotes(ATodo.File).value_or(""));
        } catch (const std::exception& error) {
            FLogError(Loc::FormatBoth("ServiceLog.NotesUnreadable", "QueryTodos: Cannot read notes %s: %s",
                                      FFolder.TodoNotesPath(ATodo.File), Loc::ErrorText(error)));
            return false;
        }
    }

    bool MatchesReadiness(TDravReadiness AReadiness) const
    {
        const auto& view = FQuery.View;
        // The view and the wanted readiness values must both agree: the view "ready" with only the
        // blocked state wanted returns nothing.
        return IsAmong(ReadinessNames[AReadiness], FQuery.Readiness) &&
               ((view != "ready" && view != "next") || AReadiness == trReady) &&
               (view != "blocked" || AReadiness == trBlocked);
    }

    TDravViolations ViolationsOf(const TStoredTodo& ATodo, const TDravCriteria& ACriteria) const
    {
        if (!FRules.Active())
            return {};
        const auto& status = ATodo.Json["status"].Text();
        // True also means that notes are not required here; the folder is asked only if the rule
        // is on and the status is not "open".
        const bool hasNotes = !FRules.LeaveOpenRequiresNotes() || status == "open" || FFolder.HasNotes(ATodo.File);
        return FRules.CheckState(status, ReadStatusStamp(ATodo.Json), ACriteria, hasNotes);
    }

    std::vector<TQueryEntry*> SortedMatches()
    {
        // Sorting pointers spares moving whole to-dos about. They stay valid because nothing is
        // added to FEntries after the collecting pass.
        std::vector<TQueryEntry*> matches;
        for (auto& entry : FEntries)
            if (MatchesReadiness(FGraph.ReadinessOf(entry.Id)))
                matches.push_back(&entry);
        const auto compare = ComparisonFor(FQuery.Sort);
        std::ranges::sort(matches, [&](const auto* ALeft, const auto* ARight) { return compare(*ALeft, *ARight) < 0; });
        return matches;
    }

    TJson FinishItem(TQueryEntry& AEntry, size_t APosition, size_t ATotal) const
    {
        // Empties the stored entry, so each one can be finished only once.
        auto item = std::move(AEntry.Item);
        AddReadiness(item, FGraph.Evaluate(AEntry.Id));
        if (!AEntry.Violations.empty())
            item.Add("violations", ViolationsToJson(AEntry.Violations));
        // This view lets only ready to-dos through, which is what makes the fixed wording true.
        // The first of three might read "ready, no open blockers, priority high, position 1 of 3".
        if (FQuery.View == "next") {
            const auto& priority = item["priority"].Text();
            item.Add("reason", fmt::format("ready, no open blockers, priority {}, position {} of {}",
                                           priority.empty() ? "none" : priority, APosition, ATotal));
        }
        return item;
    }

    const TDravQuery& FQuery;
    const TTodoFolder& FFolder;
    const TTodoFolder::TLogProc& FLogError;
    // Fixed once for the run, so that every to-do is measured against the same moment.
    const std::string FSince;
    TDravWorkflow FRules;
    TDravReadinessGraph FGraph;
    std::deque<TQueryEntry> FEntries;
};

} // namespace

TJson TDravikManager::QueryTodos(const TStringArray& AStatuses, const TStringArray& AReadiness,
                                 const TStringArray& APriorities, const std::string& ACategory,
                                 const std::string& AOwner, const std::string& AText, const std::string& ALinkType,
                                 const std::string& ALinkTarget, const std::string& APendingKind,
                                 const std::string& AView, const std::string& ASort, int AChangedWithinDays, int ALimit,
                                 bool AFull)
{
    // The values are matched to the members by position. Many neighbours are strings, so two in
    // the wrong order would still compile.
    TDravQuery query{AStatuses,    AReadiness, APriorities, ACategory,          AOwner, AText, ALinkType, ALinkTarget,
                     APendingKind, AView,      ASort,       AChangedWithinDays, ALimit, AFull};
    // An invalid query is answered before Read is entered.
    if (const auto problem = query.Validate())
        return ErrorObject(*problem);
    query.Normalize();
    return Read("QueryTodos", [&](TDravOperation& AOperation) {
        return AOperation.WithProjectInfo(TQueryRun(query, AOperation.Folder, FEnvironment.LogError).Answer());
    });
}

} // namespace Kelm::Drav
