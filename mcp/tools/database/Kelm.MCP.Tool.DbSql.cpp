#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/database/Kelm.MCP.Db.Connector.h"
#include "mcp/tools/database/Kelm.MCP.Db.Session.h"
#include "mcp/tools/database/Kelm.MCP.Db.Statements.h"
#include "mcp/tools/database/Kelm.MCP.Db.Wordings.h"
#include "platform/os/Path.h"

#include <ranges>

namespace Kelm::Mcp {

namespace {

constexpr int DefaultMaxRows = 200;
constexpr int HighestMaxRows = 10000;

constexpr char Description[] =
    "Executes SQL against the connection established with db_connect. Every statement is classified (read / "
    "write / ddl / dangerous) and checked against the access mode of the session: readonly allows only "
    "SELECT/SHOW/EXPLAIN/DESCRIBE/USE/TABLE/VALUES, readwrite adds INSERT/UPDATE/DELETE/REPLACE, transaction "
    "control and session SET, full adds DDL and privilege/server statements (CALL, GRANT, LOAD DATA, SELECT "
    "... INTO OUTFILE/DUMPFILE). A WITH statement is classified by its main statement after the CTE "
    "definitions. Comments and string literals are blanked before classification, so the leading keyword "
    "cannot be hidden; MySQL executable comments /*! ... */ and hints /*+ ... */ count as code, because the "
    "server runs them. A statement that reads differently depending on the SQL dialect is rejected: a "
    "backslash right before a quote (as in 'C:\\'; write a quote inside a string as ''), # outside a string "
    "(a comment in MySQL, an operator in PostgreSQL; comment with \"-- \"), or -- not followed by a space "
    "(MySQL reads 1--1 as 1 - -1; write \"-- \" for a comment). Several statements in one \"sql\" value are "
    "rejected unless script=true, which requires full mode. Result sets come back as {columns, rows, "
    "rowCount, truncated} with typed values (numbers as numbers, dates as ISO-8601, binary base64 or a size "
    "placeholder); writes as {affectedRows}. Call db_connect first.";

constexpr std::pair<TSqlDialectFlag, Loc::TWording> AmbiguityHints[] = {{sdBackslashEscape, DbWordings::BackslashHint},
                                                                        {sdHashComment, DbWordings::HashHint},
                                                                        {sdDashComment, DbWordings::DashHint}};

struct TSqlArgs
{
    TArg<std::string> Sql{"sql",
                          "The SQL statement. With script=true: several statements separated by the current delimiter.",
                          RequiredWordedByTool};
    TArg<TJson> Params{
        "params",
        "JSON object with named bind parameters, e.g. {\"id\": 42}. Names match :id in the SQL. Unknown names "
        "are ignored."};
    TArg<int> MaxRows{
        "maxRows",
        "Row cap for result sets (default 200, allowed 1..10000). \"truncated\" in the result tells you whether "
        "more rows exist."};
    TArg<bool> Script{
        "script", "Execute several statements (default false). Requires access mode full. DELIMITER is honoured, so "
                  "procedures and triggers can be created."};
    TArg<bool> StopOnError{"stopOnError", "Script only: stop at the first failing statement (default true)."};
    TArg<bool> Transaction{"transaction",
                           "Script only: run everything in one transaction and roll back on error (default false)."};
};

std::string DialectAmbiguityMessage(TSqlDialectFlags AFlags)
{
    // Each hint takes the ones after it, so that the Kelm tab reads them back one by one.
    std::string hints;
    for (const auto& [flag, hint] : std::views::reverse(AmbiguityHints))
        if (AFlags & flag)
            hints = Format(RuntimePattern(hint.English), hints);
    return Format(DbWordings::DialectAmbiguity.English, hints);
}

TSqlOptions ReadOptions(const TSqlArgs& AArgs)
{
    TSqlOptions options;
    options.StopOnError = ArgBool(AArgs.StopOnError, true);
    options.Transaction = ArgBool(AArgs.Transaction);
    options.MaxRows = ArgInt(AArgs.MaxRows, DefaultMaxRows, 1, HighestMaxRows);
    if (const std::string text = Trim(ArgString(AArgs.Params)); !text.empty()) {
        const auto object = TJson::TryParse(text);
        if (!object || !object->IsObject())
            throw EToolRefusal(std::string(DbWordings::ParamsNotObject.English));
        options.Params = ParamsFromJson(*object);
    }
    return options;
}

using TFraming = std::function<std::string(const std::string&)>;

/// An engine in this process, or a server that runs as this user, writes a file that a statement names with the
/// user's rights; a relative name may be taken from the working folder or from the database's.
void RequireNoSettingsFileWritten(const std::string& AText, const TDbSessionLease& ASession, const TFraming& AFramed)
{
    try {
        RequireNoSettingsFileOfDatabase(ASession.Connection, ASession.Info.DriverId, ASession.Info.Database);
    } catch (const EDatabaseError& error) {
        throw EToolRefusal(AFramed(error.what()));
    }
    const auto databaseFolder = ExtractFileDir(ASession.Info.Database);
    for (const auto& file : FilesNamedToWrite(AText, ASession.Connection.Dialect()))
        // Not normalised: the server resolves a ".." after a link where the link's target lies.
        for (const auto& path : {file, IsAbsolutePath(file) ? file : CombinePath(databaseFolder, file)})
            if (const auto refusal = EngineFileRefusal(path); !refusal.empty())
                throw EToolRefusal(
                    AFramed(Format(DbWordings::StatementWritesFile.English, file, RefusalReason(refusal))));
}

/// Throws the refusal, which AFramed makes of the reason, unless the session's mode allows the statement.
TSqlStatement CheckStatementAllowed(std::string AText, const TDbSessionLease& ASession, const TFraming& AFramed)
{
    const bool runsBatches = ASession.Connection.Dialect() == SqlServerDialect;
    const TSqlCategory category = runsBatches ? ClassifySqlBatch(AText) : ClassifySql(AText);
    if (category == scUnknown)
        throw EToolRefusal(AFramed(Format(DbWordings::NotRecognised.English, LeadingKeyword(AText))));
    if (!CategoryAllowed(category, MaxCategoryForMode(ASession.Info.AccessMode)))
        throw EToolRefusal(AFramed(Format(DbWordings::NotAllowed.English, SqlCategoryName(category),
                                          AccessModeName(ASession.Info.AccessMode))));
    // SQLite's ODBC driver lets statements load extensions, which SQLite's own library refuses and no other engine
    // knows. A function's name may be quoted in several ways, so any mention counts where ODBC reaches the database.
    const bool reachedThroughOdbc = runsBatches;
    if (reachedThroughOdbc && ContainsText(AText, "load_extension"))
        throw EToolRefusal(AFramed(std::string(DbWordings::StatementLoadsLibrary.English)));
    RequireNoSettingsFileWritten(AText, ASession, AFramed);
    return {std::move(AText), category};
}

TJson RunSingle(const std::string& ASql, const TDbSessionLease& ASession, const TSqlOptions& AOptions)
{
    if (HasSeveralStatements(ASql))
        throw EToolRefusal(std::string(DbWordings::SeveralStatements.English));
    const TSqlStatement statement =
        CheckStatementAllowed(ASql, ASession, [](const std::string& AReason) { return "Error: " + AReason; });
    TJson answer = ExecuteSqlStatement(ASession.Connection, statement, AOptions);
    answer.Add("category", SqlCategoryName(statement.Category));
    answer.Add("accessMode", AccessModeName(ASession.Info.AccessMode));
    return answer;
}

TJson RunScript(const std::string& ASql, const TDbSessionLease& ASession, const TSqlOptions& AOptions)
{
    if (ASession.Info.AccessMode != damFull)
        throw EToolRefusal(Format(DbWordings::ScriptNeedsFull.English, AccessModeName(ASession.Info.AccessMode)));
    TStringArray texts = SplitSqlScript(ASql, ASession.Connection.Dialect());
    if (texts.empty())
        throw EToolRefusal(std::string(DbWordings::EmptyScript.English));

    std::vector<TSqlStatement> statements;
    for (auto& text : texts) {
        const auto framed = [&](const std::string& AReason) {
            return Format(DbWordings::ScriptStatement.English, std::to_string(statements.size() + 1),
                          std::to_string(texts.size()), AReason);
        };
        statements.push_back(CheckStatementAllowed(std::move(text), ASession, framed));
    }
    return ExecuteSqlScript(ASession.Connection, statements, AOptions);
}

TMcpToolResult RunSql(const TSqlArgs& AArgs)
{
    const std::string sql = ArgString(AArgs.Sql);
    if (TrimView(sql).empty())
        return JsonErrorResult(DbWordings::SqlRequired.English);
    // Held from the checks to the end, so that no reconnect can slip another mode in between.
    const TDbSessionLease session = AcquireDbSession();
    const bool isScript = ArgBool(AArgs.Script);
    TSqlOptions options = ReadOptions(AArgs);
    options.MayWrite = session.Info.AccessMode != damReadOnly;
    if (const TSqlDialectFlags ambiguity = DialectAmbiguity(sql))
        return JsonErrorResult(DialectAmbiguityMessage(ambiguity));
    return JsonResult(isScript ? RunScript(sql, session, options) : RunSingle(sql, session, options));
}

} // namespace

void RegisterDbSqlTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DbErrorText);
    ARegistry.Add({.Name = "db_sql",
                   .Description = Description,
                   .Annotations = {.Destructive = true, .OpenWorld = true},
                   .ReturnType = mrtJson},
                  RunSql);
}

} // namespace Kelm::Mcp
