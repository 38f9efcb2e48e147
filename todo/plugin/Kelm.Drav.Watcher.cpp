#include "todo/plugin/Kelm.Drav.Watcher.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "todo/storage/Kelm.Drav.Signature.h"

namespace Kelm::Drav {

TDravWatcher::TDravWatcher(TRef<TDravikManager> AManager, TWatchIntervals AIntervals)
    : FManager(std::move(AManager)), FChanges(std::chrono::milliseconds(AIntervals.Debounce), [this] { Settled(); })
{
    FRefreshTimer.SetInterval(AIntervals.Poll);
    FRefreshTimer.OnTimer = [this] { PollTodoDir(); };
    FRefreshTimer.SetEnabled(true);

    WatchTodoDir();
    FManager->SetOnProjectInvalidated([this] {
        WatchTodoDir();
        TakeStock();
    });
}

TDravWatcher::~TDravWatcher()
{
    FManager->SetOnProjectInvalidated(nullptr);
}

std::string TDravWatcher::KnownTodoDir() const
{
    const auto project = FManager->KnownProject();
    return project ? project->TodoDir : "";
}

void TDravWatcher::WatchTodoDir()
{
    const auto wanted = KnownTodoDir();
    if (wanted == FWatchedTodoDir)
        return;
    const auto handler = TMonitorChangeHandler::Of<&TDravWatcher::TodoFolderChanged>(this);
    if (!FWatchedTodoDir.empty())
        FFsMon->RemoveDirectory(std::exchange(FWatchedTodoDir, {}), handler);
    if (!wanted.empty() && FFsMon->AddDirectory(wanted, false, handler, nfFileName | nfLastWrite))
        FWatchedTodoDir = wanted;
}

void TDravWatcher::TodoFolderChanged(IFileSystemMonitor&, const std::string& APath, TFileChangeType AChangeType)
{
    // The watch ends with its folder, which a checkout may remove and bring back at once: the list has changed, and
    // the folder is watched again once the changes have settled, if it is back by then.
    const bool folderGone = AChangeType == fcRemoved && APath == FWatchedTodoDir;
    if (folderGone)
        FWatchedTodoDir.clear();
    // The service's own writes are reported too, so listeners hear of them twice; they only reload.
    if (folderGone || AffectsTodoList(APath))
        FChanges.Add(APath);
}

void TDravWatcher::Settled()
{
    FChanges.Take();
    WatchTodoDir();
    FLastDirHash = CalcTodoDirHash();
    FManager->NotifyChanged();
}

void TDravWatcher::PollTodoDir()
{
    FManager->EnsureProjectDir();
    WatchTodoDir();
    if (TakeStock())
        FManager->NotifyChanged();
}

bool TDravWatcher::TakeStock()
{
    const auto folder = std::exchange(FLastSeenTodoDir, KnownTodoDir());
    const auto hash = std::exchange(FLastDirHash, CalcTodoDirHash());
    return folder != FLastSeenTodoDir || hash != FLastDirHash;
}

std::string TDravWatcher::CalcTodoDirHash() const
{
    try {
        return FolderSignature(KnownTodoDir());
    } catch (const std::exception& error) {
        FManager->Environment().LogWarning("CalcTodoDirHash: " + Loc::ErrorText(error));
        return FLastDirHash; // A failure is no change.
    }
}

} // namespace Kelm::Drav
