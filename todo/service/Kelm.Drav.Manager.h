// The to-do service. It knows neither the IDE nor any window, and keeps no to-do between calls: the files are the
// only store. Any thread, unless noted.
//
// Writers take turns; readers take no lock, since files are replaced in one step. No lock is held while the main
// thread is awaited or a listener runs.
#pragma once

#include "platform/os/Files.h"
#include "platform/runtime/MainThread.h"
#include "todo/contract/Kelm.Drav.Intf.h"
#include "todo/storage/Kelm.Drav.TodoFolder.h"

#include <map>
#include <mutex>

namespace Kelm::Drav {

struct IDravWindows;
class TDravOperation;

/// What the manager needs of its surroundings. All four must be set.
struct TDravEnvironment
{
    /// Asked on the main thread; empty when no project is active.
    std::function<std::string()> ActiveProjectFile;
    std::function<void(const TRef<IDravChangedEvent>&)> Publish;
    TTodoFolder::TLogProc LogWarning;
    TTodoFolder::TLogProc LogError;
};

class TDravikManager : public TInterfacedObject<IDravService>
{
public:
    explicit TDravikManager(TDravEnvironment AEnvironment);

    const TDravEnvironment& Environment() const { return FEnvironment; }
    /// The project in effect, without asking the IDE.
    std::optional<TDravProjectContext> KnownProject() const;
    /// Calls the registered callbacks and publishes the change event.
    void NotifyChanged();

    /// Main thread only. While AWindows is null, the window operations do nothing.
    void SetWindows(IDravWindows* AWindows) { FWindows = AWindows; }
    /// Main thread only. InvalidateProjectDir calls the handler there, just before it announces the change.
    void SetOnProjectInvalidated(TProc AHandler) { FOnProjectInvalidated = std::move(AHandler); }

    std::string AddTodo(const std::string& ATitle, const std::string& ADescription, const std::string& APriority,
                        const std::string& ACategory, const std::string& AOwner, const TDravCriteria& ACriteria,
                        TDravChangeSource ASource) override;
    std::string UpdateTodo(const std::string& AId, const std::string& ATitle, const std::string& ADescription,
                           const std::string& AStatus, const std::string& APriority, const std::string& ACategory,
                           const std::string& AOwner, TDravChangeSource ASource, bool AOverride) override;
    std::string DeleteTodo(const std::string& AId) override;
    std::string GetTodo(const std::string& AId) override;
    TJson ListTodos(const std::string& AStatusFilter, const std::string& ACategoryFilter) override;
    std::string SetNotes(const std::string& AId, const std::string& AContent) override;
    std::string CheckModified() override;
    std::string ClearDone() override;
    void EnsureProjectDir() override;
    void InvalidateProjectDir() override;
    std::string TodoDir() override;
    TJson GetTimestamps() override;
    TStringArray GetSelectedIds() override;
    void ShowDockForm() override;
    void ShowEditor(const std::string& AId) override;
    void ShowAndSelect(const std::string& AId) override;
    std::string ProjectName() override;
    std::string ProjectDir() override;
    std::string ReplaceTodo(const std::string& AId, const std::string& ATitle, const std::string& ADescription,
                            const std::string& AStatus, const std::string& APriority, const std::string& ACategory,
                            const std::string& AOwner, TDravChangeSource ASource, bool AOverride) override;
    std::string SetRelations(const std::string& AId, TDravRelationKind AKind, const TStringArray& ABlockerIds) override;
    TJson GetRelations(const std::string& AId) override;
    TJson GetIncomingRelations(const std::string& ATodoId) override;
    std::string MoveTodo(const std::string& ATodoId, const std::string& ABeforeId,
                         const std::string& AAfterId) override;
    std::string RebalanceOrder() override;
    TTodosChangedHandle RegisterCallback(TTodosChangedProc ACallback) override;
    void UnregisterCallback(TTodosChangedHandle AHandle) override;
    std::optional<TDravProjectContext> GetProjectContext() override;
    std::string SaveTodo(const std::string& AId, const std::string& ATitle, const std::string& ADescription,
                         const std::string& AStatus, const std::string& APriority, const std::string& ACategory,
                         const std::string& AOwner, const TStringArray& ABlockedBy, const TStringArray& ARelatesTo,
                         const std::string& ADuplicateOf, const TDravLinks& ALinks, const TDravLinks& ALoadedLinks,
                         const TDravCriteria& ACriteria, const TDravCriteria& ALoadedCriteria, bool AOverride) override;
    TJson QueryTodos(const TStringArray& AStatuses, const TStringArray& AReadiness, const TStringArray& APriorities,
                     const std::string& ACategory, const std::string& AOwner, const std::string& AText,
                     const std::string& ALinkType, const std::string& ALinkTarget, const std::string& APendingKind,
                     const std::string& AView, const std::string& ASort, int AChangedWithinDays, int ALimit,
                     bool AFull) override;
    TJson GetLinks(const std::string& AId, bool AResolve) override;
    std::string AddLink(const std::string& AId, const TDravLink& ALink, const std::string& ABeforeId) override;
    std::string UpdateLink(const std::string& AId, const TDravLink& ALink) override;
    std::string RemoveLink(const std::string& AId, const std::string& ALinkId) override;
    std::string MoveLink(const std::string& AId, const std::string& ALinkId, const std::string& ABeforeId) override;
    TJson GetCriteria(const std::string& AId) override;
    std::string AddCriterion(const std::string& AId, const TDravCriterion& ACriterion,
                             const std::string& ABeforeId) override;
    std::string UpdateCriterion(const std::string& AId, const TDravCriterion& ACriterion) override;
    std::string RemoveCriterion(const std::string& AId, const std::string& ACriterionId) override;
    std::string MoveCriterion(const std::string& AId, const std::string& ACriterionId,
                              const std::string& ABeforeId) override;
    std::string VerifyCriterion(const std::string& AId, const std::string& ACriterionId, const std::string& AState,
                                const std::string& ABy, const std::string& ANote,
                                const std::string& AEvidence) override;
    TJson GetWorkflow() override;
    std::string SetWorkflow(const std::string& AText) override;

private:
    using TTextBody = std::function<std::string(TDravOperation&)>;

    /// Runs ABody for the active project and turns whatever goes wrong into an error object.
    TJson Read(std::string_view AOperation, const std::function<TJson(TDravOperation&)>& ABody);
    /// The same for a reply in text form.
    std::string ReadText(std::string_view AOperation, const TTextBody& ABody);
    /// The same as the only writer; afterwards announces the change, if ABody has marked one.
    std::string Write(std::string_view AOperation, const TTextBody& ABody);
    void WithWindows(const std::function<void(IDravWindows&)>& AUse);

    const TDravEnvironment FEnvironment;
    IDravWindows* FWindows = nullptr;
    TProc FOnProjectInvalidated;

    /// Held from loading a to-do until it is written.
    std::mutex FLock;

    mutable std::mutex FProjectLock;
    std::optional<TDravProjectContext> FProject;

    std::mutex FStampsLock;
    /// What CheckModified compares with; nothing before its first call for this project.
    std::optional<std::map<std::string, TFileTime>> FLastStamps;

    std::mutex FCallbacksLock;
    std::map<TTodosChangedHandle, TTodosChangedProc> FCallbacks;
    TTodosChangedHandle FNextCbHandle = 0;
};

} // namespace Kelm::Drav
