/*
 * Merges the two JSON answers of tms into one record per product id and serves lookups, lists,
 * counts and ticks from the result. Loading parses both answers, merges them in a temporary map
 * and then copies the records into a vector sorted ignoring case, beside an index ordered by exact
 * id. Walks use the vector, while lookups by id search the index. The tick count is kept in step
 * with the ticks, so loading, selecting and clearing must each maintain both.
 */
#include "smartsetup/engine/Kelm.SmartSetup.Model.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <utility>

namespace Kelm::SmartSetup {
namespace {

/// A member's text; the default when it is missing, null or no string.
std::string TextOf(const TJson& AObject, std::string_view AName, const std::string& ADefault = {})
{
    const auto* value = AObject.Find(AName);
    return value && value->IsString() ? value->AsString() : ADefault;
}

// Only a JSON true counts: a missing member, null, the number 1 or the text "true" all read as
// false.
bool BoolOf(const TJson& AObject, std::string_view AName)
{
    const auto* value = AObject.Find(AName);
    return value && value->IsBool() && value->AsBool();
}

/// A member that must be an object when it is there; an empty object when it is absent or null.
const TJson& ObjectMember(const TJson& AObject, std::string_view AName, std::string_view AWhere)
{
    // Static because the function returns a reference, and callers loop over its members after the
    // call has ended.
    static const TJson empty = TJson::Object();
    const auto* value = AObject.Find(AName);
    if (!value || value->IsNull())
        return empty;
    if (!value->IsObject())
        throw EProductCatalogError(
            Loc::FormatBoth("Catalog.MemberNotObject", "\"%s\" of %s is not a JSON object.", AName, AWhere));
    return *value;
}

/// Nothing for an empty answer. ACommand is the tms command that gave it.
std::optional<TJson> ParseAnswer(std::string_view AText, std::string_view ACommand)
{
    const auto trimmed = TrimView(AText);
    if (trimmed.empty())
        return std::nullopt;
    auto json = TJson::TryParse(trimmed);
    // The message quotes no more than the first 200 characters, so that a long answer does not
    // flood it.
    if (!json)
        throw EProductCatalogError(
            Loc::FormatBoth("Catalog.NotJson", "%s output is not valid JSON: %s", ACommand, Utf16Left(trimmed, 200)));
    if (!json->IsObject())
        throw EProductCatalogError(Loc::FormatBoth("Catalog.NotObject", "%s output is not a JSON object.", ACommand));
    return json;
}

// An IDE whose value is not an object is kept without platforms. An "ides" or "platforms" member
// of the wrong type instead throws through `ObjectMember` and ends the whole load.
std::vector<TProductIde> ReadIdes(const TJson& AProduct, std::string_view AId)
{
    std::vector<TProductIde> ides;
    for (const auto& ide : ObjectMember(AProduct, "ides", AId).Members()) {
        TProductIde entry{ide.Name, {}};
        if (ide.Value.IsObject())
            for (const auto& platform : ObjectMember(ide.Value, "platforms", ide.Name).Members())
                entry.Platforms.push_back({platform.Name, BoolOf(platform.Value, "built"),
                                           BoolOf(platform.Value, "registered"),
                                           TextOf(platform.Value, "registered_items")});
        ides.push_back(std::move(entry));
    }
    return ides;
}

// Ids that differ only in letter case are equal here. The sorts that use it are therefore stable
// ones, fed in exact order, so that such ids always come out in the same sequence.
bool LessIgnoringCase(std::string_view A, std::string_view B)
{
    return CompareText(A, B) < 0;
}

class TSmartSetupCatalog : public TInterfacedObject<ISmartSetupCatalog>
{
public:
    void LoadFromJson(std::string_view AInstalledJson, std::string_view ARemoteJson) override
    {
        // Parsing and merging touch only local variables, and `Keep` comes last. A bad answer, or
        // a bad "ides" member found while merging, thus throws with the previous products still in
        // place.
        const auto remote = ParseAnswer(ARemoteJson, "list-remote");
        const auto installed = ParseAnswer(AInstalledJson, "list");
        TProducts products;
        // The remote answer must go first: `MergeInstalled` fills the name and server only where
        // they are still empty, so the server's texts win. With the order reversed, the installed
        // version type would lose to the remote one.
        if (remote)
            for (const auto& [id, value] : remote->Members())
                MergeRemote(Entry(products, id), value);
        if (installed)
            for (const auto& [id, value] : installed->Members())
                MergeInstalled(Entry(products, id), value);
        Keep(products);
    }

    bool TryGetProduct(std::string_view AId, TProductInfo& AInfo) const override
    {
        const auto* product = Find(AId);
        // An unknown id also resets AInfo, so the caller never keeps data of an earlier product.
        AInfo = product ? *product : TProductInfo{};
        return product != nullptr;
    }

    std::vector<TProductInfo> All() const override { return FSorted; }

    void ForEach(const std::function<void(const TProductInfo&)>& AVisit) const override
    {
        for (const auto& product : FSorted)
            AVisit(product);
    }

    TCatalogCounts Counts() const override
    {
        auto counts = FFixedCounts;
        counts.Selected = FSelectedCount;
        return counts;
    }

    std::vector<std::string> Servers() const override
    {
        std::vector<std::string> servers;
        ForEachByExactId([&](const TProductInfo& AProduct) {
            // The comparison is exact, so two servers that differ only in letter case both stay in
            // the list.
            if (!AProduct.Server.empty() && std::find(servers.begin(), servers.end(), AProduct.Server) == servers.end())
                servers.push_back(AProduct.Server);
        });
        std::stable_sort(servers.begin(), servers.end(), LessIgnoringCase);
        return servers;
    }

    void SetSelected(std::string_view AId, bool AValue) override
    {
        if (auto* product = Find(AId))
            Select(*product, AValue);
    }

    bool IsSelected(std::string_view AId) const override
    {
        const auto* product = Find(AId);
        return product && product->Selected;
    }

    std::vector<std::string> SelectedIds() const override
    {
        std::vector<std::string> ids;
        // Saves the walk over the whole catalog when nothing is ticked, which relies on the count
        // being exact.
        if (FSelectedCount == 0)
            return ids;
        ForEachByExactId([&](const TProductInfo& AProduct) {
            if (AProduct.Selected)
                ids.push_back(AProduct.Id);
        });
        std::stable_sort(ids.begin(), ids.end(), LessIgnoringCase);
        return ids;
    }

    void ClearSelection() override
    {
        for (auto& product : FSorted)
            product.Selected = false;
        FSelectedCount = 0;
    }

    // Adds to the ticks already set here and clears none. If the source has A, B and C ticked and
    // this catalog knows only A and C, both get ticked and the result is 1. Without a source
    // nothing is missing.
    int CarrySelection(const ISmartSetupCatalog* ASource) override
    {
        if (!ASource)
            return 0;
        int missing = 0;
        for (const auto& id : ASource->SelectedIds()) {
            if (auto* product = Find(id))
                Select(*product, true);
            else
                ++missing;
        }
        return missing;
    }

private:
    using TProducts = std::map<std::string, TProductInfo, std::less<>>;

    static TProductInfo& Entry(TProducts& AProducts, const std::string& AId)
    {
        // The subscript creates the record on first sight and finds it again afterwards, which is
        // how both answers end up in one record for the same id.
        auto& product = AProducts[AId];
        product.Id = AId;
        return product;
    }

    /// A product value that is not an object reads as one without members.
    static void MergeRemote(TProductInfo& AProduct, const TJson& AValue)
    {
        AProduct.Available = true;
        AProduct.RemoteVersion = TextOf(AValue, "version");
        // Passing the present value as the default means that a member missing from the answer
        // leaves it unchanged.
        AProduct.VersionType = TextOf(AValue, "version_type", AProduct.VersionType);
        AProduct.Name = TextOf(AValue, "name", AProduct.Name);
        AProduct.LicenseStatus = TextOf(AValue, "license_status");
        AProduct.VendorId = TextOf(AValue, "vendor_id");
        AProduct.Server = TextOf(AValue, "server", AProduct.Server);
        AProduct.Description = TextOf(AValue, "description");
        AProduct.Url = TextOf(AValue, "url");
    }

    static void MergeInstalled(TProductInfo& AProduct, const TJson& AValue)
    {
        AProduct.Installed = true;
        AProduct.InstalledVersion = TextOf(AValue, "version");
        // The installed type replaces the remote one if the answer has it; otherwise the remote
        // one stays.
        AProduct.VersionType = TextOf(AValue, "version_type", AProduct.VersionType);
        if (AProduct.Name.empty())
            AProduct.Name = TextOf(AValue, "name");
        if (AProduct.Server.empty())
            AProduct.Server = TextOf(AValue, "server");
        AProduct.Pinned = BoolOf(AValue, "pinned");
        // The check is needed because `ReadIdes` looks up members of the value as an object.
        AProduct.Ides = AValue.IsObject() ? ReadIdes(AValue, AProduct.Id) : std::vector<TProductIde>{};
    }

    // The products window walks all products at each keystroke in its search box. Copied in the order of that walk,
    // they and their texts lie one after the other in memory, which a list of tens of thousands reads far faster than
    // the nodes of the map in which they were merged.
    void Keep(const TProducts& AProducts)
    {
        // Pointers are sorted instead of whole records. They point into AProducts, so they must
        // not outlive this call. The map hands them out by exact id, which the stable sort
        // preserves among ids equal but for case.
        std::vector<const TProductInfo*> order;
        for (const auto& [id, product] : AProducts)
            order.push_back(&product);
        std::stable_sort(order.begin(), order.end(),
                         [](const TProductInfo* A, const TProductInfo* B) { return LessIgnoringCase(A->Id, B->Id); });
        FSorted.clear();
        FSorted.reserve(order.size());
        FFixedCounts = {};
        // Freshly merged records carry no tick, so zero is the matching count. Ticks of the former
        // content are gone after a load; `CarrySelection` can bring them over from another
        // catalog.
        FSelectedCount = 0;
        for (const auto* product : order) {
            FSorted.push_back(*product);
            ++FFixedCounts.Total;
            FFixedCounts.Installed += product->Installed;
            FFixedCounts.Updatable += product->Status() == TProductStatus::psUpdateAvailable;
            FFixedCounts.Pinned += product->Pinned;
        }
        // The index can be built only once `FSorted` is complete, since its order comes from the
        // ids found there. For the ids "B" and "a", `FSorted` holds a, B, while by exact bytes "B"
        // comes first, so the index becomes 1, 0.
        FByExactId.resize(FSorted.size());
        std::iota(FByExactId.begin(), FByExactId.end(), std::size_t{0});
        std::ranges::sort(FByExactId, std::less<>(), [this](std::size_t AIndex) { return IdAt(AIndex); });
    }

    std::string_view IdAt(std::size_t AIndex) const { return FSorted[AIndex].Id; }

    // Binary search over the index, exact in letter case. The pointer leads into `FSorted` and is
    // valid until the next load; null means that the id is unknown.
    const TProductInfo* Find(std::string_view AId) const
    {
        const auto found = std::ranges::lower_bound(FByExactId, AId, std::less<>(),
                                                    [this](std::size_t AIndex) { return IdAt(AIndex); });
        return found != FByExactId.end() && IdAt(*found) == AId ? &FSorted[*found] : nullptr;
    }

    // Shares the search above. Casting const away is allowed because this overload is called only
    // on a catalog that is not const.
    TProductInfo* Find(std::string_view AId) { return const_cast<TProductInfo*>(std::as_const(*this).Find(AId)); }

    /// By exact id: the order in which the lists of ids and servers, sorted ignoring case afterwards, meet them.
    void ForEachByExactId(const std::function<void(const TProductInfo&)>& AVisit) const
    {
        for (const auto index : FByExactId)
            AVisit(FSorted[index]);
    }

    void Select(TProductInfo& AProduct, bool AValue)
    {
        // Adds the difference, so repeating a choice does not count twice: ticking a ticked
        // product adds 1 - 1 = 0, unticking it adds 0 - 1 = -1.
        FSelectedCount += int(AValue) - int(AProduct.Selected);
        AProduct.Selected = AValue;
    }

    /// Sorted by id ignoring case, as `All` gives them.
    std::vector<TProductInfo> FSorted;
    /// Indexes into `FSorted`, ordered by exact id.
    std::vector<std::size_t> FByExactId;
    /// `Counts` without the selection, which alone changes after loading.
    TCatalogCounts FFixedCounts;
    // Equals the number of ticked products in `FSorted`. A tick written without going through
    // `Select` would make `Counts` wrong and could let `SelectedIds` return nothing.
    int FSelectedCount = 0;
};

} // namespace

// The order of the tests matters: without a remote version there is nothing to compare, so an
// installed product is unknown, not up to date. An installed version newer than the remote one
// counts as up to date.
TProductStatus TProductInfo::Status() const
{
    if (!Installed)
        return TProductStatus::psNotInstalled;
    if (RemoteVersion.empty())
        return TProductStatus::psUnknown;
    return CompareVersions(InstalledVersion, RemoteVersion) < 0 ? TProductStatus::psUpdateAvailable
                                                                : TProductStatus::psUpToDate;
}

// For "a.b.c" this gives "a.b" and `ShortName` gives "c". An id without a dot has no group and is
// its own short name.
std::string TProductInfo::GroupPath() const
{
    const auto dot = Id.rfind('.');
    return dot == std::string::npos ? std::string() : Id.substr(0, dot);
}

std::string TProductInfo::ShortName() const
{
    const auto dot = Id.rfind('.');
    return dot == std::string::npos ? Id : Id.substr(dot + 1);
}

TRef<ISmartSetupCatalog> NewSmartSetupCatalog()
{
    return MakeRef<TSmartSetupCatalog>();
}

bool IsSafeProductId(std::string_view AId)
{
    // The test for empty comes first because AId[0] needs a character. A NUL is refused as well,
    // since interfaces that take C strings would end the id there.
    return !AId.empty() && AId != "." && AId != ".." && AId.find_first_of("/\\") == std::string_view::npos &&
           AId[0] != '-' && AId.find('\0') == std::string_view::npos;
}

} // namespace Kelm::SmartSetup
