#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/database/Kelm.MCP.Db.Session.h"
#include "mcp/tools/database/Kelm.MCP.Db.Statements.h"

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

constexpr std::pair<TSqlDialectFlag, const char*> AmbiguityHints[] = {
    {sdBackslashEscape,
     " A backslash escapes a quote in MySQL, but not in PostgreSQL or with NO_BACKSLASH_ESCAPES: write a quote inside a string as '' instead of \\', and avoid a backslash right before the closing quote."},
    {sdHashComment,
     " # starts a comment in MySQL, but is an operator in PostgreSQL (#, #>, #>>, #-): start comments with \"-- \" (two dashes and a space) and use the function form of such an operator (e.g. jsonb_extract_path)."},
    {sdDashComment,
     " -- starts a comment in PostgreSQL even without a space after it, in MySQL only with one (1--1 is 1 - -1 there): write \"-- \" with a space for a comment and put a space between minus signs (1 - -1)."}};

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
    std::string message =
        R"(Error: "sql" reads differently depending on the SQL dialect, so it cannot be classified safely.)";
    for (const auto& [flag, hint] : AmbiguityHints)
        if (AFlags & flag)
            message += hint;
    return message;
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
            throw EToolRefusal(R"(Error: "params" must be a JSON object.)");
        options.Params = ParamsFromJson(*object);
    }
    return options;
}

/// Throws the refusal, which starts with APrefix, unless the session's mode allows the statement.
TSqlStatement CheckStatementAllowed(std::string AText, const TDbSessionLease& ASession, std::string_view APrefix)
{
    const bool runsBatches = ASession.Connection.Dialect() == SqlServerDialect;
    const TSqlCategory category = runsBatches ? ClassifySqlBatch(AText) : ClassifySql(AText);
    if (category == scUnknown)
        throw EToolRefusal(fmt::format(
            "{}statement not recognised (leading keyword \"{}\"). It is rejected because the classifier cannot tell what it would do.",
            APrefix, LeadingKeyword(AText)));
    if (!CategoryAllowed(category, MaxCategoryForMode(ASession.Info.AccessMode)))
        throw EToolRefusal(fmt::format(
            "{}statement is classified as \"{}\", which the current access mode \"{}\" does not allow. Reconnect with db_connect using a higher mode (readonly < readwrite < full).",
            APrefix, SqlCategoryName(category), AccessModeName(ASession.Info.AccessMode)));
    return {std::move(AText), category};
}

TJson RunSingle(const std::string& ASql, const TDbSessionLease& ASession, const TSqlOptions& AOptions)
{
    if (HasSeveralStatements(ASql))
        throw EToolRefusal(
            "Error: \"sql\" contains more than one statement. Set script=true (requires access mode full) to run a "
            "multi-statement script.");
    const TSqlStatement statement = CheckStatementAllowed(ASql, ASession, "Error: ");
    TJson answer = ExecuteSqlStatement(ASession.Connection, statement, AOptions);
    answer.Add("category", SqlCategoryName(statement.Category));
    answer.Add("accessMode", AccessModeName(ASession.Info.AccessMode));
    return answer;
}

TJson RunScript(const std::string& ASql, const TDbSessionLease& ASession, const TSqlOptions& AOptions)
{
    if (ASession.Info.AccessMode != damFull)
        throw EToolRefusal(fmt::format(
            "Error: script=true requires access mode full, but the session is \"{}\". Reconnect with db_connect using mode=full.",
            AccessModeName(ASession.Info.AccessMode)));
    TStringArray texts = SplitSqlScript(ASql, ASession.Connection.Dialect());
    if (texts.empty())
        throw EToolRefusal("Error: the script contains no statement.");

    std::vector<TSqlStatement> statements;
    for (auto& text : texts) {
        const auto prefix = fmt::format("Error: statement {} of {}: ", statements.size() + 1, texts.size());
        statements.push_back(CheckStatementAllowed(std::move(text), ASession, prefix));
    }
    return ExecuteSqlScript(ASession.Connection, statements, AOptions);
}

TMcpToolResult RunSql(const TSqlArgs& AArgs)
{
    const std::string sql = ArgString(AArgs.Sql);
    if (TrimView(sql).empty())
        return JsonErrorResult(R"(Error: "sql" is required.)");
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
    ARegistry.Add({.Name = "db_sql",
                   .Description = Description,
                   .Annotations = {.Destructive = true, .OpenWorld = true},
                   .ReturnType = mrtJson},
                  RunSql);
}

} // namespace Kelm::Mcp
