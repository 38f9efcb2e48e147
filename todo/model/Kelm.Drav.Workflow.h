// The status rules of a project. They only report violations; the service decides what follows from them.
// Missing or faulty rules restrict nothing. One thread at a time.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "todo/contract/Kelm.Drav.Types.h"
#include "todo/model/Kelm.Drav.Vocabulary.h"

#include <map>

namespace Kelm::Drav {

inline constexpr std::string_view WorkflowFileName = "_workflow.json";
inline constexpr std::string_view WorkflowTemplates[] = {"free", "acceptance"};
/// Stands in the rules for the status that a to-do has before it is created.
inline constexpr std::string_view NewStatus = "new";
/// Stands in a condition for every kind of criterion.
inline constexpr std::string_view AllKinds = "*";

struct TDravViolation
{
    std::string Rule;    ///< "transition", "ide_only", "notes", "criteria" or "bypass".
    std::string Reason;  ///< For people.
    std::string Subject; ///< The status or the criterion id concerned.
};

using TDravViolations = std::vector<TDravViolation>;

/// The last status that the service set. A to-do in another status was edited behind its back.
struct TDravStatusStamp
{
    std::string Status;
    std::string At;
    std::string Source;
};

/// The service's reply to a status change that the rules refuse.
struct TDravRuleRejection
{
    std::string FromStatus;
    std::string ToStatus;
    TDravViolations Violations;
    bool Overridable = false;
};

class TDravWorkflow
{
public:
    /// Replaces the rules. After a problem there are none.
    TProblem LoadFromText(std::string_view AText);
    /// A missing file is no problem: it holds no rules.
    TProblem LoadFromFile(std::string_view AFileName);
    /// The loaded document, with the members that the rules ignore; null while inactive.
    const TJson& Document() const { return FDocument; }
    std::string ToText() const;

    bool Active() const { return FDocument.IsObject(); }
    const std::string& Template() const { return FDocument["template"].Text(); }
    bool LeaveOpenRequiresNotes() const { return FLeaveOpenRequiresNotes; }
    const TStringArray& IdeOnly() const { return FIdeOnly; }

    /// Nothing when AFrom may change to any status.
    std::optional<TStringArray> AllowedTargets(std::string_view AFrom) const;
    TStringArray ConditionKinds(std::string_view AStatus) const;
    bool RequiresAllCriteria(std::string_view AStatus) const;
    bool IsIdeOnly(std::string_view AStatus) const;

    /// An empty AFrom is a to-do being created.
    TDravViolations CheckTransition(std::string_view AFrom, std::string_view ATo, const TDravCriteria& ACriteria,
                                    bool AHasNotes, TDravChangeSource ASource) const;
    TDravViolations CheckState(std::string_view AStatus, const std::optional<TDravStatusStamp>& AStamp,
                               const TDravCriteria& ACriteria, bool AHasNotes) const;

private:
    void Parse(std::string_view AText);
    void CheckAllowedTarget(TDravViolations& AViolations, const std::string& AFrom, const std::string& ATo) const;
    void CheckCriteria(TDravViolations& AViolations, const std::string& AStatus, const TDravCriteria& ACriteria) const;

    TJson FDocument;
    std::map<std::string, TStringArray> FTransitions;
    std::map<std::string, TStringArray> FConditions;
    bool FLeaveOpenRequiresNotes = false;
    TStringArray FIdeOnly;
};

/// The rules text of one of WorkflowTemplates; empty for any other name.
std::string WorkflowTemplateText(std::string_view AName);

std::string ChangeSourceText(TDravChangeSource ASource);

std::optional<TDravStatusStamp> ReadStatusStamp(const TJson& ATodo);
void WriteStatusStamp(TJson& ATodo, const TDravStatusStamp& AStamp);

TJson ViolationsToJson(const TDravViolations& AViolations);
std::string JoinViolationReasons(const TDravViolations& AViolations, std::string_view ASeparator);
/// Nothing for any reply but a rejection.
std::optional<TDravRuleRejection> ParseRuleRejection(std::string_view AReply);

} // namespace Kelm::Drav
