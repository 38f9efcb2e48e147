#include "mcp/tools/database/Kelm.MCP.Db.Connector.h"

#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/tools/database/Kelm.MCP.Db.ClientLibrary.h"
#include "mcp/tools/database/Kelm.MCP.Db.Wordings.h"
#include "platform/os/Path.h"
#include "platform/runtime/TimeLimits.h"

#include <fmt/format.h>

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

/// The file that SQLite opens for the name: it takes "file:" names as addresses, whose path may be percent-encoded.
std::string SqliteFileOf(std::string_view ADatabase)
{
    if (!StartsWithText(ADatabase, "file:"))
        return std::string(ADatabase);
    auto path = ADatabase.substr(5);
    path = path.substr(0, std::min(path.find_first_of("?#"), path.size()));
    if (path.starts_with("//")) {
        path.remove_prefix(2);
        path.remove_prefix(std::min(path.find('/'), path.size()));
    }
    std::string decoded;
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] == '%' && i + 2 < path.size() && IsHexDigit(path[i + 1]) && IsHexDigit(path[i + 2])) {
            decoded += static_cast<char>(std::stoi(std::string(path.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else
            decoded += path[i];
    return decoded;
}

/// The local file that the driver opens, or nothing for a database that a server keeps. A Firebird name may begin
/// with the server's name and a colon.
std::optional<std::string> DatabaseFileOf(std::string_view ADriverId, std::string_view ADatabase)
{
    const auto database = TrimView(ADatabase);
    if (database.empty() || database == ":memory:")
        return std::nullopt;
    if (SameText(ADriverId, "SQLite"))
        return SqliteFileOf(database);
    if (!MatchText(ADriverId, {"FB", "IB"}))
        return std::nullopt;
    const auto colon = database.find(':');
    return std::string(colon != std::string_view::npos && colon > 1 ? database.substr(colon + 1) : database);
}

/// A connection whose database is a settings file would create or overwrite it, so it is refused before it opens.
void RequireOrdinaryDatabaseFile(const TDbConnection& AConn, const TConnectionParams& AParams)
{
    const auto file = DatabaseFileOf(AConn.DriverId, AParams.Get("Database"));
    if (!file)
        return;
    if (const auto refusal = EngineFileRefusal(*file); !refusal.empty())
        throw EDatabaseError(
            Format(DbWordings::DatabaseFileRefused.English, *file, AConn.Name, RefusalReason(refusal)));
}

/// The ODBC driver manager saves a file DSN, and a driver may trace or log, outside the write layer of this process.
void RequireNoSettingsFileWrittenOnConnect(const TDbConnection& AConn, const TConnectionParams& AParams)
{
    for (const auto& file : FilesNamedByConnection(AConn.DriverId, AParams))
        if (const auto refusal = EngineFileRefusal(file); !refusal.empty())
            throw EDatabaseError(
                Format(DbWordings::ConnectionWritesFile.English, AConn.Name, file, RefusalReason(refusal)));
}

/// Besides the database itself: a Firebird database names its secondary files, shadows and difference file, and a
/// backup that names none writes "<database>.delta".
TStringArray FilesTheDatabaseNames(TFDConnection& AConnection, std::string_view ADriverId, const std::string& AFile)
{
    if (!MatchText(ADriverId, {"FB", "IB"}))
        return {};
    TStringArray files{AFile + ".delta"};
    for (const auto& row : AConnection.QueryAll("SELECT RDB$FILE_NAME FROM RDB$FILES").Rows)
        if (auto name = Trim(ValueText(row.at(0))); !name.empty())
            files.push_back(IsAbsolutePath(name) ? name : CombinePath(ExtractFileDir(AFile), name));
    return files;
}

} // namespace

std::string EngineFileRefusal(const std::string& AFile)
{
    auto refusal = ConfigFileRefusal(ExpandFileName(AFile));
    return refusal.empty() ? ConfigFileRefusal(AFile) : refusal;
}

void RequireNoSettingsFileOfDatabase(TFDConnection& AConnection, std::string_view ADriverId, std::string_view ADatabase)
{
    const auto database = DatabaseFileOf(ADriverId, ADatabase);
    if (!database)
        return;
    // Not normalised: the engine resolves a ".." after a link where the link's target lies.
    const auto& file = *database;
    for (const auto& written : FilesTheDatabaseNames(AConnection, ADriverId, file))
        if (const auto refusal = EngineFileRefusal(written); !refusal.empty())
            throw EDatabaseError(Format(DbWordings::DatabaseWritesFile.English, file, written, RefusalReason(refusal)));
}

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
            RequireClientLibraryConsent(AConn, AConn.VendorLib);
            SetVendorLib(AConn.DriverId, AConn.VendorLib);
        }
        auto params = ConnectionParamsOf(AConn, ADatabase);
        for (const auto& library : LibrariesNamedByConnection(AConn.DriverId, params))
            RequireClientLibraryConsent(AConn, library);
        RequireOrdinaryDatabaseFile(AConn, params);
        RequireNoSettingsFileWrittenOnConnect(AConn, params);
        const auto database = params.Get("Database");
        auto connection = std::make_unique<TFDConnection>(AConn.DriverId, std::move(params), AAccess);
        RequireNoSettingsFileOfDatabase(*connection, AConn.DriverId, database);
        return connection;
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
