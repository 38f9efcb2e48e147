#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/database/Kelm.MCP.Db.Schema.Provider.h"
#include "mcp/tools/database/Kelm.MCP.Db.Session.h"
#include "mcp/tools/database/Kelm.MCP.Db.Wordings.h"

namespace Kelm::Mcp {

namespace {

constexpr char Description[] =
    "Explores the schema of the connection established with db_connect. Read-only and available in every "
    "access mode, including readonly - it runs fixed queries, never SQL supplied by the caller. Actions: "
    "list_tables, describe (columns), indexes, foreign_keys, ddl. \"schema\" defaults to the connected "
    "database and is required when connected without one. Works with every driver: engines with a dedicated "
    "dialect (currently MySQL) answer from their system catalog and give the richest detail (type, nullable, "
    "default, auto-increment, charset, collation, comment); all others answer from the driver metadata API - "
    "coarser but complete for that driver. The \"source\" field of the answer tells you which was used. "
    "\"ddl\" needs a dialect that can produce a CREATE statement; where that is missing it says so instead "
    "of guessing one.";

TStringArray Actions()
{
    return {"list_tables", "describe", "indexes", "foreign_keys", "ddl"};
}

struct TSchemaArgs
{
    TArg<std::string> Action{"action", Join(Actions(), " | "), RequiredWordedByTool, Actions()};
    TArg<std::string> Table{"table", "Table or view name. Required for every action except list_tables."};
    TArg<std::string> Schema{
        "schema",
        "Schema (database) to inspect. Defaults to the database of the session; required if the session has none."};
};

std::string ResolveSchemaName(const TArg<std::string>& ASchema, const TDbSessionLease& ASession)
{
    std::string schema = Trim(ArgString(ASchema));
    if (schema.empty() && ASession.Info.Database.empty())
        throw EToolRefusal(std::string(DbWordings::NoSchema.English));
    if (schema.empty())
        schema = ASession.Connection.DefaultSchema();
    if (schema.empty())
        schema = ASession.Info.Database;
    if (!IsUsableIdentifier(schema))
        throw EToolRefusal(Format(DbWordings::UnusableSchema.English, schema));
    return schema;
}

std::string RequireTableName(const TArg<std::string>& ATable, const std::string& AAction)
{
    std::string table = Trim(ArgString(ATable));
    if (table.empty())
        throw EToolRefusal(Format(DbWordings::TableRequired.English, AAction));
    if (!IsUsableIdentifier(table))
        throw EToolRefusal(Format(DbWordings::UnusableTable.English, table));
    return table;
}

void AddObjectFacts(TJson& AAnswer, TDbSchemaProvider& AProvider, const std::string& AAction,
                    const TDbObjectName& AName, const std::string& ADriverId)
{
    const std::string objectType = AProvider.ObjectType(AName);
    if (objectType.empty())
        throw EToolRefusal(Format(DbWordings::NoSuchObject.English, AName.Table, AName.Schema));
    AAnswer.Add("table", AName.Table);
    AAnswer.Add("objectType", objectType);

    if (AAction == "describe")
        AAnswer.Add("columns", AProvider.Describe(AName));
    else if (AAction == "indexes")
        AAnswer.Add("indexes", AProvider.Indexes(AName));
    else if (AAction == "foreign_keys")
        AAnswer.Add("foreignKeys", AProvider.ForeignKeys(AName));
    else if (AProvider.SupportsDdl())
        AAnswer.Add("ddl", AProvider.Ddl(AName, objectType));
    else
        throw EToolRefusal(Format(DbWordings::NoDdl.English, ADriverId));
}

TMcpToolResult ExploreSchema(const TSchemaArgs& AArgs)
{
    const std::string action = LowerCase(Trim(ArgString(AArgs.Action)));
    if (action.empty())
        return JsonErrorResult(DbWordings::ActionRequired.English);
    const TDbSessionLease session = AcquireDbSession();
    if (!IndexOfText(Actions(), action))
        return JsonErrorResult(Format(DbWordings::UnknownAction.English, action));

    const std::string schema = ResolveSchemaName(AArgs.Schema, session);
    const std::string& driverId = session.Info.DriverId;
    const auto provider = CreateSchemaProvider(driverId, session.Connection);
    auto answer = TJson::Object(
        {{"schema", schema}, {"action", action}, {"driver", driverId}, {"source", provider->SourceName()}});
    if (action == "list_tables")
        answer.Add("tables", provider->ListTables(schema));
    else
        AddObjectFacts(answer, *provider, action, {schema, RequireTableName(AArgs.Table, action)}, driverId);
    return JsonResult(answer);
}

} // namespace

void RegisterDbSchemaTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DbErrorText);
    ARegistry.Add({.Name = "db_schema",
                   .Description = Description,
                   .Annotations = {.ReadOnly = true, .OpenWorld = true},
                   .ReturnType = mrtJson},
                  ExploreSchema);
}

} // namespace Kelm::Mcp
