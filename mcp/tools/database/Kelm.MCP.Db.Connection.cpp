#include "mcp/tools/database/Kelm.MCP.Db.Connection.h"

#include "mcp/tools/database/Kelm.MCP.Db.Secrets.h"
#include "platform/os/DataProtection.h"
#include "platform/runtime/Encoding.h"

namespace Kelm::Mcp {

namespace {

std::string Protect(std::string_view ASecret)
{
    return Base64Encode(ProtectData(Encode(ASecret, encUtf16LE)));
}

std::optional<std::string> Unprotect(std::string_view AStored)
{
    const auto bytes = Base64Decode(AStored);
    const auto plain = bytes ? UnprotectData(*bytes) : std::nullopt;
    return plain ? std::optional(Decode(*plain, encUtf16LE)) : std::nullopt;
}

void RemoveParam(std::vector<TDbExtraParam>& AParams, std::string_view AName)
{
    std::erase_if(AParams, [&](const auto& AParam) { return SameText(AParam.Name, AName); });
}

void LoadPassword(TDbConnection& AConn, const TJson& AObject)
{
    const std::string& stored = AObject["passwordProtected"].AsString();
    const auto password = stored.empty() ? AObject["password"].AsString() : Unprotect(stored);
    AConn.Password = password.value_or("");
    AConn.ForeignPassword = password ? "" : stored;
}

void LoadParams(TDbConnection& AConn, const TJson& AObject)
{
    AConn.Params.clear();
    AConn.ForeignParams.clear();
    for (const auto& [name, value] : AObject["params"].Members()) {
        RemoveParam(AConn.Params, name);
        if (!name.empty() && !value.Text().empty())
            AConn.Params.push_back({name, value.Text()});
    }
    for (const auto& [name, stored] : AObject["paramsProtected"].Members()) {
        const auto value = Unprotect(stored.AsString());
        if (!value)
            AConn.ForeignParams[name] = stored.AsString();
        RemoveParam(AConn.Params, name);
        AConn.Params.push_back({name, value.value_or("")});
    }
}

void AddParams(TJson& AObject, const TDbConnection& AConn)
{
    auto plain = TJson::Object();
    auto secret = TJson::Object();
    for (const auto& [name, value] : AConn.Params) {
        // Protected values are read last, so an earlier one must not outlive its replacement.
        secret.Remove(name);
        if (value.empty() && AConn.ForeignParams.contains(name))
            secret.Add(name, AConn.ForeignParams.at(name));
        else if (!value.empty() && (IsSecretParamName(name) || HoldsSecret(value)))
            secret.Add(name, Protect(value));
        else if (!name.empty())
            plain.Add(name, value);
    }
    AObject.Add("params", std::move(plain));
    if (secret.Count() > 0)
        AObject.Add("paramsProtected", std::move(secret));
}

} // namespace

void TDbConnection::LoadFromJson(const TJson& AObject)
{
    if (const auto& id = AObject["id"].AsString(); !TrimView(id).empty())
        Id = id;
    Name = AObject["name"].AsString();
    Enabled = AObject["enabled"].AsBool();
    DriverId = AObject["driverId"].AsString();
    Server = AObject["server"].AsString();
    Port = AObject["port"].AsInt();
    UserName = AObject["user"].AsString();
    VendorLib = AObject["vendorLib"].AsString();
    LoadPassword(*this, AObject);
    LoadParams(*this, AObject);

    Databases.clear();
    for (const auto& item : AObject["databases"].Items())
        if (const auto database = Trim(item.Text()); !database.empty() && !IndexOfText(Databases, database))
            Databases.push_back(database);
}

TJson TDbConnection::ToJson() const
{
    auto object = TJson::Object({{"id", Id},
                                 {"name", Name},
                                 {"enabled", Enabled},
                                 {"driverId", DriverId},
                                 {"server", Server},
                                 {"port", Port},
                                 {"user", UserName},
                                 {"passwordProtected", Password.empty() ? ForeignPassword : Protect(Password)},
                                 {"vendorLib", VendorLib}});
    AddParams(object, *this);
    object.Add("databases", TJson::ArrayOf(Databases));
    return object;
}

std::string TDbConnection::WithoutSecrets(std::string_view AText) const
{
    std::string text = MaskSecretsInText(AText, Password);
    for (const auto& [name, value] : Params)
        if (IsSecretParamName(name))
            text = MaskSecretsInText(text, value);
    return text;
}

std::string TDbConnection::ScopeName(TDbScope AScope)
{
    constexpr const char* names[] = {"System", "Group", "Project"};
    return names[AScope];
}

} // namespace Kelm::Mcp
