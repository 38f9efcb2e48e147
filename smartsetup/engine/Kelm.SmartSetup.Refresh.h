// Fetches the product catalog on a worker thread and publishes every change of its state to subscribers on the main
// thread. A failed fetch keeps the catalog that was known before it. Notifications are coalesced: several changes
// before the main thread gets to them reach each subscriber once, with the latest state.
//
// The interface is for the main thread only; the worker touches the refresher only to deliver its result.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/DateTime.h"
#include "smartsetup/engine/Kelm.SmartSetup.Model.h"

#include <functional>

namespace Kelm::SmartSetup {

enum class TCatalogState { csNever, csFetching, csReady, csFailed };
enum class TCatalogFailure { cfNone, cfReported, cfCancelled };

struct TCatalogSnapshot
{
    TCatalogState State = TCatalogState::csNever;
    TCatalogFailure Failure = TCatalogFailure::cfNone;
    TRef<ISmartSetupCatalog> Catalog; ///< The newest catalog that loaded; kept through later failures.
    TCatalogCounts Counts;
    TTimePoint FetchedAt{};
    Loc::TBilingual ErrorText;
    std::string InstalledJson; ///< The raw answers behind Catalog.
    std::string RemoteJson;
    bool EncodingFlawed = false;

    bool HasCatalog() const { return static_cast<bool>(Catalog); }
};

using TCatalogChangedProc = std::function<void(const TCatalogSnapshot&)>;

struct ISmartSetupRefresher : virtual IInterface
{
    static constexpr TGuid Iid{"{7B2D4F60-9A81-4C35-B0E7-4D16C8F29A5E}"};

    /// Replaces the handler of an owner that is subscribed already.
    virtual void Subscribe(const void* AOwner, TCatalogChangedProc AHandler) = 0;
    virtual void Unsubscribe(const void* AOwner) = 0;
    /// Does nothing while a fetch runs.
    virtual void Refresh(std::string_view AFolder) = 0;
    /// Stops a running fetch and publishes the cancelled state.
    virtual void Cancel() = 0;
    /// Also true after the worker delivered, until the main thread has handled that.
    virtual bool IsRefreshing() const = 0;
    virtual TCatalogSnapshot Snapshot() const = 0;
};

TRef<ISmartSetupRefresher> NewSmartSetupRefresher();

/// The line shown and logged for a failed snapshot.
Loc::TBilingual CatalogFailureText(const TCatalogSnapshot& ASnapshot);

} // namespace Kelm::SmartSetup
