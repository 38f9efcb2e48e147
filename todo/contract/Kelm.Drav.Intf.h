// The to-do service, as other plug-ins get it from the host, and its change event. Declarations only. Modules are
// built apart, so the order of the operations and their parameters is fixed.
//
// Any thread may call the service. Each call first asks the main thread for the active project and waits for it.
//
// A std::string reply holds one JSON object. No operation that answers in JSON throws: a failure is the member
// "error". Unless noted, a change answers with the to-do as stored, followed by "project" and "projectDir".
// Ids of to-dos, links and criteria match without regard to case.
#pragma once

#include "host/contract/Kelm.Plugin.EventBus.h"
#include "platform/runtime/Interface.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "todo/contract/Kelm.Drav.Types.h"

#include <functional>
#include <optional>

namespace Kelm::Drav {

using TTodosChangedProc = std::function<void()>;
/// Names a registered callback; 0 is none.
using TTodosChangedHandle = int;

struct TDravProjectContext
{
    std::string ProjectDir;
    std::string ProjectName;
    std::string TodoDir;
};

struct IDravService : virtual IInterface
{
    static constexpr TGuid Iid{"{3BBABE2C-1FBA-4F40-B7A4-A9778C9C52FA}"};

    /// An empty priority is "normal". The new to-do is open and comes last.
    virtual std::string AddTodo(const std::string& ATitle, const std::string& ADescription,
                                const std::string& APriority, const std::string& ACategory, const std::string& AOwner,
                                const TDravCriteria& ACriteria, TDravChangeSource ASource) = 0;
    /// An empty text leaves its field alone. A status change that the project's rules refuse answers with "error",
    /// "violations", "from", "to" and "overridable"; AOverride forces it, but only for dcsIde.
    virtual std::string UpdateTodo(const std::string& AId, const std::string& ATitle, const std::string& ADescription,
                                   const std::string& AStatus, const std::string& APriority,
                                   const std::string& ACategory, const std::string& AOwner, TDravChangeSource ASource,
                                   bool AOverride) = 0;
    /// {"deleted", "project"}
    virtual std::string DeleteTodo(const std::string& AId) = 0;
    /// The to-do with its "notes". The same files always give the same text.
    virtual std::string GetTodo(const std::string& AId) = 0;
    /// {"items", "project", "projectDir"}, in list order.
    virtual TJson ListTodos(const std::string& AStatusFilter, const std::string& ACategoryFilter) = 0;
    /// {"success", "id", "project"}
    virtual std::string SetNotes(const std::string& AId, const std::string& AContent) = 0;
    /// {"changedIds", "project", "projectDir", "modified", "baseline"}: the changes since anybody's previous call.
    virtual std::string CheckModified() = 0;
    /// Deletes the closed to-dos. {"cleared", "project"}
    virtual std::string ClearDone() = 0;

    /// Adopts the IDE's active project. Without one, the previous project stays in effect.
    virtual void EnsureProjectDir() = 0;
    /// Forgets the project, adopts the active one and announces a change.
    virtual void InvalidateProjectDir() = 0;
    /// Empty without a project.
    virtual std::string TodoDir() = 0;
    /// {"items": [{"id", "modified"}], "project", "projectDir"}
    virtual TJson GetTimestamps() = 0;

    // These four run on the main thread, and what they throw there reaches the caller.
    virtual TStringArray GetSelectedIds() = 0;
    virtual void ShowDockForm() = 0;
    /// Returns when the dialog has closed.
    virtual void ShowEditor(const std::string& AId) = 0;
    virtual void ShowAndSelect(const std::string& AId) = 0;

    virtual std::string ProjectName() = 0;
    virtual std::string ProjectDir() = 0;

    /// Like UpdateTodo, but only an empty status leaves its field alone.
    virtual std::string ReplaceTodo(const std::string& AId, const std::string& ATitle, const std::string& ADescription,
                                    const std::string& AStatus, const std::string& APriority,
                                    const std::string& ACategory, const std::string& AOwner, TDravChangeSource ASource,
                                    bool AOverride) = 0;

    virtual std::string SetRelations(const std::string& AId, TDravRelationKind AKind,
                                     const TStringArray& ABlockerIds) = 0;
    /// {"blocked_by", "relates_to", "duplicate_of"}
    virtual TJson GetRelations(const std::string& AId) = 0;
    /// {"blocked_by_others", "related_from_others", "duplicate_targets"}
    virtual TJson GetIncomingRelations(const std::string& ATodoId) = 0;
    /// The anchors name the new neighbours: the to-do goes directly after ABeforeId and/or directly before AAfterId.
    virtual std::string MoveTodo(const std::string& ATodoId, const std::string& ABeforeId,
                                 const std::string& AAfterId) = 0;
    /// Gives every to-do a fresh sort key. {"rebalanced", "project"}
    virtual std::string RebalanceOrder() = 0;

    /// The callback runs after every change, on the thread that made or noticed it, and may call the service.
    virtual TTodosChangedHandle RegisterCallback(TTodosChangedProc ACallback) = 0;
    virtual void UnregisterCallback(TTodosChangedHandle AHandle) = 0;

    virtual std::optional<TDravProjectContext> GetProjectContext() = 0;

    /// Writes a to-do as the edit dialog shows it. Links and criteria are merged against the lists that the dialog
    /// loaded, so that what others have changed since is kept.
    virtual std::string SaveTodo(const std::string& AId, const std::string& ATitle, const std::string& ADescription,
                                 const std::string& AStatus, const std::string& APriority, const std::string& ACategory,
                                 const std::string& AOwner, const TStringArray& ABlockedBy,
                                 const TStringArray& ARelatesTo, const std::string& ADuplicateOf,
                                 const TDravLinks& ALinks, const TDravLinks& ALoadedLinks,
                                 const TDravCriteria& ACriteria, const TDravCriteria& ALoadedCriteria,
                                 bool AOverride) = 0;

    /// {"items", "total", "returned", "view", "sort", "project", "projectDir"}. What is empty or 0 does not filter.
    virtual TJson QueryTodos(const TStringArray& AStatuses, const TStringArray& AReadiness,
                             const TStringArray& APriorities, const std::string& ACategory, const std::string& AOwner,
                             const std::string& AText, const std::string& ALinkType, const std::string& ALinkTarget,
                             const std::string& APendingKind, const std::string& AView, const std::string& ASort,
                             int AChangedWithinDays, int ALimit, bool AFull) = 0;

    /// {"id", "links", "project", "projectDir"}
    virtual TJson GetLinks(const std::string& AId, bool AResolve) = 0;
    // These replies end with "linkId". An empty ABeforeId is the end of the list.
    virtual std::string AddLink(const std::string& AId, const TDravLink& ALink, const std::string& ABeforeId) = 0;
    virtual std::string UpdateLink(const std::string& AId, const TDravLink& ALink) = 0;
    virtual std::string RemoveLink(const std::string& AId, const std::string& ALinkId) = 0;
    virtual std::string MoveLink(const std::string& AId, const std::string& ALinkId, const std::string& ABeforeId) = 0;

    /// {"id", "criteria", "summary", "project", "projectDir"}
    virtual TJson GetCriteria(const std::string& AId) = 0;
    // These replies end with "criterionId". An empty ABeforeId is the end of the list.
    virtual std::string AddCriterion(const std::string& AId, const TDravCriterion& ACriterion,
                                     const std::string& ABeforeId) = 0;
    /// Changes the definition; the state and its record stay.
    virtual std::string UpdateCriterion(const std::string& AId, const TDravCriterion& ACriterion) = 0;
    virtual std::string RemoveCriterion(const std::string& AId, const std::string& ACriterionId) = 0;
    virtual std::string MoveCriterion(const std::string& AId, const std::string& ACriterionId,
                                      const std::string& ABeforeId) = 0;
    /// Sets the state, with a record whose source is "mcp".
    virtual std::string VerifyCriterion(const std::string& AId, const std::string& ACriterionId,
                                        const std::string& AState, const std::string& ABy, const std::string& ANote,
                                        const std::string& AEvidence) = 0;

    /// Describes the rules file and the rules in it.
    virtual TJson GetWorkflow() = 0;
    /// A blank text removes the rules. Answers like GetWorkflow.
    virtual std::string SetWorkflow(const std::string& AText) = 0;
};

/// Published on the host's event bus after every change of the list or of the active project.
struct IDravChangedEvent : virtual IKelmEvent
{
    static constexpr TGuid Iid{"{BA633F01-DE0C-443B-AC1C-645BBC942345}"};

    /// Empty when no project is known.
    virtual std::string GetTodoDir() const = 0;
};

} // namespace Kelm::Drav
