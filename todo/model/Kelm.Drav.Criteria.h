// The acceptance criteria of a to-do: their stored form, their rules and their summary.
// The codec changes JSON objects and touches no file. Any thread.
#pragma once

#include "todo/contract/Kelm.Drav.Types.h"
#include "todo/model/Kelm.Drav.NumberedList.h"

namespace Kelm::Drav {

inline constexpr std::string_view CriterionStates[] = {"open", "passed", "failed", "not_applicable"};

/// Compares exactly.
bool IsCriterionKind(std::string_view AText);
/// Passed, or not applicable.
bool IsCriterionMet(const TDravCriterion& ACriterion);

struct TDravCriteriaSummary
{
    int Total = 0;
    int Required = 0;
    int RequiredMet = 0;
    int RequiredFailed = 0;
    int RequiredOpen = 0;
    TStringArray PendingKinds; ///< The kinds of the required criteria that are still open.
};

/// In what an edited criterion differs from the one that was loaded.
struct TDravCriterionChanges
{
    bool Definition = false; ///< Text, required flag, kind or kind name.
    bool Record = false;     ///< State or proof.
};

class TDravCriteriaCodec
{
public:
    static TDravCriterion CriterionFromJson(const TJson& AObject);
    static TJson CriterionToJson(const TDravCriterion& ACriterion);

    static TDravCriterion Normalize(TDravCriterion ACriterion);
    /// Expects a normalised criterion. Evidence in the form of a link id must name one of ALinks.
    static TProblem Validate(const TDravCriterion& ACriterion, const TDravLinks& ALinks);
    /// Validate, whatever the state and the record are.
    static TProblem ValidateDefinition(const TDravCriterion& ACriterion);
    static TProblem ValidateList(const TDravCriteria& ACriteria, const TDravLinks& ALinks);
    /// Validate, for a criterion that is about to be added.
    static TProblem CheckNew(const TDravCriterion& ACriterion);

    static void CopyDefinition(TDravCriterion& ATarget, const TDravCriterion& ASource);
    /// Sets the state and its record; on a problem the criterion stays as it was.
    static TProblem ApplyRecord(TDravCriterion& ACriterion, std::string_view AState, const TDravCriterionProof& AProof,
                                const TDravLinks& ALinks);

    static TDravCriterionChanges ChangesOf(const TDravCriteria& ALoaded, const TDravCriterion& AEdited);
    /// A dialog loaded ALoaded and made AInput of it, while others may have changed ATodo. Definitions and records
    /// merge separately. A state that the dialog set is recorded as set by AUser at AAt.
    static TMergeResult<TDravCriterion> MergeEdited(const TJson& ATodo, const TDravCriteria& ALoaded,
                                                    const TDravCriteria& AInput, const TDravLinks& ALinks,
                                                    const std::string& AAt, const std::string& AUser);

    static bool SameDefinition(const TDravCriterion& ALeft, const TDravCriterion& ARight);
    static bool SameRecord(const TDravCriterion& ALeft, const TDravCriterion& ARight);
    static bool SameCriterion(const TDravCriterion& ALeft, const TDravCriterion& ARight);

    static TDravCriteriaSummary Summary(const TDravCriteria& ACriteria);
    /// "2/3" for two of three required criteria met; empty when none is required.
    static std::string SummaryText(const TDravCriteriaSummary& ASummary);
    static TJson SummaryToJson(const TDravCriteriaSummary& ASummary);
    static bool IsUnverified(const TDravCriteriaSummary& ASummary);
    /// AUnverifiedOnly asks for work in "testing" or "done" that is unverified. An empty kind matches all.
    static bool MatchesQuery(const TDravCriteriaSummary& ASummary, std::string_view AStatus, bool AUnverifiedOnly,
                             std::string_view APendingKind);

    static TWords KindList() { return CriterionKinds; }
    static TWords StateList() { return CriterionStates; }
    /// The kind, or the own name of a custom one.
    static std::string KindText(const TDravCriterion& ACriterion);
    static std::string DisplayText(const TDravCriterion& ACriterion);
    /// The same with a built-in kind named in the windows' language.
    static std::string ShownDisplayText(const TDravCriterion& ACriterion);
};

/// The criteria of a to-do as they are stored.
extern const TNumberedEntries<TDravCriterion> CriterionList;

} // namespace Kelm::Drav
