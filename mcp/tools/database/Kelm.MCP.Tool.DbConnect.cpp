#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/database/Kelm.MCP.Db.Secrets.h"
#include "mcp/tools/database/Kelm.MCP.Db.Session.h"
#include "mcp/tools/database/Kelm.MCP.Db.Store.h"
#include "mcp/tools/database/Kelm.MCP.Db.Wordings.h"

namespace Kelm::Mcp {

namespace {

constexpr char Description[] =
    "Connects to a database using a connection defined in the MCP Server window, tab \"DB-Connections\". "
    "Connections live in <scope>.db.json files (System / Group / Project; the most specific scope wins). "
    "Pass the connection NAME - there is no connection string parameter, so no credentials travel through "
    "the conversation. Omit \"database\" to connect without one, which is what you need to create a new "
    "schema. The access mode is stored on the session and gates db_sql: readonly allows only reading "
    "statements, readwrite adds data changes, full adds DDL and privilege/server statements (the statement "
    "lists are in the db_sql description). Connecting again replaces the previous connection. An unknown or "
    "disabled name is an error, and its answer carries a \"connections\" array describing EVERY known "
    "connection - enabled and disabled alike - with status, scope, driver, server, port, user, database "
    "names and the extra parameters. Passwords are never included, and parameter values that look like "
    "secrets are masked. Call it with an empty name to obtain that inventory alone (no error, nothing is "
    "connected): it also tells you the driver and server to write code against.";

constexpr char PickOneHint[] =
    "Nothing was connected. Pass one of these names as \"connection\"; a disabled one can only be enabled by "
    "the user.";
constexpr char NoConnectionsHint[] =
    R"(No connections are configured - ask the user to add one in the MCP Server window, tab "DB-Connections".)";
constexpr char ConnectedMessage[] = "Connected. db_sql and db_schema are available.";
constexpr char ConnectedToServerMessage[] =
    "Connected without a database. db_sql and db_schema are available; use fully qualified names or CREATE "
    "DATABASE to start a new schema.";

struct TConnectArgs
{
    TArg<std::string> Connection{"connection", R"(Name of the connection as shown in the "DB-Connections" tab.)",
                                 Required};
    TArg<std::string> Database{
        "database",
        "One of the database names stored on that connection. Omit for a connection without a database (required "
        "to create a new schema)."};
    TArg<std::string> Mode{"mode", "readonly (default) | readwrite | full. Gates what db_sql will execute."};
};

TJson ConnectionEntryJson(const TDbConnection& AConn)
{
    auto entry = TJson::Object({{"name", AConn.Name},
                                {"enabled", AConn.Enabled},
                                {"status", AConn.Enabled ? "enabled" : "disabled"},
                                {"scope", TDbConnection::ScopeName(AConn.Scope)}});
    if (AConn.Shadowed)
        entry.Add("shadowed", true);
    entry.Add("driver", AConn.DriverId);
    entry.Add("server", MaskSecretsInText(AConn.Server));
    if (AConn.Port > 0)
        entry.Add("port", AConn.Port);
    entry.Add("user", AConn.UserName);
    if (!AConn.VendorLib.empty())
        entry.Add("vendorLib", AConn.VendorLib);
    entry.Add("databases", TJson::ArrayOf(AConn.Databases));

    auto params = TJson::Object();
    for (const auto& [name, value] : AConn.Params)
        params.Set(name, IsSecretParamName(name) ? SecretMask : AConn.WithoutSecrets(value));
    entry.Add("params", std::move(params));
    return entry;
}

TJson ConnectionInventory()
{
    return TJson::ArrayOf(TDbStore::Snapshot(), ConnectionEntryJson);
}

TMcpToolResult InventoryAnswer()
{
    const TJson inventory = ConnectionInventory();
    return JsonResult(
        TJson::Object({{"connections", inventory}, {"hint", inventory.Count() > 0 ? PickOneHint : NoConnectionsHint}}));
}

TMcpToolResult ConnectionsErrorResult(std::string_view AMessage)
{
    return JsonErrorResultWith(AMessage, TJson::Object({{"connections", ConnectionInventory()}}));
}

std::string KnownConnectionNames()
{
    TStringArray names;
    for (const auto& connection : TDbStore::Snapshot())
        names.push_back(connection.Name + (connection.Shadowed  ? " (shadowed)"
                                           : connection.Enabled ? ""
                                                                : " (disabled)"));
    return names.empty() ? std::string(DbWordings::NoConnectionNames.English) : Join(names, ", ");
}

std::string StoredDatabaseNames(const TDbConnection& AConn)
{
    TStringArray names;
    for (const auto& name : AConn.Databases)
        names.push_back(name.find_first_of(" ,\"") == name.npos ? name : '"' + ReplaceAll(name, "\"", "\"\"") + '"');
    return names.empty() ? std::string(DbWordings::NoStoredDatabases.English) : Join(names, ",");
}

TDbConnection RequireEnabledConnection(const std::string& AName)
{
    auto connection = TDbStore::FindByName(AName);
    if (!connection)
        throw EToolRefusal(
            ConnectionsErrorResult(Format(DbWordings::NoSuchConnection.English, AName, KnownConnectionNames())));
    if (!connection->Enabled)
        throw EToolRefusal(ConnectionsErrorResult(Format(DbWordings::ConnectionDisabled.English, connection->Name)));
    return std::move(*connection);
}

/// In the stored spelling: where names differ by case, any other would be a database that the user has not listed.
std::string RequireStoredDatabase(const TDbConnection& AConn, const std::string& AName)
{
    if (AName.empty())
        return "";
    if (const auto index = IndexOfText(AConn.Databases, AName))
        return AConn.Databases[*index];
    throw EToolRefusal(Format(DbWordings::DatabaseNotStored.English, AName, AConn.Name, StoredDatabaseNames(AConn)));
}

TMcpToolResult ConnectedAnswer(const TDbSessionInfo& ASession)
{
    auto answer = TJson::Object({{"connected", true},
                                 {"connection", ASession.ConnectionName},
                                 {"driver", ASession.DriverId},
                                 {"database", ASession.Database},
                                 {"accessMode", AccessModeName(ASession.AccessMode)}});
    if (!ASession.ServerVersion.empty())
        answer.Add("serverVersion", ASession.ServerVersion);
    answer.Add("message", ASession.Database.empty() ? ConnectedToServerMessage : ConnectedMessage);
    return JsonResult(answer);
}

TMcpToolResult Connect(const TConnectArgs& AArgs)
{
    const std::string name = Trim(ArgString(AArgs.Connection));
    if (name.empty())
        return InventoryAnswer();
    const std::string modeText = Trim(ArgString(AArgs.Mode));
    const auto mode = TryParseAccessMode(modeText);
    if (!mode)
        return JsonErrorResult(Format(DbWordings::UnknownMode.English, modeText));

    const TDbConnection connection = RequireEnabledConnection(name);
    const std::string database = RequireStoredDatabase(connection, Trim(ArgString(AArgs.Database)));
    try {
        return ConnectedAnswer(OpenDbSession(connection, database, *mode));
    } catch (const EDatabaseError& error) {
        return JsonErrorResult(Format(DbWordings::CouldNotConnect.English, error.Message()));
    }
}

} // namespace

void RegisterDbConnectTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DbErrorText);
    ARegistry.Add({.Name = "db_connect",
                   .Description = Description,
                   .Annotations = {.Idempotent = true, .OpenWorld = true},
                   .ReturnType = mrtJson},
                  Connect);
}

} // namespace Kelm::Mcp
