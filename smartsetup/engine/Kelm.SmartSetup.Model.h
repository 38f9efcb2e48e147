// The product catalog: which TMS products the servers offer, which are installed in which versions, built and
// registered for which IDEs and platforms, and which the user has ticked. Filled once from tms's two list answers,
// then read and its selection changed on one thread at a time (the worker hands it over inside a snapshot).
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Interface.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::SmartSetup {

enum class TProductStatus { psNotInstalled, psUpToDate, psUpdateAvailable, psUnknown };

struct TProductPlatform
{
    std::string Name;
    bool Built = false;
    bool Registered = false;
    std::string RegisteredItems;
};

struct TProductIde
{
    std::string Name;
    std::vector<TProductPlatform> Platforms;
};

struct TProductInfo
{
    std::string Id;
    std::string Name;
    std::string InstalledVersion;
    std::string RemoteVersion;
    std::string VersionType;
    std::string LicenseStatus;
    std::string VendorId;
    std::string Server;
    std::string Description;
    std::string Url;
    bool Pinned = false;
    bool Installed = false;
    bool Available = false;
    std::vector<TProductIde> Ides;
    bool Selected = false; ///< The tick of the products window.

    TProductStatus Status() const;
    /// The id up to its last ".", empty without one: the group of the products window.
    std::string GroupPath() const;
    /// The id after its last ".".
    std::string ShortName() const;
};

struct TCatalogCounts
{
    int Total = 0;
    int Installed = 0;
    int Updatable = 0;
    int Pinned = 0;
    int Selected = 0;
};

/// A product list that cannot be read. The message is English; the window shows the reason in its language.
class EProductCatalogError : public Exception
{
public:
    explicit EProductCatalogError(Loc::TBilingual AReason) : Exception(AReason.English), FReason(std::move(AReason)) {}
    const Loc::TBilingual& Reason() const { return FReason; }

private:
    Loc::TBilingual FReason;
};

struct ISmartSetupCatalog : virtual IInterface
{
    static constexpr TGuid Iid{"{0C4E7A91-6B53-4F18-8D22-9E5A3F70C6B4}"};

    /// Both answers are parsed before anything changes; an empty answer contributes nothing.
    virtual void LoadFromJson(std::string_view AInstalledJson, std::string_view ARemoteJson) = 0;
    virtual bool TryGetProduct(std::string_view AId, TProductInfo& AInfo) const = 0;
    /// Sorted by id, ignoring letter case.
    virtual std::vector<TProductInfo> All() const = 0;
    /// Visits the products in the order of `All` without copying them; AVisit must not change the catalog.
    virtual void ForEach(const std::function<void(const TProductInfo&)>& AVisit) const = 0;
    virtual TCatalogCounts Counts() const = 0;
    /// The distinct non-empty servers, sorted ignoring letter case.
    virtual std::vector<std::string> Servers() const = 0;
    virtual void SetSelected(std::string_view AId, bool AValue) = 0;
    virtual bool IsSelected(std::string_view AId) const = 0;
    virtual std::vector<std::string> SelectedIds() const = 0;
    virtual void ClearSelection() = 0;
    /// Selects here what the source has selected; the number of those ids that this catalog lacks.
    virtual int CarrySelection(const ISmartSetupCatalog* ASource) = 0;
};

TRef<ISmartSetupCatalog> NewSmartSetupCatalog();

/// Whether an id from tms's answers may become a path segment or an argument of tms: not empty, "." or "..", without
/// "/" or "\", and not starting with "-", which tms would read as an option.
bool IsSafeProductId(std::string_view AId);

} // namespace Kelm::SmartSetup
