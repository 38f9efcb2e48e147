/*
 * Turns file system notices into reloads of open modules. FileChanged collects the paths in
 * FChanges, and once they have settled, Settled either leaves them waiting, during a build or
 * while the user is busy, or lets ReloadPending take the whole batch. The watches are kept up
 * beside this: when a registration has ended, Rewatch renews it, and a timer tries again each
 * second for files that are still lost.
 */
#include "reload/Kelm.Flinto.ProjectMonitor.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "platform/ide/FormEditor.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Application.h"

#include <algorithm>

namespace Kelm::Flinto {
namespace {

std::string Normalized(const std::string& AFileName)
{
    return ExpandFileNameCase(AFileName);
}

std::string KeyOf(const std::string& AFileName)
{
    return RealPath(Normalized(AFileName));
}

/// A reload must not pull the text away under a dialog or a drag.
bool IsUiBusy()
{
    const auto held = Screen::ShiftState();
    return Application().ModalLevel() > 0 || held.Has(ssLeft) || held.Has(ssRight) || held.Has(ssMiddle);
}

bool HasFormEditor(const TRef<IOTAModule>& AModule)
{
    return static_cast<bool>(FindModuleEditor<IOTAFormEditor>(AModule));
}

void ReloadFile(const std::string& AFileName)
{
    const auto modules = GetModuleServices();
    const auto module = modules ? modules->FindModule(AFileName) : nullptr;
    if (!module)
        return;
    // The order matters for a form unit with unsaved changes: it is reported as skipped, without
    // the advice to close and reopen it.
    if (module->IsModified()) {
        PluginLogInfo(Loc::FormatBoth("Monitor.Skipped", "Skipped (unsaved changes): ") + AFileName);
    } else if (HasFormEditor(module)) {
        PluginLogWarning(Loc::FormatBoth("Monitor.FormUnit",
                                         "Form unit is not reloaded automatically - please close and reopen it: ") +
                         AFileName);
    } else {
        PluginLogInfo(Loc::FormatBoth("Monitor.Requested", "Reload requested: ") + AFileName);
        module->Refresh(false);
    }
}

} // namespace

TFlintoProjectMonitor::TFlintoProjectMonitor(std::chrono::milliseconds ASettleTime)
    : FChanges(ASettleTime, [this] { Settled(); })
{
    FRetryTimer.SetInterval(1000);
    FRetryTimer.OnTimer = [this] { RetryLost(); };
}

void TFlintoProjectMonitor::SetEnabled(bool AValue)
{
    FEnabled = AValue;
    if (FEnabled)
        return;
    FChanges.Clear();
}

TMonitorChangeHandler TFlintoProjectMonitor::Handler()
{
    return TMonitorChangeHandler::Of<&TFlintoProjectMonitor::FileChanged>(this);
}

void TFlintoProjectMonitor::WatchFile(const std::string& AFileName)
{
    const auto name = Normalized(AFileName);
    const auto key = KeyOf(name);
    // A file already watched skips StartWatch but still gets to Follow, because the first call may
    // come while the file is only opening and has no module to follow.
    if (!FileExists(name) || (!FWatchedFiles.contains(key) && !StartWatch(name)))
        return;
    // For a known key emplace keeps the old name. The registration was made under that name, and
    // removing it later has to use the same one.
    FWatchedFiles.emplace(key, name);
    FOwnSaves.Follow(key, name);
}

bool TFlintoProjectMonitor::StartWatch(const std::string& AName)
{
    if (!FFileSystemMonitor->AddFile(AName, Handler(), nfFileName | nfLastWrite))
        return false;
    PluginLogDebug(Loc::FormatBoth("Monitor.Watching", "Watching file: ") + AName);
    return true;
}

void TFlintoProjectMonitor::UnwatchFile(const std::string& AFileName)
{
    Unwatch(KeyOf(AFileName));
}

void TFlintoProjectMonitor::Unwatch(const std::string& AKey)
{
    if (const auto watched = FWatchedFiles.extract(AKey)) {
        FFileSystemMonitor->RemoveFile(watched.mapped(), Handler());
        FLostFiles.erase(AKey);
        FOwnSaves.Forget(AKey);
        PluginLogDebug(Loc::FormatBoth("Monitor.Stopped", "Stopped watching: ") + watched.mapped());
    }
}

// The registration may have ended with a removal still to be reported; removing it keeps that quiet.
void TFlintoProjectMonitor::Rewatch(const std::string& AKey)
{
    const auto& name = FWatchedFiles.at(AKey);
    FFileSystemMonitor->RemoveFile(name, Handler());
    if (StartWatch(name)) {
        FLostFiles.erase(AKey);
        // Writes made between the loss of the old registration and the new one gave no notice, so
        // the file is queued as if it had just changed.
        PendAfterGap(name);
    } else if (FLostFiles.insert(AKey).second && !FRetryTimer.Enabled()) {
        // Only a newly lost file may start the timer, and only if it is not running, so further
        // losses do not put off a retry that is already due.
        FRetryTimer.Restart();
    }
}

void TFlintoProjectMonitor::RetryLost()
{
    // Goes through a copy, since Rewatch erases a key from the set as soon as its file is watched
    // again.
    for (const auto& key : std::set(FLostFiles))
        Rewatch(key);
    if (FLostFiles.empty())
        FRetryTimer.SetEnabled(false);
}

/// Whatever happened to the file while nobody watched it counts as a change.
void TFlintoProjectMonitor::PendAfterGap(const std::string& AName)
{
    if (FEnabled && FileExists(AName))
        FileChanged(*FFileSystemMonitor, AName, fcModified);
}

void TFlintoProjectMonitor::SyncOpenFiles()
{
    // Starts with all watched files and strikes out the open ones. With A and B watched and B and
    // C open, C gains a watch, A is left over and loses its own. Being a copy, the list stays
    // valid while Unwatch changes the original.
    auto closed = FWatchedFiles;
    for (const auto& module : OpenModules(GetModuleServices())) {
        WatchFile(module->GetFileName());
        closed.erase(KeyOf(module->GetFileName()));
    }
    for (const auto& [key, name] : closed)
        Unwatch(key);
}

void TFlintoProjectMonitor::EndSuppress()
{
    // An end without a begin stays at 0. At -1, the next begin would only reach 0 and hold nothing
    // back.
    FSuppressCount = std::max(FSuppressCount - 1, 0);
    // Settled returned without taking the changes while the count was up, so the wait has to be
    // started again or they would stay pending.
    if (FSuppressCount == 0)
        FChanges.WaitAgain();
}

void TFlintoProjectMonitor::FileChanged(IFileSystemMonitor&, const std::string& APath, TFileChangeType AChangeType)
{
    // Comes before the check of FEnabled, because watches are kept up even while reloading is off.
    // A removal with the registration still in place needs nothing, and a file already lost is
    // left to the retry timer.
    if (AChangeType == fcRemoved) {
        const auto key = KeyOf(APath);
        if (FWatchedFiles.contains(key) && !FLostFiles.contains(key) &&
            !FFileSystemMonitor->WatchesFile(FWatchedFiles.at(key), Handler()))
            Rewatch(key);
    }
    if (!FEnabled || AChangeType == fcRemoved || AChangeType == fcRenamedOld)
        return;
    FChanges.Add(APath);
    PluginLogDebug(Loc::FormatBoth("Monitor.Changed", "Change detected: ") + APath);
}

void TFlintoProjectMonitor::Settled()
{
    if (FSuppressCount > 0)
        return;
    if (IsUiBusy())
        FChanges.WaitAgain();
    else
        ReloadPending();
}

// A reload may run the message loop, so more changes may arrive, and the user may switch us off, in the middle.
void TFlintoProjectMonitor::ReloadPending()
{
    // If a reload runs the message loop and more changes settle, Settled sees the raised count and
    // returns, so no second pass starts inside this one. The guard lowers the count however the
    // loop ends, and starts the wait for what came in meanwhile.
    BeginSuppress();
    const TScopeGuard resume([this] { EndSuppress(); });
    for (const auto& name : FChanges.Take()) {
        if (!FEnabled)
            break;
        if (FOwnSaves.IsAsSaved(KeyOf(name), name))
            continue;
        // A failure is logged for its own file, and the rest of the batch still gets its turn.
        if (const auto failure = CatchFailure([&] { ReloadFile(name); }))
            PluginLogError(Loc::FormatBoth("Monitor.ReloadFailed", "Reload failed (%s): %s", name, failure->Message));
    }
}

} // namespace Kelm::Flinto
