#include "mcp/tools/database/Kelm.MCP.Db.Connector.h"

#include "mcp/tools/database/Kelm.MCP.Db.ClientLibrary.h"
#include "mcp/tools/database/Kelm.MCP.Db.Wordings.h"
#include "platform/runtime/TimeLimits.h"

namespace Kelm::Mcp {

namespace {

std::string DefaultCharacterSet(std::string_view ADriverId)
{
    return SameText(ADriverId, "MySQL") ? "utf8mb4" : MatchText(ADriverId, {"PG", "IB", "FB"}) ? "UTF8" : "";
}

/// Zero would mean no limit at all.
std::string LoginTimeoutSeconds()
{
    const auto limit = std::chrono::ceil<std::chrono::seconds>(TimeLimits::Mcp::DbLogin.Value());
    return std::to_string(std::max<std::int64_t>(1, limit.count()));
}

} // namespace

TStringArray AvailableDriverIds()
{
    return DriverIds();
}

bool IsDriverAvailable(std::string_view ADriverId)
{
    return IndexOfText(AvailableDriverIds(), ADriverId).has_value();
}

TConnectionParams ConnectionParamsOf(const TDbConnection& AConn, std::string_view ADatabase)
{
    TConnectionParams params;
    params.Set("Server", AConn.Server);
    params.Set("Port", AConn.Port > 0 ? std::to_string(AConn.Port) : "");
    params.Set("User_Name", AConn.UserName);
    params.Set("Password", AConn.Password);
    params.Set("LoginTimeout", LoginTimeoutSeconds());
    params.Set("Database", Trim(ADatabase));
    params.Set("CharacterSet", DefaultCharacterSet(AConn.DriverId));
    for (const auto& [name, value] : AConn.Params)
        params.Set(Trim(name), value);
    return params;
}

std::unique_ptr<TFDConnection> OpenDbConnection(const TDbConnection& AConn, std::string_view ADatabase,
                                                TDbAccess AAccess)
{
    if (!IsDriverAvailable(AConn.DriverId))
        throw EDatabaseError(
            Format(DbWordings::NotInThisBuild.English, AConn.DriverId, Join(AvailableDriverIds(), ", ")));
    try {
        if (!AConn.VendorLib.empty()) {
            RequireClientLibraryConsent(AConn);
            SetVendorLib(AConn.DriverId, AConn.VendorLib);
        }
        return std::make_unique<TFDConnection>(AConn.DriverId, ConnectionParamsOf(AConn, ADatabase), AAccess);
    } catch (const EDatabaseError& error) {
        throw EDatabaseError(AConn.WithoutSecrets(error.what()));
    }
}

std::string QueryServerVersion(TFDConnection& AConnection)
{
    try {
        const TDataSet version = AConnection.QueryAll("SELECT VERSION()");
        return version.Rows.empty() ? "" : ValueText(version.Rows[0][0]);
    } catch (const EDatabaseError&) {
        return "";
    }
}

TDbTestResult TestDbConnection(const TDbConnection& AConn, std::string_view ADatabase)
{
    try {
        return {.Success = true,
                .ServerInfo = QueryServerVersion(*OpenDbConnection(AConn, ADatabase, TDbAccess::ReadOnly))};
    } catch (const std::exception& error) {
        return {.ErrorText = error.what()};
    }
}

} // namespace Kelm::Mcp
