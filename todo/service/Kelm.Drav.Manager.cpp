// The active project, the frame around every operation, the listeners and the windows.
#include "todo/service/Kelm.Drav.Manager.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Path.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/JsonAscii.h"
#include "platform/runtime/ScopeGuard.h"
#include "todo/service/Kelm.Drav.Operation.h"
#include "todo/service/Kelm.Drav.Windows.h"

namespace Kelm::Drav {
namespace {

class TDravChangedEvent : public TInterfacedObject<IDravChangedEvent, IKelmEvent>
{
public:
    explicit TDravChangedEvent(std::string ATodoDir) : FTodoDir(std::move(ATodoDir)) {}

    std::string GetTodoDir() const override { return FTodoDir; }

private:
    std::string FTodoDir;
};

TDravProjectContext ContextOf(const std::string& AProjectFile)
{
    const auto folder = ExtractFileDir(ExpandFileName(AProjectFile));
    return {folder, ExtractFileStem(AProjectFile), CombinePath(folder, TodoFolderName)};
}

} // namespace

TDravikManager::TDravikManager(TDravEnvironment AEnvironment) : FEnvironment(std::move(AEnvironment))
{
    // Named with its class because virtual dispatch does not reach overriders during construction.
    TDravikManager::EnsureProjectDir();
}

TJson TDravikManager::Read(std::string_view AOperation, const std::function<TJson(TDravOperation&)>& ABody)
{
    try {
        auto project = GetProjectContext();
        if (!project)
            return ErrorObject(std::string(NoActiveProject));
        // The operation owns its copy of the project, so a switch of projects during the call does
        // not redirect it to another folder.
        TDravOperation operation(AOperation, std::move(*project), FEnvironment.LogError);
        return ABody(operation);
    } catch (const ERefused& refusal) {
        // Passes on the reply as it was thrown; the handler below would put the operation's name
        // before the message.
        return refusal.Reply;
    } catch (const std::exception& error) {
        return ErrorObject(Format(Errors::InPlace.English, AOperation, error.what()));
    }
}

std::string TDravikManager::ReadText(std::string_view AOperation, const TTextBody& ABody)
{
    // The finished text passes through as a JSON string, which tells it from an error object.
    const auto reply = Read(AOperation, ABody);
    return reply.IsString() ? reply.Text() : ToAsciiJson(reply);
}

std::string TDravikManager::Write(std::string_view AOperation, const TTextBody& ABody)
{
    // Lives outside the body because the operation, and its Changed flag with it, is gone once
    // ReadText returns.
    bool changed = false;
    auto reply = ReadText(AOperation, [&](TDravOperation& AWriter) {
        const std::scoped_lock lock(FLock);
        // Declared after the lock and so destroyed before it: the flag is copied while this writer
        // still has its turn. It is also copied when ABody throws, so a failed save is announced
        // too.
        const TScopeGuard noteChange([&] { changed = AWriter.Changed; });
        return ABody(AWriter);
    });
    // FLock is free again here. A listener may call a writing operation itself, which would
    // otherwise wait forever for the mutex its own thread holds.
    if (changed)
        NotifyChanged();
    return reply;
}

void TDravikManager::EnsureProjectDir()
{
    try {
        // Stored on the main thread too, so that a slow caller cannot bring back a project that is no longer active.
        MainThread::Synchronize([this] {
            // An empty name leaves the last known project in effect; only InvalidateProjectDir
            // clears it.
            if (const auto file = FEnvironment.ActiveProjectFile(); !file.empty()) {
                const std::scoped_lock lock(FProjectLock);
                FProject = ContextOf(file);
            }
        });
    } catch (const std::exception& error) {
        FEnvironment.LogError(
            Loc::FormatBoth("ServiceLog.NoProjectDir", "EnsureProjectDir failed: %s", Loc::ErrorText(error)));
    }
}

void TDravikManager::InvalidateProjectDir()
{
    MainThread::Synchronize([this] {
        {
            // Project and stamps go together, as the stamps describe the files of that project.
            // The block ends before EnsureProjectDir, which takes FProjectLock again, and a
            // std::mutex cannot be locked twice by one thread.
            const std::scoped_lock lock(FProjectLock, FStampsLock);
            FProject.reset();
            FLastStamps.reset();
        }
        EnsureProjectDir();
        if (FOnProjectInvalidated)
            FOnProjectInvalidated();
    });
    NotifyChanged();
}

std::optional<TDravProjectContext> TDravikManager::KnownProject() const
{
    const std::scoped_lock lock(FProjectLock);
    return FProject;
}

std::optional<TDravProjectContext> TDravikManager::GetProjectContext()
{
    EnsureProjectDir();
    return KnownProject();
}

std::string TDravikManager::TodoDir()
{
    // Without a project this is an empty string, which ShowEditor tests for.
    return GetProjectContext().value_or(TDravProjectContext{}).TodoDir;
}

std::string TDravikManager::ProjectName()
{
    return GetProjectContext().value_or(TDravProjectContext{}).ProjectName;
}

std::string TDravikManager::ProjectDir()
{
    return GetProjectContext().value_or(TDravProjectContext{}).ProjectDir;
}

TTodosChangedHandle TDravikManager::RegisterCallback(TTodosChangedProc ACallback)
{
    // 0 says that nothing was registered. The counter is raised before use, so the first real
    // handle is 1.
    if (!ACallback)
        return 0;
    const std::scoped_lock lock(FCallbacksLock);
    FCallbacks.emplace(++FNextCbHandle, std::move(ACallback));
    return FNextCbHandle;
}

void TDravikManager::UnregisterCallback(TTodosChangedHandle AHandle)
{
    const std::scoped_lock lock(FCallbacksLock);
    // An unknown handle, 0 included, erases nothing.
    FCallbacks.erase(AHandle);
}

void TDravikManager::NotifyChanged()
{
    std::unique_lock lock(FCallbacksLock);
    // Loops over a copy, because callbacks may register or unregister while the lock is released.
    // One that is added meanwhile is first called at the next change.
    for (const auto& [handle, callback] : std::map(FCallbacks)) {
        // An earlier callback may have closed the window that this one belongs to.
        if (!FCallbacks.contains(handle))
            continue;
        // Released for the call, so that the callback can use RegisterCallback and
        // UnregisterCallback; the copy keeps the function alive even if its entry is erased.
        lock.unlock();
        // A throwing callback is logged and the others still get their turn.
        if (const auto failure = CatchFailure(callback))
            FEnvironment.LogError(Loc::FormatBoth("ServiceLog.SubscriberFailed",
                                                  "NotifyChanged: subscriber raised %s: %s", failure->ClassName,
                                                  failure->Message));
        lock.lock();
    }
    lock.unlock();
    // Uses the known project instead of asking for the active one. With no project the event
    // carries an empty folder.
    FEnvironment.Publish(MakeRef<TDravChangedEvent>(KnownProject().value_or(TDravProjectContext{}).TodoDir));
}

void TDravikManager::WithWindows(const std::function<void(IDravWindows&)>& AUse)
{
    // FWindows has no lock: it is set and read on the main thread only. Capturing by reference
    // works because the call waits until AUse is done, which GetSelectedIds relies on to fill its
    // local list.
    MainThread::Synchronize([&] {
        if (FWindows)
            AUse(*FWindows);
    });
}

TStringArray TDravikManager::GetSelectedIds()
{
    TStringArray ids;
    WithWindows([&](IDravWindows& AWindows) { ids = AWindows.GetSelectedTodoIds(); });
    return ids;
}

void TDravikManager::ShowDockForm()
{
    WithWindows(&IDravWindows::Show);
}

void TDravikManager::ShowEditor(const std::string& AId)
{
    if (AId.empty())
        return;
    // The folder is fetched before the windows are used, and without a project no editor opens.
    if (const auto folder = TodoDir(); !folder.empty())
        WithWindows([&](IDravWindows& AWindows) { AWindows.ShowTodoEditDialog(folder, AId); });
}

void TDravikManager::ShowAndSelect(const std::string& AId)
{
    WithWindows([&](IDravWindows& AWindows) { AWindows.ShowAndSelect(AId); });
}

} // namespace Kelm::Drav
