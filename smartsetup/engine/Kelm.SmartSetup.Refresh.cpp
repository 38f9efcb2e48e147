/*
 * Runs one catalog fetch at a time on a worker thread and hands its state to subscribers on the
 * main thread. Refresh publishes the fetching state and starts the worker, which asks tms for both
 * lists and calls Deliver; Publish stores the snapshot and queues Notified, which joins a finished
 * worker and then calls the handlers. FLock guards the state both threads touch, and is released
 * before handlers run or the worker is joined. Cancel joins the worker first and publishes the
 * cancelled state only if no result got in before.
 */
#include "smartsetup/engine/Kelm.SmartSetup.Refresh.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/Text.h"
#include "smartsetup/engine/Kelm.SmartSetup.Actions.h"
#include "smartsetup/engine/Kelm.SmartSetup.Worker.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace Kelm::SmartSetup {
namespace {

class TSmartSetupRefresher;

/// The snapshot in another state, with AErrorText as its error.
TCatalogSnapshot InState(TCatalogSnapshot ASnapshot, TCatalogState AState, TCatalogFailure AFailure,
                         Loc::TBilingual AErrorText = {})
{
    ASnapshot.State = AState;
    ASnapshot.Failure = AFailure;
    ASnapshot.ErrorText = std::move(AErrorText);
    return ASnapshot;
}

/// A fetch that failed with what tms or the exception said.
TCatalogSnapshot FailedFetch(Loc::TBilingual AErrorText)
{
    return InState({}, TCatalogState::csFailed, TCatalogFailure::cfReported, std::move(AErrorText));
}

/// How tms ended, then what it printed: its output alone may be a progress line that names no failure. A tms that
/// did not start has only the reason.
TCatalogSnapshot FailedFetch(const TTmsResult& AResult, std::string_view ACommand)
{
    const auto said = AResult.Said();
    if (AResult.ExitCode == NotStarted)
        return FailedFetch(said);
    const auto failure = StepFailedText(ACommand, AResult.ExitCode);
    // The blank and the output are added only if tms said something, so a silent failure ends with
    // the plain step text.
    return FailedFetch(said.English.empty() ? failure : failure + " " + said);
}

/// One fetch: both list answers of tms, loaded into a new catalog. Once joined it delivers nothing.
class TRefreshWorker : public TTmsWorker
{
public:
    TRefreshWorker(TSmartSetupRefresher& AOwner, std::string_view AFolder) : TTmsWorker(AFolder), FOwner(AOwner) {}

private:
    void Execute() override;
    TCatalogSnapshot Fetch();

    TSmartSetupRefresher& FOwner;
};

class TSmartSetupRefresher : public TInterfacedObject<ISmartSetupRefresher>
{
public:
    // The worker holds a reference to this object, so it must have ended before the members are
    // destroyed.
    ~TSmartSetupRefresher() override { JoinWorker(); }

    void Subscribe(const void* AOwner, TCatalogChangedProc AHandler) override
    {
        // A null owner or an empty handler is ignored, so NotifySubscribers can call what it finds
        // without a check.
        if (!AOwner || !AHandler)
            return;
        const std::lock_guard lock(FLock);
        const auto found = std::find_if(FSubscriptions.begin(), FSubscriptions.end(),
                                        [&](const auto& subscription) { return subscription.Owner == AOwner; });
        // A new function object is put in place rather than assigning to the old one: a handler
        // that subscribes again while it runs would otherwise destroy itself in mid-call.
        if (found != FSubscriptions.end())
            found->Handler = std::make_shared<TCatalogChangedProc>(std::move(AHandler));
        else
            FSubscriptions.push_back({AOwner, std::make_shared<TCatalogChangedProc>(std::move(AHandler))});
    }

    void Unsubscribe(const void* AOwner) override
    {
        const std::lock_guard lock(FLock);
        std::erase_if(FSubscriptions, [&](const auto& subscription) { return subscription.Owner == AOwner; });
    }

    void Refresh(std::string_view AFolder) override
    {
        TCatalogSnapshot fetching;
        {
            const std::lock_guard lock(FLock);
            // FWorker stays set from here until the main thread has joined it, so a second call is
            // dropped even when the result has been delivered but not yet handled.
            if (FWorker)
                return;
            // Starting from the current snapshot keeps the last catalog, its counts and its fetch
            // time visible while the new fetch runs.
            fetching = FSnapshot;
        }
        // Must come before Start: a quick worker could deliver first, and the fetching state would
        // then overwrite its result.
        Publish(InState(std::move(fetching), TCatalogState::csFetching, TCatalogFailure::cfNone));
        auto worker = std::make_unique<TRefreshWorker>(*this, AFolder);
        auto* started = worker.get();
        {
            const std::lock_guard lock(FLock);
            FWorker = std::move(worker);
        }
        started->Start();
    }

    void Cancel() override
    {
        // After the join no delivery can come in any more, so the state read below is final. If it
        // is still csFetching, the worker ended without delivering; if it is csReady or csFailed,
        // that result stands and nothing is published.
        JoinWorker();
        TCatalogSnapshot cancelled;
        {
            const std::lock_guard lock(FLock);
            if (FSnapshot.State != TCatalogState::csFetching)
                return;
            cancelled = FSnapshot;
        }
        Publish(InState(std::move(cancelled), TCatalogState::csFailed, TCatalogFailure::cfCancelled));
    }

    bool IsRefreshing() const override
    {
        const std::lock_guard lock(FLock);
        return static_cast<bool>(FWorker);
    }

    TCatalogSnapshot Snapshot() const override
    {
        const std::lock_guard lock(FLock);
        return FSnapshot;
    }

    /// Worker thread: a failure keeps the catalog of the last success.
    void Deliver(TCatalogSnapshot ASnapshot)
    {
        {
            const std::lock_guard lock(FLock);
            // Only the catalog and the data that belongs to it are taken over. State, failure and
            // error text remain those of the failed fetch.
            if (ASnapshot.State == TCatalogState::csFailed) {
                ASnapshot.Catalog = FSnapshot.Catalog;
                ASnapshot.Counts = FSnapshot.Counts;
                ASnapshot.FetchedAt = FSnapshot.FetchedAt;
                ASnapshot.InstalledJson = FSnapshot.InstalledJson;
                ASnapshot.RemoteJson = FSnapshot.RemoteJson;
            }
            // Set before Publish, so that the next notification joins the worker, whether it was
            // already waiting or is queued by the call below.
            FWorkerDone = true;
        }
        Publish(std::move(ASnapshot));
    }

private:
    struct TSubscription
    {
        // Serves only as a key for comparison and is never dereferenced.
        const void* Owner;
        // Shared, so that the copied list in NotifySubscribers keeps a function alive while it
        // runs, even if its subscription is removed or replaced meanwhile.
        std::shared_ptr<TCatalogChangedProc> Handler;
    };

    /// Any thread. One notification is on its way at a time and carries whatever is current when it arrives.
    void Publish(TCatalogSnapshot ASnapshot)
    {
        {
            const std::lock_guard lock(FLock);
            FSnapshot = std::move(ASnapshot);
            // A queued notification reads FSnapshot only when it runs. If csFetching and then
            // csReady are published before that, subscribers are called once, with csReady.
            if (FPosted)
                return;
            FPosted = true;
        }
        FQueued.Queue([this] { Notified(); });
    }

    void Notified()
    {
        bool workerDone = false;
        {
            const std::lock_guard lock(FLock);
            // Cleared before the snapshot is read, so a change published from now on queues a
            // notification of its own and is not lost.
            FPosted = false;
            workerDone = std::exchange(FWorkerDone, false);
        }
        // Joined before the handlers run, so that they see IsRefreshing as false and may start the
        // next Refresh themselves.
        if (workerDone)
            JoinWorker();
        NotifySubscribers();
    }

    /// A handler may unsubscribe itself or others; one whose owner has gone by its turn is skipped.
    void NotifySubscribers()
    {
        TCatalogSnapshot snapshot;
        std::vector<TSubscription> subscriptions;
        {
            // Handlers are called on copies and without the lock, because the mutex is not
            // recursive and a handler may well call Subscribe, Unsubscribe or Snapshot.
            const std::lock_guard lock(FLock);
            snapshot = FSnapshot;
            subscriptions = FSubscriptions;
        }
        for (const auto& subscription : subscriptions) {
            bool stillSubscribed = false;
            {
                // Looked up anew before each call, since an earlier handler may have removed this
                // owner. The check goes by owner only: one whose handler was replaced during the
                // round still gets the old one this time.
                const std::lock_guard lock(FLock);
                stillSubscribed = std::any_of(FSubscriptions.begin(), FSubscriptions.end(),
                                              [&](const auto& other) { return other.Owner == subscription.Owner; });
            }
            if (stillSubscribed)
                (*subscription.Handler)(snapshot);
        }
    }

    // Deliver takes FLock on the worker thread, so waiting for the worker with the lock held would
    // deadlock.
    void JoinWorker() { JoinOutsideLock(FLock, FWorker); }

    mutable std::mutex FLock;
    std::vector<TSubscription> FSubscriptions;
    TCatalogSnapshot FSnapshot;
    bool FPosted = false;
    bool FWorkerDone = false;
    std::unique_ptr<TRefreshWorker> FWorker;
    TQueuedCalls FQueued; // last, so that calls still waiting go before anything they use
};

void TRefreshWorker::Execute()
{
    TCatalogSnapshot snapshot;
    // Exceptions become a failed snapshot, so that subscribers do not stay in csFetching when an
    // answer cannot be loaded.
    try {
        snapshot = Fetch();
    } catch (const EProductCatalogError& error) {
        snapshot = FailedFetch(ExceptionClassName(error) + ": " + error.Reason());
    } catch (const std::exception& error) {
        snapshot = FailedFetch(Loc::DescribeError(error));
    }
    // A stopped worker drops its result, even a complete one; Cancel then finds csFetching and
    // reports the cancellation.
    if (!Terminated())
        FOwner.Deliver(std::move(snapshot));
}

TCatalogSnapshot TRefreshWorker::Fetch()
{
    const auto installed = Cli().ListInstalled();
    // Checked after each tms call, so a stop during the first skips the second. The failure built
    // for a stopped worker goes nowhere, as Execute does not deliver it.
    if (Terminated() || !installed.Succeeded())
        return FailedFetch(installed, "tms list -json -detailed");
    const auto remote = Cli().ListRemote();
    if (Terminated() || !remote.Succeeded())
        return FailedFetch(remote, "tms list-remote -json");
    auto catalog = NewSmartSetupCatalog();
    catalog->LoadFromJson(installed.Output, remote.Output);
    TCatalogSnapshot snapshot;
    snapshot.State = TCatalogState::csReady;
    // Read before the next line moves the catalog away.
    snapshot.Counts = catalog->Counts();
    snapshot.Catalog = std::move(catalog);
    snapshot.FetchedAt = CurrentTime();
    snapshot.InstalledJson = installed.Output;
    snapshot.RemoteJson = remote.Output;
    snapshot.EncodingFlawed = installed.EncodingFlawed || remote.EncodingFlawed;
    return snapshot;
}

} // namespace

TRef<ISmartSetupRefresher> NewSmartSetupRefresher()
{
    return MakeRef<TSmartSetupRefresher>();
}

Loc::TBilingual CatalogFailureText(const TCatalogSnapshot& ASnapshot)
{
    switch (ASnapshot.Failure) {
    case TCatalogFailure::cfReported:
        return ASnapshot.ErrorText;
    case TCatalogFailure::cfCancelled:
        return Loc::FormatBoth("Refresh.Cancelled", "The refresh was cancelled.");
    case TCatalogFailure::cfNone:
        break;
    }
    return {};
}

} // namespace Kelm::SmartSetup
