#include "mcp/tools/database/Kelm.MCP.Db.Connection.h"

#include "mcp/tools/database/Kelm.MCP.Db.Secrets.h"
#include "mcp/tools/database/Kelm.MCP.Db.Wordings.h"
#include "platform/os/DataProtection.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Hash.h"

namespace Kelm::Mcp {

namespace {

void RemoveParam(std::vector<TDbExtraParam>& AParams, std::string_view AName)
{
    std::erase_if(AParams, [&](const auto& AParam) { return SameText(AParam.Name, AName); });
}

/// The plain parameters of a "params" object as a connection reads them: without empty names and values, and of a
/// repeated name the last.
std::vector<TDbExtraParam> ReadPlainParams(const TJson& AParams)
{
    std::vector<TDbExtraParam> params;
    for (const auto& [name, value] : AParams.Members()) {
        RemoveParam(params, name);
        if (!name.empty() && !value.Text().empty())
            params.push_back({name, value.Text()});
    }
    return params;
}

/// The databases of a "databases" array as a connection reads them: trimmed, without empty or repeated names.
TStringArray ReadDatabases(const TJson& ADatabases)
{
    TStringArray databases;
    for (const auto& item : ADatabases.Items())
        if (auto database = Trim(item.Text()); !database.empty() && !IndexOfText(databases, database))
            databases.push_back(std::move(database));
    return databases;
}

/// What a connection's protected secrets are bound to: all that decides where they are sent. The scope files are
/// plain text that a tool, a checkout or a download may have written; a password copied into another entry, or left
/// in one whose server, user, library, databases or parameters were changed in the file, must not reach that other
/// place, so it no longer decrypts there. Saving the connection binds its secrets anew.
std::string SecretBinding(const TDbConnection& AConn, const TJson& APlainParams)
{
    auto params = TJson::Array();
    for (const auto& [name, value] : ReadPlainParams(APlainParams))
        params.Append(TJson::Array({name, value}));
    const auto target = TJson::Array({AConn.DriverId, AConn.Server, AConn.Port, AConn.UserName, AConn.VendorLib,
                                      TJson::ArrayOf(ReadDatabases(TJson::ArrayOf(AConn.Databases))), params});
    return "Kelm database connection " + HashHex(haSha256, target.ToString());
}

std::string Protect(std::string_view ASecret, std::string_view ABinding)
{
    return Base64Encode(ProtectData(Encode(ASecret, encUtf16LE), ABinding));
}

/// A secret protected without a binding, as older versions stored them, is taken only from the user's own file.
std::optional<std::string> Unprotect(std::string_view AStored, std::string_view ABinding, TDbScope AScope)
{
    const auto bytes = Base64Decode(AStored);
    const auto label = bytes ? ProtectedDataDescription(*bytes) : std::nullopt;
    if (!label || (*label != ABinding && !(label->empty() && AScope == dsSystem)))
        return std::nullopt;
    const auto plain = UnprotectData(*bytes);
    return plain ? std::optional(Decode(*plain, encUtf16LE)) : std::nullopt;
}

void LoadPassword(TDbConnection& AConn, const TJson& AObject, std::string_view ABinding)
{
    const std::string& stored = AObject["passwordProtected"].AsString();
    const auto password = stored.empty() ? AObject["password"].AsString() : Unprotect(stored, ABinding, AConn.Scope);
    AConn.Password = password.value_or("");
    AConn.ForeignPassword = password ? "" : stored;
}

void LoadProtectedParams(TDbConnection& AConn, const TJson& AObject, std::string_view ABinding)
{
    AConn.ForeignParams.clear();
    for (const auto& [name, stored] : AObject["paramsProtected"].Members()) {
        const auto value = Unprotect(stored.AsString(), ABinding, AConn.Scope);
        if (!value)
            AConn.ForeignParams[name] = stored.AsString();
        RemoveParam(AConn.Params, name);
        AConn.Params.push_back({name, value.value_or("")});
    }
}

/// The parameters as a scope file keeps them: in the clear, or protected when they hold a secret.
struct TStoredParams
{
    TJson Plain = TJson::Object();
    std::vector<TDbExtraParam> Secret;
};

TStoredParams StoredParams(const TDbConnection& AConn)
{
    TStoredParams stored;
    for (const auto& [name, value] : AConn.Params) {
        // Protected values are read last, so an earlier one must not outlive its replacement.
        std::erase_if(stored.Secret, [&](const TDbExtraParam& AOther) { return AOther.Name == name; });
        if ((value.empty() && AConn.ForeignParams.contains(name)) ||
            (!value.empty() && (IsSecretParamName(name) || HoldsSecret(value))))
            stored.Secret.push_back({name, value});
        else if (!name.empty())
            stored.Plain.Add(name, value);
    }
    return stored;
}

/// A secret that another user, machine or connection protected is written back as it came while it stays empty.
std::string StoredSecret(const std::string& AValue, const std::string& AForeign, std::string_view ABinding)
{
    return AValue.empty() ? AForeign : Protect(AValue, ABinding);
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
    Databases = ReadDatabases(AObject["databases"]);
    Params = ReadPlainParams(AObject["params"]);
    const auto binding = SecretBinding(*this, AObject["params"]);
    LoadPassword(*this, AObject, binding);
    LoadProtectedParams(*this, AObject, binding);
}

TJson TDbConnection::ToJson() const
{
    auto params = StoredParams(*this);
    const auto binding = SecretBinding(*this, params.Plain);
    auto object = TJson::Object({{"id", Id},
                                 {"name", Name},
                                 {"enabled", Enabled},
                                 {"driverId", DriverId},
                                 {"server", Server},
                                 {"port", Port},
                                 {"user", UserName},
                                 {"passwordProtected", StoredSecret(Password, ForeignPassword, binding)},
                                 {"vendorLib", VendorLib},
                                 {"params", std::move(params.Plain)}});
    if (!params.Secret.empty()) {
        auto secret = TJson::Object();
        for (const auto& [name, value] : params.Secret)
            secret.Add(name, StoredSecret(value, value.empty() ? ForeignParams.at(name) : "", binding));
        object.Add("paramsProtected", std::move(secret));
    }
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
    return std::string(DbWordings::Scopes[AScope].English);
}

} // namespace Kelm::Mcp
