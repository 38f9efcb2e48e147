/*
 * Turns folder events into handler calls on the main thread. Registrations hang on watches, one
 * for each folder still present, and a single file is served by the watch of its parent folder.
 * Queue stores an accepted change and posts a Drain, which collects the calls under the lock and
 * then runs the handlers without it. FSync guards the watches, the pending changes and the posted
 * flag; as handlers run outside it, they may add and remove registrations themselves.
 */
#include "common/monitor/KelmLib.FileSystemMonitor.h"

#include "common/monitor/KelmLib.FileSystemMonitor.Watch.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/MainThread.h"

#include <algorithm>
#include <mutex>

namespace Kelm {
namespace {

using namespace Monitor;

class TFileSystemMonitor : public TInterfacedObject<IFileSystemMonitor>
{
public:
    int GetBufferSize() override { return FBufferSize; }
    void SetBufferSize(int AValue) override { FBufferSize = AValue; }

    bool AddDirectory(std::string_view ADir, bool AWatchSubtree, const TMonitorChangeHandler& AHandler,
                      std::uint8_t AFilter) override
    {
        return Add({TWatchedPath(ADir), AWatchSubtree ? TScope::scSubtree : TScope::scFolder, AHandler}, AFilter);
    }

    bool AddFile(std::string_view AFileName, const TMonitorChangeHandler& AHandler, std::uint8_t AFilter) override
    {
        return Add({TWatchedPath(AFileName), TScope::scFile, AHandler}, AFilter);
    }

    bool RemoveDirectory(std::string_view ADir, const TMonitorChangeHandler& AHandler) override
    {
        return Remove({TWatchedPath(ADir), TScope::scFolder, AHandler});
    }

    bool RemoveFile(std::string_view AFileName, const TMonitorChangeHandler& AHandler) override
    {
        return Remove({TWatchedPath(AFileName), TScope::scFile, AHandler});
    }

    bool WatchesFile(std::string_view AFileName, const TMonitorChangeHandler& AHandler) override
    {
        const TRegistration registration{TWatchedPath(AFileName), TScope::scFile, AHandler};
        const std::lock_guard lock(FSync);
        return std::ranges::any_of(FWatches,
                                   [&](const TWatch& watch) { return !watch.IsGone() && watch.Has(registration); });
    }

    bool IsActive() override
    {
        const std::lock_guard lock(FSync);
        return FWatcher != nullptr;
    }

private:
    bool Add(TRegistration ARegistration, std::uint8_t AFilter);
    bool Remove(const TRegistration& ARegistration);
    TWatch* FindOrStartWatch(const std::string& ADirectory);
    TWatch* FindWatch(TWatchId AId);

    void Queue(const TFolderEvent& AEvent);
    void Drain();
    std::vector<TCall> TakeCalls(std::vector<TWatchId>& AEnded);
    bool IsRegistered(std::uint64_t ARegistration);

    // Atomic because the getter and setter take no lock, while another thread may be starting a
    // watch that reads it.
    std::atomic<int> FBufferSize = 65536;
    std::mutex FSync;
    std::vector<TWatch> FWatches;
    std::uint64_t FLastRegistration = 0;
    std::vector<TChange> FPending;
    bool FDrainPosted = false;
    /// Lets a delivery notice that a handler has released the monitor.
    const std::shared_ptr<void> FAlive = std::make_shared<bool>();
    TQueuedCalls FCalls;
    /// Last, so that its thread has ended before anything it uses goes.
    std::unique_ptr<TFolderWatcher> FWatcher;
};

bool TFileSystemMonitor::Add(TRegistration ARegistration, std::uint8_t AFilter)
{
    const auto& path = ARegistration.Path.Real;
    // A file is watched through its folder: registering /data/a.txt and the folder /data both lead
    // to the watch of /data.
    const auto directory = ARegistration.Scope == TScope::scFile ? ExtractFileDir(path) : path;
    if (!ARegistration.Handler || !DirectoryExists(directory))
        return false;

    const std::lock_guard lock(FSync);
    auto* watch = FindOrStartWatch(directory);
    if (!watch)
        return false;
    // Subtree watching is only switched on here. A plain folder registration joining a recursive
    // watch leaves it recursive; Remove switches it off again.
    if (ARegistration.Scope == TScope::scSubtree)
        FWatcher->SetSubtree(watch->Id(), true);
    // Ids start at 1 and are not reused, so a collected call cannot match a later registration of
    // the same handler.
    ARegistration.Id = ++FLastRegistration;
    watch->Add(std::move(ARegistration), AFilter);
    return true;
}

// The caller must hold FSync, and may use the pointer only until FWatches next grows or shrinks.
TWatch* TFileSystemMonitor::FindOrStartWatch(const std::string& ADirectory)
{
    for (auto& watch : FWatches) {
        // A vanished watch is passed over, so a folder created again gets a fresh watch while the
        // old one still waits to report its end.
        if (!watch.IsGone() && watch.Directory() == ADirectory)
            return &watch;
    }
    const auto start = [this] { FWatcher = std::make_unique<TFolderWatcher>([this](auto& event) { Queue(event); }); };
    // A failed start leaves FWatcher null, so the next registration tries again.
    if (!FWatcher && CatchFailure(start))
        return nullptr;
    const auto id = FWatcher->Add(ADirectory, false);
    return id ? &FWatches.emplace_back(*id, ADirectory, FBufferSize) : nullptr;
}

TWatch* TFileSystemMonitor::FindWatch(TWatchId AId)
{
    const auto found = std::ranges::find(FWatches, AId, &TWatch::Id);
    return found == FWatches.end() ? nullptr : &*found;
}

// Vanished folders are searched too: their handlers have yet to be told, unless they are removed first.
bool TFileSystemMonitor::Remove(const TRegistration& ARegistration)
{
    const std::lock_guard lock(FSync);
    bool removed = false;
    for (auto& watch : FWatches) {
        if (!watch.Remove(ARegistration))
            continue;
        removed = true;
        if (watch.IsUnused())
            FWatcher->Remove(watch.Id());
        else if (!watch.WatchSubtree())
            FWatcher->SetSubtree(watch.Id(), false);
    }
    // Erased after the loop, because erasing within it would invalidate the iteration.
    std::erase_if(FWatches, std::mem_fn(&TWatch::IsUnused));
    return removed;
}

void TFileSystemMonitor::Queue(const TFolderEvent& AEvent)
{
    const std::lock_guard lock(FSync);
    auto* watch = FindWatch(AEvent.Watch);
    if (!watch)
        return;
    // Only a repeat of the newest pending change is dropped: a, a becomes a, but a, b, a stays
    // whole, which keeps the order.
    if (auto change = watch->Accept(AEvent); change && (FPending.empty() || FPending.back() != *change))
        FPending.push_back(std::move(*change));
    // Posted even when no change was stored, since an overflow or a vanished folder is known only
    // to the watch. The flag keeps at most one Drain waiting.
    if (!std::exchange(FDrainPosted, true))
        FCalls.Queue([this] { Drain(); });
}

void TFileSystemMonitor::Drain()
{
    // A local copy, since a handler may release the monitor; once it has expired, no member may be
    // touched.
    const std::weak_ptr alive = FAlive;
    std::vector<TWatchId> ended;
    for (const auto& call : TakeCalls(ended)) {
        // Asked anew before each call, because an earlier handler or another thread may have
        // removed the registration since the calls were collected.
        if (IsRegistered(call.Registration))
            CatchFailure([&] { call.Handler(*this, call.Path, call.ChangeType); });
        if (alive.expired())
            return;
    }
    // Ended watches go only after the calls: IsRegistered searches FWatches, so dropping them
    // sooner would silence the report of their end.
    const std::lock_guard lock(FSync);
    std::erase_if(FWatches, [&](const TWatch& watch) { return std::ranges::count(ended, watch.Id()) > 0; });
}

std::vector<TCall> TFileSystemMonitor::TakeCalls(std::vector<TWatchId>& AEnded)
{
    const std::lock_guard lock(FSync);
    // Reset under the same lock that empties FPending, so an event arriving afterwards posts a new
    // Drain and is not stranded.
    FDrainPosted = false;
    std::vector<TCall> calls;
    for (const auto& change : std::exchange(FPending, {})) {
        if (auto* watch = FindWatch(change.Watch); watch && !watch->IsGone())
            watch->Resolve(change, calls);
    }
    // Goes through all watches, as lost changes and vanished folders leave nothing in FPending.
    for (auto& watch : FWatches) {
        if (watch.ReportEnd(calls))
            AEnded.push_back(watch.Id());
        watch.CatchUp(calls);
    }
    return calls;
}

bool TFileSystemMonitor::IsRegistered(std::uint64_t ARegistration)
{
    const std::lock_guard lock(FSync);
    return std::ranges::any_of(FWatches, [=](const TWatch& watch) { return watch.Holds(ARegistration); });
}

} // namespace

TRef<IFileSystemMonitor> NewFileSystemMonitor()
{
    return MakeRef<TFileSystemMonitor>();
}

} // namespace Kelm
