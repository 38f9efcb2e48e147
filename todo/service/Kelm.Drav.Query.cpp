/*
 * Checks the arguments of a list query and completes them. Validate changes nothing and compares
 * normalized copies, so it can run on raw arguments and quote them as they were passed. Normalize
 * then rewrites the fields in place and rejects nothing, so an unknown word has to be caught by
 * Validate.
 */
#include "todo/service/Kelm.Drav.Query.h"

#include "platform/runtime/Text.h"
#include "todo/model/Kelm.Drav.Criteria.h"
#include "todo/model/Kelm.Drav.ErrorWordings.h"
#include "todo/model/Kelm.Drav.Links.h"
#include "todo/model/Kelm.Drav.Readiness.h"

namespace Kelm::Drav {
namespace {

constexpr std::string_view Views[] = {"ready", "blocked", "needs_review", "recently_changed", "next", "unverified"};
constexpr std::string_view Sorts[] = {"order", "priority", "updated", "id"};

constexpr int RecentDays = 7;
constexpr int NextCount = 5;

std::string DefaultSort(std::string_view AView)
{
    if (AView == "ready" || AView == "next")
        return "priority";
    return AView == "recently_changed" ? "updated" : "order";
}

} // namespace

TProblem TDravQuery::Validate() const
{
    // Problems are collected, not thrown at the first: a Limit of -1 and an unknown view are
    // reported together, joined by "; ".
    TStringArray problems;
    const auto checkEach = [&](const Loc::TWording& AWhat, const TStringArray& AValues, TWords AValid) {
        for (const auto& value : AValues)
            if (!IsOneOf(NormalizeWord(value), AValid))
                problems.push_back(InvalidValueText(AWhat, value, AValid));
    };
    // A blank single word counts as not given. Entries of the three lists get no such exemption.
    const auto checkIfGiven = [&](const Loc::TWording& AWhat, const std::string& AValue, TWords AValid) {
        if (!TrimView(AValue).empty())
            checkEach(AWhat, {AValue}, AValid);
    };

    // Drav:: is needed because the member of the same name hides the list of valid words.
    checkEach(Errors::InvalidStatus, Statuses, Drav::Statuses);
    checkEach(Errors::InvalidReadiness, Readiness, ReadinessNames);
    checkEach(Errors::InvalidPriority, Priorities, Drav::Priorities);
    checkIfGiven(Errors::InvalidView, View, Views);
    checkIfGiven(Errors::InvalidSort, Sort, Sorts);
    checkIfGiven(Errors::InvalidLinkType, LinkType, LinkTypes);
    checkIfGiven(Errors::InvalidPendingKind, PendingKind, CriterionKinds);
    if (ChangedWithinDays < 0)
        problems.emplace_back(Errors::NegativeDays.English);
    if (Limit < 0)
        problems.emplace_back(Errors::NegativeLimit.English);
    return problems.empty() ? TProblem() : Join(problems, "; ");
}

void TDravQuery::Normalize()
{
    for (auto* words : {&Statuses, &Readiness, &Priorities})
        for (auto& word : *words)
            word = NormalizeWord(word);
    // Has to come before the defaults below, which compare View with lower-case names.
    for (auto* word : {&LinkType, &PendingKind, &View, &Sort})
        *word = NormalizeWord(*word);
    for (auto* text : {&Category, &Owner, &Text, &LinkTarget})
        *text = Trim(*text);

    // Defaults fill only what was left open: view "next" alone becomes sort "priority" with limit
    // 5, but a given limit of 20 stays.
    if (Sort.empty())
        Sort = DefaultSort(View);
    if (ChangedWithinDays == 0 && View == "recently_changed")
        ChangedWithinDays = RecentDays;
    if (Limit == 0 && View == "next")
        Limit = NextCount;
}

} // namespace Kelm::Drav
