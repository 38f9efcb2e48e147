// Makes the manager announce what others do: edits in the to-do folder, and a change of the active project that
// nobody reported. Main thread only.
#pragma once

#include "common/monitor/KelmLib.FileSystemMonitor.h"
#include "common/monitor/KelmLib.SettledChanges.h"
#include "platform/ui/Timer.h"
#include "todo/service/Kelm.Drav.Manager.h"

namespace Kelm::Drav {

/// In milliseconds.
struct TWatchIntervals
{
    /// The quiet time that ends a burst of file events.
    int Debounce = 200;
    /// The poll finds what the monitor misses: a folder created later, a network drive.
    int Poll = 30'000;
};

/// Watches for as long as it lives.
class TDravWatcher
{
public:
    explicit TDravWatcher(TRef<TDravikManager> AManager, TWatchIntervals AIntervals = {});
    ~TDravWatcher();

private:
    std::string KnownTodoDir() const;
    void WatchTodoDir();
    void TodoFolderChanged(IFileSystemMonitor& ASender, const std::string& APath, TFileChangeType AChangeType);
    void Settled();
    void PollTodoDir();
    /// Looks at the project and its folder; true when either differs from the last look.
    bool TakeStock();
    std::string CalcTodoDirHash() const;

    TRef<TDravikManager> FManager;
    TRef<IFileSystemMonitor> FFsMon = NewFileSystemMonitor();
    TSettledChanges FChanges;
    TTimer FRefreshTimer;
    std::string FWatchedTodoDir;
    std::string FLastSeenTodoDir;
    std::string FLastDirHash;
};

} // namespace Kelm::Drav
