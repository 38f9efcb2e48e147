// Reloads open files that other programs have changed, once the changes have settled. It never overwrites unsaved
// work and never reloads a unit with a form. Main thread only.
#pragma once

#include "common/monitor/KelmLib.FileSystemMonitor.h"
#include "common/monitor/KelmLib.SettledChanges.h"
#include "platform/ui/Timer.h"
#include "reload/Kelm.Flinto.OwnSaves.h"

#include <chrono>
#include <map>
#include <set>

namespace Kelm::Flinto {

class TFlintoProjectMonitor
{
public:
    explicit TFlintoProjectMonitor(std::chrono::milliseconds ASettleTime = std::chrono::milliseconds(200));

    /// While it is off the watches are kept current, but changes are dropped for good.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);

    /// A file that does not exist is not watched. Called again once its module is open, it follows the module's
    /// saves, which are no change from outside.
    void WatchFile(const std::string& AFileName);
    void UnwatchFile(const std::string& AFileName);
    /// Watches exactly the files that are open in the IDE.
    void SyncOpenFiles();

    /// In between, changes are collected but not reloaded. The calls nest.
    void BeginSuppress() { ++FSuppressCount; }
    void EndSuppress();

private:
    TMonitorChangeHandler Handler();
    bool StartWatch(const std::string& AName);
    void FileChanged(IFileSystemMonitor& ASender, const std::string& APath, TFileChangeType AChangeType);
    void Unwatch(const std::string& AKey);
    /// A folder that vanishes takes its watches along: a checkout may bring it back at once, or later.
    void Rewatch(const std::string& AKey);
    void RetryLost();
    void PendAfterGap(const std::string& AName);
    void Settled();
    void ReloadPending();

    /// The names by their real paths, so that a file is watched once however it is spelled.
    std::map<std::string, std::string> FWatchedFiles;
    /// The keys of watched files whose folder has vanished.
    std::set<std::string> FLostFiles;
    TOwnSaves FOwnSaves;
    int FSuppressCount = 0;
    bool FEnabled = true;
    TSettledChanges FChanges;
    TTimer FRetryTimer;
    const TRef<IFileSystemMonitor> FFileSystemMonitor = NewFileSystemMonitor();
};

} // namespace Kelm::Flinto
