#include "smartsetup/engine/Kelm.SmartSetup.Model.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <algorithm>
#include <map>
#include <optional>

namespace Kelm::SmartSetup {
namespace {

/// A member's text; the default when it is missing, null or no string.
std::string TextOf(const TJson& AObject, std::string_view AName, const std::string& ADefault = {})
{
    const auto* value = AObject.Find(AName);
    return value && value->IsString() ? value->AsString() : ADefault;
}

bool BoolOf(const TJson& AObject, std::string_view AName)
{
    const auto* value = AObject.Find(AName);
    return value && value->IsBool() && value->AsBool();
}

/// A member that must be an object when it is there; an empty object when it is absent or null.
const TJson& ObjectMember(const TJson& AObject, std::string_view AName, std::string_view AWhere)
{
    static const TJson empty = TJson::Object();
    const auto* value = AObject.Find(AName);
    if (!value || value->IsNull())
        return empty;
    if (!value->IsObject())
        throw EProductCatalogError(Format("\"%s\" of %s is not a JSON object.", AName, AWhere));
    return *value;
}

/// Nothing for an empty answer.
std::optional<TJson> ParseAnswer(std::string_view AText, std::string_view ALabel)
{
    const auto trimmed = TrimView(AText);
    if (trimmed.empty())
        return std::nullopt;
    auto json = TJson::TryParse(trimmed);
    if (!json)
        throw EProductCatalogError(Format("%s is not valid JSON: %s", ALabel, Utf16Left(trimmed, 200)));
    if (!json->IsObject())
        throw EProductCatalogError(Format("%s is not a JSON object.", ALabel));
    return json;
}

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

bool LessIgnoringCase(std::string_view A, std::string_view B)
{
    return CompareText(A, B) < 0;
}

class TSmartSetupCatalog : public TInterfacedObject<ISmartSetupCatalog>
{
public:
    void LoadFromJson(std::string_view AInstalledJson, std::string_view ARemoteJson) override
    {
        const auto remote = ParseAnswer(ARemoteJson, "list-remote output");
        const auto installed = ParseAnswer(AInstalledJson, "list output");
        std::map<std::string, TProductInfo, std::less<>> products;
        if (remote)
            for (const auto& [id, value] : remote->Members())
                MergeRemote(Entry(products, id), value);
        if (installed)
            for (const auto& [id, value] : installed->Members())
                MergeInstalled(Entry(products, id), value);
        FProducts = std::move(products);
    }

    bool TryGetProduct(std::string_view AId, TProductInfo& AInfo) const override
    {
        const auto found = FProducts.find(AId);
        AInfo = found != FProducts.end() ? found->second : TProductInfo{};
        return found != FProducts.end();
    }

    std::vector<TProductInfo> All() const override
    {
        std::vector<TProductInfo> all;
        all.reserve(FProducts.size());
        for (const auto& [id, product] : FProducts)
            all.push_back(product);
        std::stable_sort(all.begin(), all.end(),
                         [](const auto& a, const auto& b) { return LessIgnoringCase(a.Id, b.Id); });
        return all;
    }

    TCatalogCounts Counts() const override
    {
        TCatalogCounts counts;
        for (const auto& [id, product] : FProducts) {
            ++counts.Total;
            counts.Installed += product.Installed;
            counts.Updatable += product.Status() == TProductStatus::psUpdateAvailable;
            counts.Pinned += product.Pinned;
            counts.Selected += product.Selected;
        }
        return counts;
    }

    std::vector<std::string> Servers() const override
    {
        std::vector<std::string> servers;
        for (const auto& [id, product] : FProducts)
            if (!product.Server.empty() && std::find(servers.begin(), servers.end(), product.Server) == servers.end())
                servers.push_back(product.Server);
        std::stable_sort(servers.begin(), servers.end(), LessIgnoringCase);
        return servers;
    }

    void SetSelected(std::string_view AId, bool AValue) override
    {
        if (const auto found = FProducts.find(AId); found != FProducts.end())
            found->second.Selected = AValue;
    }

    bool IsSelected(std::string_view AId) const override
    {
        const auto found = FProducts.find(AId);
        return found != FProducts.end() && found->second.Selected;
    }

    std::vector<std::string> SelectedIds() const override
    {
        std::vector<std::string> ids;
        for (const auto& [id, product] : FProducts)
            if (product.Selected)
                ids.push_back(id);
        std::stable_sort(ids.begin(), ids.end(), LessIgnoringCase);
        return ids;
    }

    void ClearSelection() override
    {
        for (auto& [id, product] : FProducts)
            product.Selected = false;
    }

    int CarrySelection(const ISmartSetupCatalog* ASource) override
    {
        if (!ASource)
            return 0;
        int missing = 0;
        for (const auto& id : ASource->SelectedIds()) {
            if (const auto found = FProducts.find(id); found != FProducts.end())
                found->second.Selected = true;
            else
                ++missing;
        }
        return missing;
    }

private:
    using TProducts = std::map<std::string, TProductInfo, std::less<>>;

    static TProductInfo& Entry(TProducts& AProducts, const std::string& AId)
    {
        auto& product = AProducts[AId];
        product.Id = AId;
        return product;
    }

    /// A product value that is not an object reads as one without members.
    static void MergeRemote(TProductInfo& AProduct, const TJson& AValue)
    {
        AProduct.Available = true;
        AProduct.RemoteVersion = TextOf(AValue, "version");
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
        AProduct.VersionType = TextOf(AValue, "version_type", AProduct.VersionType);
        if (AProduct.Name.empty())
            AProduct.Name = TextOf(AValue, "name");
        if (AProduct.Server.empty())
            AProduct.Server = TextOf(AValue, "server");
        AProduct.Pinned = BoolOf(AValue, "pinned");
        AProduct.Ides = AValue.IsObject() ? ReadIdes(AValue, AProduct.Id) : std::vector<TProductIde>{};
    }

    TProducts FProducts;
};

} // namespace

TProductStatus TProductInfo::Status() const
{
    if (!Installed)
        return TProductStatus::psNotInstalled;
    if (RemoteVersion.empty())
        return TProductStatus::psUnknown;
    return CompareVersions(InstalledVersion, RemoteVersion) < 0 ? TProductStatus::psUpdateAvailable
                                                                : TProductStatus::psUpToDate;
}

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
    return !AId.empty() && AId != "." && AId != ".." && AId.find_first_of("/\\") == std::string_view::npos &&
           AId[0] != '-' && AId.find('\0') == std::string_view::npos;
}

} // namespace Kelm::SmartSetup
