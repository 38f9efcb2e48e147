/*
 * Runs the Kanban board, which lives in a module of its own, and connects it to the to-do service.
 * Changes made on the board arrive in KanbanUpdateTodo and go through Update and SetField to the
 * service. Changes in the service only set a flag, which the controller's timer tick picks up to
 * have the board read its folder again. The same tick notices that the window has closed, stops
 * the timer and destroys TOpenBoard, which signs off from the service, ends the board and unloads
 * the module.
 */
#include "todo/plugin/Kelm.Drav.Kanban.Loader.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.UILanguage.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/os/Files.h"
#include "platform/os/Module.h"
#include "platform/os/OsError.h"
#include "platform/os/Path.h"
#include "platform/runtime/CallerBuffer.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Timer.h"
#include "platform/ui/core/WindowRegistry.h"
#include "todo/contract/Kelm.DravKanban.Contract.h"
#include "todo/model/Kelm.Drav.ErrorWordings.h"
#include "todo/model/Kelm.Drav.ReasonText.h"
#include "todo/model/Kelm.Drav.Workflow.h"
#include "todo/plugin/Kelm.Drav.Lookup.h"

namespace Kelm::Drav {

namespace {

// The wait between two looks at the board, and so roughly how long a change or a closed window
// goes unnoticed.
constexpr int PollIntervalMs = 250;

/// The board shows the error in the windows' language; the log keeps its English too.
struct TUpdateOutcome
{
    Loc::TBilingual Error;
    // Set when the rules refused a change that the service marks as overridable. A refusal that
    // cannot be overridden is reported as an ordinary error.
    bool RulesRejected = false;
};

TUpdateOutcome SetField(IDravService& AService, const std::string& AId, const std::string& AField,
                        const std::string& AValue, bool AOverride)
{
    // Without this check another field name would leave all three values below empty, and the
    // request would carry no trace of the new value.
    if (!MatchText(AField, {"status", "priority", "category"}))
        return {TodoErrorText(Format(Errors::NotOnBoard.English, AField))};
    // Puts the value in the position of the named field and an empty text in the other two.
    const auto valueOf = [&](const char* AName) { return SameText(AField, AName) ? AValue : ""; };
    const auto reply = AService.UpdateTodo(AId, "", "", valueOf("status"), valueOf("priority"), valueOf("category"), "",
                                           dcsIde, AOverride);
    if (const auto rejection = ParseRuleRejection(reply);
        rejection && rejection->Overridable && !rejection->Violations.empty())
        return {ReasonLines(rejection->Violations, "- "), true};
    return {ServiceError(reply)};
}

TUpdateOutcome Update(const std::string& AId, const std::string& AField, const std::string& AValue,
                      const std::string& ABeforeId, const std::string& AAfterId, bool AOverride)
{
    const auto service = TryGetDravService();
    if (AId.empty() || !service)
        return {TodoErrorText(AId.empty() ? Errors::NoTodoId.English : Errors::NoService.English)};
    // One drop on the board may change a field and the position. The field goes first, and the
    // move follows only if it succeeded, so a refused status does not reorder the list. An empty
    // field name means a move alone; two empty neighbours mean no move.
    auto outcome = AField.empty() ? TUpdateOutcome() : SetField(*service, AId, AField, AValue, AOverride);
    if (outcome.Error.English.empty() && !(ABeforeId.empty() && AAfterId.empty()))
        outcome.Error = ServiceError(service->MoveTodo(AId, ABeforeId, AAfterId));
    return outcome;
}

TLongBool KanbanUpdateTodo(const char16_t* ATodoId, const char16_t* AFieldName, const char16_t* ANewValue,
                           const char16_t* ABeforeId, const char16_t* AAfterId, TLongBool AOverride,
                           char16_t* AErrorBuf, std::int32_t AErrorBufLen, TLongBool* AOverridable)
{
    TUpdateOutcome outcome;
    // The board's module calls this function, so an exception must not leave it; it becomes an
    // error text with the class name in front.
    if (const auto failure = CatchFailure([&] {
            outcome = Update(ToUtf8(ATodoId), ToUtf8(AFieldName), ToUtf8(ANewValue), ToUtf8(ABeforeId),
                             ToUtf8(AAfterId), AOverride);
        }))
        outcome = {failure->ClassName + ": " + TodoErrorText(failure->Message)};
    // Optional for the caller. It is written on success too, so that the caller does not read an
    // old value.
    if (AOverridable)
        *AOverridable = ToLongBool(outcome.RulesRejected);
    if (outcome.Error.English.empty())
        return ToLongBool(true);

    // A refusal by the rules is an expected answer and is logged as information, anything else as
    // an error.
    if (outcome.RulesRejected)
        PluginLogInfo(Loc::FormatBoth("Kanban.RulesRejected",
                                      "Kanban.Loader: the project rules rejected the change from the board: %s",
                                      outcome.Error));
    else
        PluginLogError(
            Loc::FormatBoth("Kanban.UpdateFailed", "Kanban.Loader: update from the board failed: %s", outcome.Error));
    // The board gets only the text in the windows' language.
    CopyToCallerBuffer(outcome.Error.Shown, AErrorBuf, AErrorBufLen);
    return ToLongBool(false);
}

void KanbanEditTodo(const char16_t* ATodoId)
{
    const auto service = TryGetDravService();
    if (!service)
        return PluginLogError(
            Loc::FormatBoth("Kanban.NoServiceEdit", "Kanban.Loader: IDravService not available in the edit callback"));
    // As in the update callback, no exception may reach the board. The board waits while the
    // editor is open, which PollTick has to respect before it unloads the module.
    if (const auto id = ToUtf8(ATodoId); !id.empty())
        if (const auto failure = CatchFailure([&] { service->ShowEditor(id); }))
            PluginLogError(Loc::FormatBoth("Kanban.EditFailed", "Kanban.Loader: editing %s raised %s: %s", id,
                                           failure->ClassName, failure->Message));
}

TModule LoadBoardModule()
{
    const auto path = CombinePath(ExtractFileDir(OwnModulePath()), "Kelm_DravKanban" + std::string(ModuleExtension));
    // Checked separately so that a missing file has its own message; a file that is there but does
    // not load is reported with the system's error code.
    if (!FileExists(path))
        throw Exception(Format(Errors::BoardNotFound.English, path));
    try {
        TModule module(path);
        PluginLogDebug(Loc::FormatBoth("Kanban.Loaded", "Kanban.Loader: %s loaded", path));
        return module;
    } catch (const EOSError& error) {
        throw Exception(Format(Errors::BoardNotLoaded.English, path, error.ErrorCode));
    }
}

} // namespace

/// The loaded module, from its exports being bound until its window is freed.
class TKanbanController::TOpenBoard
{
public:
    // The members are initialised before this body runs, so the module is loaded and all four
    // exports are bound before a window appears. A missing export therefore fails without leaving
    // a board behind.
    TOpenBoard(const std::string& ATodoDir, const std::string& AProjectName)
    {
        const TWindowHandle parent = WindowRegistry::MainWindow();
        PluginLogDebug(Loc::FormatBoth("Kanban.Show", R"(Kanban.Loader: Show(project="%s", todoDir="%s", hwnd=%d))",
                                       AProjectName, ATodoDir, parent));
        FInit(parent, KanbanEditTodo, KanbanUpdateTodo, IsGermanUI() ? u"de" : u"en");
        ShowData(ATodoDir, AProjectName);
        // The callback holds the shared flag and not this object, so a call that comes late still
        // writes to living memory. It does no more than set the flag, because it may run on
        // another thread; the board is refreshed from the timer tick.
        if (FService)
            FCbHandle = FService->RegisterCallback([pending = FPending] { *pending = true; });
        else
            PluginLogError(Loc::FormatBoth("Kanban.NoServiceRefresh",
                                           "Kanban.Loader: IDravService unavailable - refresh notifications off"));
    }

    ~TOpenBoard()
    {
        // Signing off comes first, so that the service stops reporting to a board that is ending.
        // FDone is code of the module and has to run here, before the members are destroyed and
        // the module goes.
        if (FService)
            FService->UnregisterCallback(FCbHandle);
        FDone();
        PluginLogDebug(Loc::FormatBoth("Kanban.Unloaded", "Kanban.Loader: FreeLibrary(Kelm_DravKanban.dll)"));
    }

    bool IsOpen() const { return FAktiv() != 0; }

    /// However many changes came since the last call, the board reads the folder once. It follows the active project.
    void RefreshIfChanged()
    {
        // The flag is cleared before the folder is read, so a change that arrives during the
        // reading sets it again and is caught by the next tick. Only the callback sets it, and
        // that is registered only with a service, so FService is not null here.
        if (FPending->exchange(false))
            ShowData(FService->TodoDir(), FService->ProjectName());
    }

private:
    // The reference points into the module and is valid only while FModule lives.
    template <typename TExport>
    TExport& Bind(const char* AName) const
    {
        if (auto* address = FModule.Find<TExport>(AName))
            return *address;
        throw Exception(Format(Errors::BoardExportMissing.English, AName));
    }

    void ShowData(const std::string& ATodoDir, const std::string& AProjectName)
    {
        // The export takes the project's name first and the folder second, the reverse of this
        // method's parameters.
        FShowData(ToUtf16(AProjectName).c_str(), ToUtf16(ATodoDir).c_str());
    }

    // Must stay the first member: Bind reads it while the references below are initialised, and
    // members are destroyed in reverse order, so the code stays loaded until the others are gone.
    const TModule FModule = LoadBoardModule();
    TInitKanbanBoardProc& FInit = Bind<TInitKanbanBoardProc>("InitKanbanBoard");
    TShowDataProc& FShowData = Bind<TShowDataProc>("ShowData");
    TDoneDialogProc& FDone = Bind<TDoneDialogProc>("DoneDialog");
    TCheckAktivProc& FAktiv = Bind<TCheckAktivProc>("CheckAktiv");

    const TRef<IDravService> FService = TryGetDravService();
    /// Set from whichever thread changed the list, which may still be doing so after the board has gone.
    const std::shared_ptr<std::atomic<bool>> FPending = std::make_shared<std::atomic<bool>>();
    TTodosChangedHandle FCbHandle = 0;
};

TKanbanController::TKanbanController() : FPollTimer(std::make_unique<TTimer>())
{
    FPollTimer->SetInterval(PollIntervalMs);
    FPollTimer->OnTimer = [this] { PollTick(); };
}

// Defined here because destroying FBoard needs the complete TOpenBoard, which only this source
// knows.
TKanbanController::~TKanbanController() = default;

void TKanbanController::Show(const std::string& ATodoDir, const std::string& AProjectName)
{
    // The user may have closed the board since the last tick. Looking now releases it, so that
    // this call opens a new one instead of reporting it as still open.
    if (FBoard)
        PollTick();
    if (FBoard)
        return PluginLogInfo(Loc::FormatBoth("Kanban.AlreadyOpen", "Kanban.Loader: Kanban already open - ignoring"));
    // If the constructor throws, FBoard stays empty and the timer is not started, so Show can be
    // tried again.
    if (const auto failure = CatchFailure([&] { FBoard = std::make_unique<TOpenBoard>(ATodoDir, AProjectName); }))
        return PluginLogError(TodoErrorText(failure->Message));
    // Enabled only once FBoard is set, because PollTick uses it without a check.
    FPollTimer->SetEnabled(true);
}

void TKanbanController::PollTick()
{
    if (FBoard->IsOpen()) {
        if (const auto failure = CatchFailure([&] { FBoard->RefreshIfChanged(); }))
            PluginLogError(Loc::FormatBoth("Kanban.RefreshFailed", "Kanban.Loader: refreshing the board raised %s: %s",
                                           failure->ClassName, failure->Message));
        return;
    }
    // The board's code is below us on the stack only while it waits in a dialog, its own or the edit callback's.
    if (WindowRegistry::ModalLevel() > 0)
        return;
    PluginLogDebug(Loc::FormatBoth("Kanban.Closed", "Kanban.Loader: poll-tick saw CheckAktiv=False, finalizing"));
    // Stopped before the board is released, so that no tick meets an empty FBoard.
    FPollTimer->SetEnabled(false);
    FBoard.reset();
}

} // namespace Kelm::Drav
