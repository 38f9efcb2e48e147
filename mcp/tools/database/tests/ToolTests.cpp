#include "common/plugin/Kelm.Plugin.Services.h"
#include "common/plugin/Kelm.Plugin.SettingsFiles.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/tools/database/tests/DbToolServer.h"
#include "platform/os/DataProtection.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/TimeLimits.h"

#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using Testing::TJsonArgument;

constexpr char NoSession[] = "Error: no active database connection. Call db_connect first.";

class TDbToolTest : public TDbToolServer
{
protected:
    explicit TDbToolTest(const std::string& ADriverId)
        : Engine(Testing::TTestEngine::Of(ADriverId)), Params(Engine.NewDatabase()), Stored(Store(ADriverId, Params))
    {
        Testing::CreateSampleTables(*Direct());
    }

    std::unique_ptr<TFDConnection> Direct() const { return std::make_unique<TFDConnection>(Stored.DriverId, Params); }
    size_t Customers() const { return Direct()->QueryAll("SELECT id FROM customer").Rows.size(); }

    TJson Call(std::string_view ATool, const TJsonArgument& AArguments, bool AFails = false)
    {
        const auto reply = Client.CallTool(ATool, AArguments);
        EXPECT_EQ(reply.IsError, AFails) << AArguments.Value.ToString() << "\n" << reply.Text;
        return reply.Json();
    }

    std::string Error(std::string_view ATool, const TJsonArgument& AArguments)
    {
        return Call(ATool, AArguments, true)["error"].Text();
    }

    TJson Connect(const char* AMode)
    {
        return Call(
            "db_connect",
            TJson::Object({{"connection", " TEST "}, {"database", UpperCase(Stored.Databases[0])}, {"mode", AMode}}));
    }

    static TJson Sql(const std::string& ASql, TJsonArgument AMore = {})
    {
        AMore.Value.Add("sql", ASql);
        return AMore.Value;
    }

    Testing::TTestEngine& Engine;
    TConnectionParams Params;
    TDbConnection Stored;
};

struct EveryEngine : testing::TestWithParam<std::string>, TDbToolTest
{
    EveryEngine() : TDbToolTest(GetParam()) {}
};

struct Servers : EveryEngine
{};

/// The engines that have decimals of their own.
struct Decimals : EveryEngine
{};

struct MariaDb : testing::Test, TDbToolTest
{
    MariaDb() : TDbToolTest("MySQL") {}
};

struct Postgres : testing::Test, TDbToolTest
{
    Postgres() : TDbToolTest("PG") {}
};

/// An embedded Firebird writes in this process, and the tests' MariaDB runs as their user.
struct FileWritingEngines : EveryEngine
{};

struct Firebird : testing::Test, TDbToolTest
{
    Firebird() : TDbToolTest("FB") {}
};

struct DbTools : testing::Test, TDbToolTest
{
    DbTools() : TDbToolTest("SQLite") {}
};

/// The ODBC driver of the tests reaches SQLite.
struct Odbc : testing::Test, TDbToolTest
{
    Odbc() : TDbToolTest("ODBC") {}
};

/// SQLite, itself and behind its ODBC driver.
struct SqliteEngines : EveryEngine
{};

const auto DriverName = [](const auto& AInfo) { return AInfo.param; };
INSTANTIATE_TEST_SUITE_P(, EveryEngine, testing::Values("SQLite", "PG", "MySQL", "FB", "ODBC"), DriverName);
INSTANTIATE_TEST_SUITE_P(, Servers, testing::Values("PG", "MySQL"), DriverName);
INSTANTIATE_TEST_SUITE_P(, SqliteEngines, testing::Values("SQLite", "ODBC"), DriverName);
INSTANTIATE_TEST_SUITE_P(, FileWritingEngines, testing::Values("MySQL", "FB"), DriverName);
INSTANTIATE_TEST_SUITE_P(, Decimals, testing::Values("PG", "MySQL", "FB", "ODBC"), DriverName);

TEST_P(EveryEngine, AReadonlyAgentExploresAndQueriesButChangesNothing)
{
    EXPECT_EQ(Connect("")["database"], Stored.Databases[0]);
    EXPECT_EQ(Call("db_schema", R"({"action": "list_tables"})")["tables"].Count(), 3u);
    const TJson table = Call("db_schema", R"({"action": "describe", "table": "customer"})");
    EXPECT_EQ(LowerCase(table["columns"][1]["COLUMN_NAME"].Text()), "name");
    EXPECT_EQ(Call("db_schema", R"({"action": "foreign_keys", "table": "item"})")["foreignKeys"].Count(), 1u);
    EXPECT_THAT(LowerCase(Call("db_schema", R"({"action": "indexes", "table": "item"})")["indexes"].ToString()),
                HasSubstr("by_pos"));
    EXPECT_THAT(Error("db_schema", R"({"action": "describe", "table": "o'no"})"),
                HasSubstr("does not exist in schema"));

    const TJson found = Call("db_sql", Sql("SELECT id, name FROM customer WHERE id > :id ORDER BY id",
                                           R"({"params": {"id": 1}, "maxRows": 1})"));
    EXPECT_EQ(LowerCase(found["rows"].ToString()), R"([{"id":2,"name":"bob"}])");
    EXPECT_EQ(found["truncated"], true);

    for (const char* sql :
         {"DELETE FROM customer", "/*+ SELECT */ DELETE FROM customer", "/*!99999 SELECT */ DELETE FROM customer",
          "WITH d AS (DELETE FROM customer RETURNING id) SELECT * FROM d", "EXPLAIN ANALYZE DELETE FROM customer"})
        EXPECT_THAT(Error("db_sql", Sql(sql)),
                    HasSubstr(R"(classified as "write", which the current access mode "readonly")"));
    EXPECT_EQ(Customers(), 3u);
}

TEST_P(EveryEngine, AFailingScriptIsRolledBackOnlyInATransaction)
{
    const std::string script = "DELETE FROM customer WHERE id = :id; INSERT INTO customer VALUES (2, 'twice');\n"
                               "DELETE FROM customer WHERE id = 3; -- end";
    const auto run = [&](const std::string& ASql, const std::string& AOptions) {
        TJson answer = Call("db_sql", Sql(ASql, R"({"script": true, "params": {"id": 1}, )" + AOptions + "}"));
        answer.Remove("statements");
        return answer.ToString();
    };
    Connect("full");
    EXPECT_EQ(run(script, R"("transaction": true)"), R"({"executed":1,"failed":1,"stopped":true,"rolledBack":true})");
    EXPECT_EQ(run(script, R"("transaction": true, "stopOnError": false)"),
              R"({"executed":2,"failed":1,"rolledBack":true})");
    EXPECT_EQ(Customers(), 3u);
    EXPECT_EQ(run(script, R"("transaction": false)"), R"({"executed":1,"failed":1,"stopped":true,"rolledBack":false})");
    EXPECT_EQ(Customers(), 2u);

    EXPECT_THAT(run("DELETE FROM customer WHERE id = 3; COMMIT; DELETE FROM customer; SELECT x FROM nothing",
                    R"("transaction": true)"),
                HasSubstr("Statement 2 ended the transaction"));
    EXPECT_EQ(Customers(), 1u);
    EXPECT_EQ(run("DELETE FROM customer", R"("transaction": true)"), R"({"executed":1,"failed":0,"rolledBack":false})");
    EXPECT_EQ(Customers(), 0u);
}

TEST_P(Servers, AKilledServerGivesAnErrorAndAReconnectWorks)
{
    const bool isPostgres = GetParam() == "PG";
    EXPECT_NE(Connect("readonly")["serverVersion"].Text(), "");
    auto call = Client.StartTool("db_sql", Sql(isPostgres ? "SELECT pg_sleep(500)" : "SELECT SLEEP(500)"));
    ASSERT_TRUE(Testing::WaitUntil([&] {
        return !Direct()
                    ->QueryAll(isPostgres ? "SELECT 1 FROM pg_stat_activity WHERE wait_event = 'PgSleep'"
                                          : "SELECT 1 FROM information_schema.PROCESSLIST WHERE STATE = 'User sleep'")
                    .Rows.empty();
    }));
    Engine.Kill();
    EXPECT_TRUE(call.AwaitTool().IsError);
    // A server may say farewell before the line drops, and then only the next call finds it gone.
    Error("db_sql", Sql("SELECT 1"));
    EXPECT_EQ(Error("db_sql", Sql("SELECT 1")), NoSession);

    Engine.Restart();
    Stored = Store(GetParam(), Engine.NewDatabase());
    Connect("readonly");
    EXPECT_EQ(Call("db_sql", Sql("SELECT 1"))["rowCount"], 1);
}

TEST_P(Servers, AServerThatNeverAnswersIsGivenUpAtTheLoginLimit)
{
    const TScopedTimeLimit soon(TimeLimits::Mcp::DbLogin, std::chrono::seconds(1));
    const Testing::TSilentListener hung;
    Stored.Server = "127.0.0.1";
    Stored.Port = hung.Port();
    TDbStore::Save(Stored, dsSystem);
    EXPECT_THAT(Error("db_connect", R"({"connection": "test"})"), HasSubstr("Error: could not connect - "));
    EXPECT_EQ(Error("db_sql", Sql("SELECT 1")), NoSession);
}

TEST_P(Servers, AServerThatStopsAnsweringHoldsTheSessionOnlyUpToTheLimit)
{
    const TScopedTimeLimit soon(TimeLimits::Db::ServerAnswer, std::chrono::seconds(1));
    Connect("readonly");
    const int serving =
        GetParam() == "PG"
            ? static_cast<int>(Call("db_sql", Sql("SELECT pg_backend_pid() AS p"))["rows"][0]["p"].AsInt())
            : Engine.ServerProcess();
    {
        const Testing::TPausedProcess paused(serving);
        // Whichever comes first meets the silence; the other waits for it, and then finds no session.
        auto first = Client.StartTool("db_sql", Sql("SELECT 1"));
        auto second = Client.StartTool("db_schema", R"({"action": "list_tables"})");
        const auto answers = first.AwaitTool().Text + second.AwaitTool().Text;
        EXPECT_THAT(answers, HasSubstr("The server did not answer within 1 s"));
        EXPECT_THAT(answers, HasSubstr(NoSession));
    }
    EXPECT_EQ(Error("db_sql", Sql("SELECT 1")), NoSession);
    Connect("readonly");
    EXPECT_EQ(Call("db_sql", Sql("SELECT 1"))["rowCount"], 1);
}

TEST_P(Servers, CanBeUsedWithoutADatabaseButNotWithoutThePassword)
{
    EXPECT_THAT(Call("db_connect", R"({"connection": "test", "mode": "FULL"})")["message"].Text(),
                HasSubstr("without a database"));
    EXPECT_THAT(Error("db_schema", R"({"action": "list_tables"})"), HasSubstr(R"(Pass "schema")"));
    Call("db_sql", Sql("CREATE DATABASE made_" + Stored.Databases[0]));

    // The server's refusal names the user, and so this password.
    Stored.Password = Stored.UserName;
    TDbStore::Save(Stored, dsSystem);
    EXPECT_THAT(
        Error("db_connect", R"({"connection": "test"})"),
        testing::AllOf(HasSubstr("Error: could not connect - "), HasSubstr("***"), Not(HasSubstr(Stored.Password))));
    EXPECT_EQ(Error("db_sql", Sql("SELECT 1")), NoSession);
    EXPECT_THAT(Host.Log(), testing::Each(Not(HasSubstr(Testing::TestDbPassword))));
}

TEST_P(EveryEngine, DecimalsComeBackWithTheDigitsThatTheEngineHolds)
{
    Connect("full");
    const auto read = [&](const std::string& AColumns, const std::string& AValues) {
        Call("db_sql", Sql("CREATE TABLE money (" + AColumns + ")"));
        Call("db_sql", Sql("INSERT INTO money VALUES (" + AValues + ")"));
        const TJson answer = Call("db_sql", Sql("SELECT * FROM money"));
        Call("db_sql", Sql("DROP TABLE money"));
        return LowerCase(answer["rows"][0].ToString());
    };
    const std::string columns = "d20 DECIMAL(20,2), n38 NUMERIC(38,3), small DECIMAL(9,2), tiny DECIMAL(30,18)";
    const std::string values =
        "-123456789012345678.90, 12345678901234567890123456789012345.678, 12.50, -0.000000000000000001";
    const std::string exact = R"({"d20":-123456789012345678.90,"n38":12345678901234567890123456789012345.678,)"
                              R"("small":12.50,"tiny":-0.000000000000000001})";
    const std::string param = GetParam();
    if (param == "PG" || param == "MySQL") {
        EXPECT_EQ(read(columns, values), exact);
    }
    // SQLite stores a decimal as a double, or as a whole number where the double is one, so 15 digits come back.
    const std::string wider = columns + ", d15 DECIMAL(15,2)";
    const std::string widerValues = values + ", 1234567890123.45";
    if (param == "SQLite") {
        EXPECT_EQ(read(wider, widerValues), R"({"d20":-123456789012345680,"n38":1.234567890123457e+34,)"
                                            R"("small":12.5,"tiny":-1e-18,"d15":1234567890123.45})");
    }
    // The ODBC driver of the tests reaches SQLite; it calls a DECIMAL column text and a NUMERIC one a double.
    if (param == "ODBC") {
        EXPECT_EQ(read(wider, widerValues), R"({"d20":"-123456789012345680","n38":1.23456789012346e+34,)"
                                            R"("small":"12.5","tiny":"-1.0e-18","d15":"1234567890123.45"})");
    }
    // Firebird's decimals hold 18 digits.
    if (param == "FB") {
        EXPECT_THAT(Error("db_sql", Sql("CREATE TABLE money (d20 DECIMAL(20,2))")),
                    HasSubstr("Precision must be from 1 to 18"));
        EXPECT_EQ(
            read("d18 DECIMAL(18,2), n18 NUMERIC(18,0), small DECIMAL(9,2), tiny DECIMAL(18,18)",
                 "-1234567890123456.70, 123456789012345678, 12.50, -0.000000000000000001"),
            R"({"d18":-1234567890123456.70,"n18":123456789012345678,"small":12.50,"tiny":-0.000000000000000001})");
    }
}

TEST_P(Servers, ACutReadRunsToItsEndWhereTheSessionMayWrite)
{
    const auto direct = Direct();
    const auto source = Testing::CreateRowSource(*direct, 5);
    direct->Execute("CREATE TABLE w (n INTEGER)");
    direct->Execute(GetParam() == "PG"
                        ? "CREATE FUNCTION f_w(n int) RETURNS int LANGUAGE plpgsql AS $$ BEGIN INSERT INTO w "
                          "VALUES (n); RETURN n; END $$"
                        : "CREATE FUNCTION f_w(n INT) RETURNS INT MODIFIES SQL DATA BEGIN INSERT INTO w VALUES (n); "
                          "RETURN n; END");
    const auto written = [&] { return direct->QueryAll("SELECT n FROM w").Rows.size(); };
    const auto read = Sql("SELECT f_w(s.n) AS v FROM (" + source + ") s", R"({"maxRows": 5})");

    // Whatever a readonly session's statement does is rolled back, so its read may stop at the limit.
    Connect("readonly");
    Call("db_sql", read, true);
    EXPECT_EQ(written(), 0u);
    for (const char* mode : {"readwrite", "full"}) {
        Connect(mode);
        const TJson answer = Call("db_sql", read);
        EXPECT_EQ(answer["rowCount"], 5) << mode;
        EXPECT_EQ(answer["truncated"], true) << mode;
        EXPECT_EQ(written(), 100'000u) << mode << ": a statement stopped part-way leaves part of its writes";
        direct->Execute("DELETE FROM w");
    }
}

TEST_P(Decimals, ANumberParameterArrivesWithTheDigitsItWasWrittenWith)
{
    Direct()->Execute("CREATE TABLE amount (a NUMERIC(18,2), b NUMERIC(18,17))");
    Connect("readwrite");
    // Through a double the first would be ...456.75 and the second 0.10000000000000001.
    const auto* params = R"({"params": {"a": 1234567890123456.78, "b": 1e-1}})";
    Call("db_sql", Sql("INSERT INTO amount VALUES (:a, :b)", params));
    // The ODBC driver of the tests has SQLite behind it, which holds doubles; the row is found all the same.
    EXPECT_EQ(
        LowerCase(Call("db_sql", Sql("SELECT a, b FROM amount WHERE a = :a AND b = :b", params))["rows"].ToString()),
        GetParam() == "ODBC" ? R"([{"a":1234567890123460,"b":0.1}])"
                             : R"([{"a":1234567890123456.78,"b":0.10000000000000000}])");
}

TEST_P(Servers, AProcedureSaysHowManyOfItsResultSetsItLeavesOut)
{
    const bool isPostgres = GetParam() == "PG";
    Direct()->Execute(isPostgres
                          ? "CREATE PROCEDURE two(INOUT a bigint) LANGUAGE plpgsql AS $$ BEGIN a := a + 1; END $$"
                          : "CREATE PROCEDURE two(a INT) BEGIN SELECT a AS a; SELECT a + 1 AS b, 3 AS c; "
                            "SELECT 4 AS d; END");
    Connect("full");
    for (const char* options : {"{}", R"({"params": {"x": 1}})"}) {
        const TJson answer =
            Call("db_sql", Sql(std::string_view(options).size() > 2 ? "CALL two(:x)" : "CALL two(1)", options));
        if (isPostgres) {
            EXPECT_EQ(answer["rows"].ToString(), R"([{"a":2}])") << options;
            EXPECT_FALSE(answer.Has("moreResultSets")) << answer.ToString();
            continue;
        }
        EXPECT_EQ(answer["rows"].ToString(), R"([{"a":1}])") << options;
        EXPECT_EQ(answer["moreResultSets"], 2) << answer.ToString();
        EXPECT_THAT(answer["note"].Text(), HasSubstr("2 more result set(s)"));
    }
}

TEST_F(Postgres, AMomentWhoseOffsetHasSecondsIsGivenInUtc)
{
    Connect("readwrite");
    Call("db_sql", Sql("SET TIME ZONE 'Asia/Kolkata'"));
    // Before 1677 as well, which a clock's nanoseconds do not reach.
    const TJson row = Call("db_sql", Sql("SELECT '1900-01-01 00:00:00.25+00'::timestamptz AS lmt, "
                                         "'2024-02-29 12:00+00'::timestamptz AS ist, "
                                         "'1900-01-01 00:00+00'::timestamptz::text AS engine, "
                                         "'0001-01-01 00:00+00'::timestamptz AS first, "
                                         "'1600-02-28 23:59:59.5+00'::timestamptz AS leap"))["rows"][0];
    EXPECT_EQ(row.ToString(), R"({"lmt":"1900-01-01T00:00:00.250Z","ist":"2024-02-29T17:30:00+05:30",)"
                              R"("engine":"1900-01-01 05:21:10+05:21:10","first":"0001-01-01T00:00:00Z",)"
                              R"("leap":"1600-02-28T23:59:59.500Z"})");
}

TEST_F(MariaDb, HasItsOwnSchemaDialectNumbersAndProcedures)
{
    Connect("full");
    EXPECT_EQ(Call("db_schema", R"({"action": "indexes", "table": "item"})")["indexes"].ToString(),
              R"([{"name":"by_pos","unique":true,"primary":false,"type":"BTREE","columns":["customer_id","pos"]},)"
              R"({"name":"PRIMARY","unique":true,"primary":true,"type":"BTREE","columns":["id"]}])");
    EXPECT_THAT(Call("db_schema", R"({"action": "ddl", "table": "names"})")["ddl"].Text(), HasSubstr(" VIEW "));

    const TJson script =
        Call("db_sql", Sql("CREATE TABLE u (a INT UNSIGNED, b BIGINT UNSIGNED, t TIME, d DATE);\nDELIMITER $$\n"
                           "CREATE PROCEDURE p(x BIGINT UNSIGNED) BEGIN SELECT 1; INSERT INTO u VALUES "
                           "(4294967295, x, '100:00:00', '0000-00-00'); END$$\nDELIMITER ;\n"
                           "CALL p(:big); CALL p(0); SELECT * FROM u WHERE b > 0",
                           R"({"script": true, "params": {"big": 18446744073709551615}})"));
    EXPECT_EQ(script["statements"][4]["rows"].ToString(),
              R"([{"a":4294967295,"b":18446744073709551615,"t":"100:00:00","d":"0000-00-00"}])")
        << script.ToString();
    EXPECT_EQ(script["statements"][2]["rows"].ToString(), R"([{"1":1}])") << "a procedure's rows";
    const TJson called = Call("db_sql", Sql("CALL p(0)"));
    EXPECT_EQ(called["rows"].ToString(), R"([{"1":1}])") << called.ToString();
    EXPECT_EQ(called["category"], "dangerous");
    EXPECT_EQ(Call("db_sql", Sql("CALL p(:x)", R"({"params": {"x": 0}})"))["rows"].ToString(), R"([{"1":1}])");

    // The tool's row limit is its own: a statement sees the session's settings as the person left them.
    const auto limit = [&](const char* AOptions) {
        return Call("db_sql", Sql("SELECT @@sql_select_limit + :p AS l", AOptions))["rows"][0]["l"].ToString();
    };
    for (const char* options : {R"({"params": {"p": 0}})", R"({"params": {"p": 0}, "maxRows": 1})"})
        EXPECT_EQ(limit(options), "18446744073709551615") << options;
    EXPECT_EQ(Call("db_sql", Sql("SELECT @@sql_select_limit AS l"))["rows"][0]["l"].ToString(), "18446744073709551615");
    Call("db_sql", Sql("SET SESSION sql_select_limit = 2"));
    EXPECT_EQ(Call("db_sql", Sql("SELECT id FROM customer ORDER BY id"))["rowCount"], 2);
    EXPECT_EQ(limit(R"({"params": {"p": 0}})"), "2");
}

TEST_F(Postgres, AChangeWithManyRowsCompletesAndAFailedCommitIsAnError)
{
    Connect("full");
    const TJson deleted =
        Call("db_sql", Sql("WITH d AS (DELETE FROM customer RETURNING id) SELECT * FROM d", R"({"maxRows": 1})"));
    EXPECT_EQ(deleted["truncated"], true);
    EXPECT_EQ(Customers(), 0u);

    Call("db_sql", Sql("CREATE FUNCTION f() RETURNS int LANGUAGE plpgsql AS $$ BEGIN RETURN 7; END $$; BEGIN",
                       R"({"script": true})"));
    EXPECT_EQ(Call("db_sql", Sql("SELECT f()::text AS f, 'NaN'::float AS n"))["rows"].ToString(),
              R"([{"f":"7","n":"NaN"}])");
    Call("db_sql", Sql("CREATE PROCEDURE up(INOUT n int) LANGUAGE plpgsql AS $$ BEGIN n := n + 1; END $$;\n"
                       "CREATE PROCEDURE quiet() LANGUAGE sql AS $$ SELECT 1 $$",
                       R"({"script": true})"));
    EXPECT_EQ(Call("db_sql", Sql("CALL up(1)"))["rows"].ToString(), R"([{"n":2}])");
    EXPECT_EQ(Call("db_sql", Sql("CALL quiet()")).ToString(),
              R"({"ok":true,"category":"dangerous","accessMode":"full"})");
    Error("db_sql", Sql("SELECT 1 / 0"));
    EXPECT_THAT(Error("db_sql", Sql("COMMIT")), HasSubstr("was rolled back"));
}

TEST_F(DbTools, AnswersAreTyped)
{
    Connect("readwrite");
    EXPECT_EQ(Call("db_sql", Sql("SELECT typeof(:a) a, :b b, :c c, x'4142' d, zeroblob(65537) e",
                                 R"({"params": "{\"a\": 1e5, \"b\": 4294967295, \"c\": null}"})"))["rows"]
                  .ToString(),
              R"([{"a":"real","b":4294967295,"c":null,"d":"QUI=","e":"<binary 65537 bytes>"}])");
    EXPECT_EQ(Call("db_sql", Sql("SELECT name FROM customer WHERE id = 1")).ToString(),
              R"({"columns":[{"name":"name","type":"ftWideString"}],"rows":[{"name":"Ann"}],"rowCount":1,)"
              R"("truncated":false,"category":"read","accessMode":"readwrite"})");
    EXPECT_EQ(Call("db_sql", Sql("UPDATE customer SET name = 'x'")).ToString(),
              R"({"affectedRows":3,"ok":true,"category":"write","accessMode":"readwrite"})");
}

TEST_F(DbTools, RefusalsSayWhyAndRunNothing)
{
    Connect("readwrite");
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"db_connect", R"({"connection": "test", "mode": "admin"})", R"(unknown mode "admin")"},
        {"db_connect", R"({"connection": "other"})", "Known connections: test"},
        {"db_connect", R"({"connection": "test", "database": "/etc/x"})", "is not stored on connection"},
        {"db_sql", R"({"sql": " "})", R"("sql" is required)"},
        {"db_sql", R"({"sql": "SELECT 1", "params": [1]})", "must be a JSON object"},
        {"db_sql", R"({"sql": "SELECT 1", "maxRows": 10001})", "10000"},
        {"db_sql", R"({"sql": "SELECT 1--1"})", "1--1 is 1 - -1"},
        {"db_sql", R"({"sql": "SELECT 1; DELETE FROM customer"})", "more than one statement"},
        {"db_sql", R"({"sql": "DELETE FROM customer", "script": true})", R"(the session is "readwrite")"},
        {"db_sql", R"({"sql": "DROP TABLE customer"})", R"(classified as "ddl")"},
        {"db_schema", R"({"action": "describe"})", R"("table" is required)"},
        {"db_schema", R"({"action": "describe", "table": "a`b"})", "not a usable table name"},
        {"db_schema", R"({"action": "DDL", "table": "item"})", R"(not available for driver "SQLite")"}};
    for (const auto& [tool, arguments, reason] : cases)
        EXPECT_THAT(Error(tool, arguments), HasSubstr(reason));

    Connect("full");
    EXPECT_THAT(Error("db_sql", Sql("DELETE FROM customer; VACUUM", R"({"script": true})")),
                HasSubstr(R"(statement 2 of 2: statement not recognised (leading keyword "VACUUM"))"));
    EXPECT_EQ(Customers(), 3u);
}

// A connection that a hand-written connection file points at a settings file would create or overwrite it.
TEST_F(DbTools, ASettingsFileIsNeverOpenedAsADatabase)
{
    const Testing::TScratchFolder project;
    project.Write("App.dproj", "<Project/>");
    TStringArray files{project.Path("App.db.json")};
    for (const auto& file : GuardedSettingsFiles())
        files.push_back(file.Path);
    for (const auto& file : files) {
        const auto before = TryReadFileBytes(file);
        // A ".." after a link leads to the folder above the link's target, where the text leads elsewhere.
        const auto beside = ExtractFileDir(file) + "/beside";
        ForceDirectories(beside);
        const auto link = project.Path("up " + ExtractFileName(file));
        std::filesystem::create_directory_symlink(beside, link);
        for (const auto& name : {file, "file://localhost" + ReplaceAll(file, "/", "/%2E/") + "?mode=rwc",
                                 link + "/../" + ExtractFileName(file)}) {
            TDbStore::Save({.Id = "guarded", .Name = "guarded", .DriverId = "SQLite", .Databases = {name}}, dsSystem);
            const auto settingsBefore = TryReadFileBytes(file);
            EXPECT_THAT(
                Error("db_connect", TJson::Object({{"connection", "guarded"}, {"database", name}, {"mode", "full"}})),
                HasSubstr("is refused: " + ExpandFileName(file) + " holds"))
                << name;
            EXPECT_EQ(TryReadFileBytes(file), settingsBefore) << name;
        }
        EXPECT_EQ(PathExists(file), before.has_value()) << file;
    }
    // Nor through a parameter of the connection that names the file anew.
    TDbStore::Save({.Id = "guarded",
                    .Name = "guarded",
                    .DriverId = "SQLite",
                    .Params = {{"Database", DataProtectionKeyPath()}},
                    .Databases = {project.Path("ordinary.db")}},
                   dsSystem);
    EXPECT_THAT(Error("db_connect", TJson::Object({{"connection", "guarded"}, {"mode", "full"}})),
                HasSubstr("is refused"));
    EXPECT_FALSE(PathExists(project.Path("ordinary.db")));
}

// A file that a statement names is written with the user's rights, so none may be a settings file that only a person
// changes, however the engine spells it.
TEST_P(FileWritingEngines, NoStatementHasTheDatabaseWriteASettingsFile)
{
    Connect("full");
    const Testing::TScratchFolder elsewhere;
    const auto missing = SuiteSettingsFile("smartsetup.json");
    ASSERT_FALSE(PathExists(missing));
    const bool isMySql = GetParam() == "MySQL";
    const auto statement = [&](const std::string& AFile, int AShadow) {
        return isMySql ? "SELECT 1 INTO OUTFILE '" + AFile + "'" : fmt::format("CREATE SHADOW {} '{}'", AShadow, AFile);
    };
    // What the engine would write elsewhere, it does.
    Call("db_sql", Sql(statement(elsewhere.Path("written"), 1)));
    ASSERT_TRUE(FileExists(elsewhere.Path("written")));

    const auto escaped = ReplaceAll(missing, ".json", "\\.json");
    const TStringArray mySql{"SELECT 1 INTO OUTFILE '" + escaped + "'", "SELECT 1 INTO DUMPFILE \"" + missing + "\"",
                             "/*!40000 SELECT 1 INTO OUTFILE '" + missing + "' */",
                             "SELECT 1 FROM customer INTO OUTFILE '" + missing + "' FIELDS TERMINATED BY ','"};
    const TStringArray firebird{"CREATE SHADOW 2 MANUAL CONDITIONAL '" + missing + "'",
                                "CREATE SHADOW 3 '" + elsewhere.Path("first") + "' LENGTH 100 FILE '" + missing + "'",
                                "CREATE SHADOW 4 q'{" + missing + "}'",
                                "ALTER DATABASE ADD DIFFERENCE FILE '" + missing + "'",
                                "ALTER DATABASE ADD FILE '" + missing + "' STARTING AT 100000",
                                "CREATE TABLE ext EXTERNAL FILE '" + missing + "' (a CHAR(1))",
                                "CREATE SHADOW 5 '" + ExtractRelativePath(ExpandFileName("."), missing) + "'"};
    for (const auto& sql : isMySql ? mySql : firebird) {
        EXPECT_THAT(Error("db_sql", Sql(sql)),
                    AllOf(HasSubstr("would have the database write "), HasSubstr(": " + missing + " holds")))
            << sql;
        EXPECT_THAT(Error("db_sql", Sql("SELECT 1 FROM customer; " + sql, R"({"script": true})")),
                    HasSubstr("statement 2 of 2: the statement would have the database write"))
            << sql;
    }
    EXPECT_FALSE(PathExists(missing));
    // A settings file that the statement only mentions is none of its business.
    Call("db_sql", Sql(statement(elsewhere.Path("other"), 9) + " -- " + missing));
}

// The engine writes what the database names besides itself, and a backup writes "<database>.delta" beside it, which
// a checkout may bring along as a link.
TEST_F(Firebird, NoFileThatTheDatabaseNamesIsASettingsFile)
{
    const auto database = Stored.Databases[0];
    const auto missing = SuiteSettingsFile("smartsetup.json");
    Connect("full");
    std::filesystem::create_symlink(missing, database + ".delta");
    const auto reason =
        "The database " + database + " has the engine write " + database + ".delta: " + missing + " holds";
    EXPECT_THAT(Error("db_sql", Sql("ALTER DATABASE BEGIN BACKUP")), HasSubstr(reason));
    EXPECT_THAT(Error("db_connect", TJson::Object({{"connection", "test"}, {"database", database}, {"mode", "full"}})),
                HasSubstr(reason));
    EXPECT_FALSE(PathExists(missing));
    std::filesystem::remove(database + ".delta");
    Connect("full");
    Call("db_sql", Sql("ALTER DATABASE BEGIN BACKUP"));
    EXPECT_TRUE(FileExists(database + ".delta"));
    Call("db_sql", Sql("ALTER DATABASE END BACKUP"));
}

// Once connected, the driver manager saves the file DSN that SAVEFILE names, and the driver traces into the file that
// its Tracefile names or creates the database it is given, all outside the write layer of this process.
TEST_F(Odbc, NoConnectionHasItsClientLibraryWriteASettingsFile)
{
    const Testing::TScratchFolder project;
    const auto missing = SuiteSettingsFile("smartsetup.json");
    const auto signing = SuiteSettingsFile("inkseal.json");
    ReplaceFileBytes(signing, "{}");
    ASSERT_FALSE(PathExists(missing));
    std::filesystem::create_symlink(missing, project.Path("saved.dsn"));
    std::filesystem::create_hard_link(signing, project.Path("hard.dsn"));
    ForceDirectories(ExtractFileDir(signing) + "/beside");
    std::filesystem::create_directory_symlink(ExtractFileDir(signing) + "/beside", project.Path("up"));
    ReplaceFileBytes(project.Path("traced.dsn"), "[ODBC]\nTracefile=" + signing + "\n");
    const std::pair<const char*, std::string> cases[] = {
        {"SAVEFILE", project.Path("saved")},
        {"savefile", project.Path("hard.dsn")},
        {"ODBCAdvanced", "NoTXN=0;SaveFile={" + project.Path("saved") + "}"},
        {"Tracefile", signing},
        {"ODBCAdvanced", "Tracefile=" + ExtractFileDir(signing) + "/INKSEAL.JSON"},
        {"Tracefile", project.Path("up/../inkseal.json")},
        {"Database", missing},
        {"FILEDSN", project.Path("traced")}};
    for (const auto& [keyword, value] : cases) {
        auto connection = Stored;
        connection.Id = connection.Name = "guarded";
        connection.Params.push_back({keyword, value});
        TDbStore::Save(connection, dsSystem);
        EXPECT_THAT(
            Error("db_connect",
                  TJson::Object({{"connection", "guarded"}, {"database", Stored.Databases[0]}, {"mode", "full"}})),
            AllOf(HasSubstr(R"(The connection "guarded" would have its client library write )"), HasSubstr(" holds ")))
            << keyword << "=" << value;
        EXPECT_FALSE(PathExists(missing)) << keyword << "=" << value;
        EXPECT_EQ(TryReadFileBytes(signing), "{}") << keyword << "=" << value;
    }
    // What the library writes elsewhere, it does.
    auto ordinary = Stored;
    ordinary.Params.push_back({"SAVEFILE", project.Path("ordinary")});
    TDbStore::Save(ordinary, dsSystem);
    Connect("full");
    EXPECT_TRUE(FileExists(project.Path("ordinary.dsn")));
}

// SQLite creates the file that ATTACH or VACUUM INTO names, which no mode runs.
TEST_P(SqliteEngines, NoStatementCreatesAnotherDatabaseFile)
{
    Connect("full");
    const auto missing = SuiteSettingsFile("smartsetup.json");
    for (const auto& sql : {"ATTACH DATABASE '" + missing + "' AS other", "ATTACH '" + missing + "' AS other",
                            "VACUUM INTO '" + missing + "'"})
        EXPECT_THAT(Error("db_sql", Sql(sql)), HasSubstr("statement not recognised")) << sql;
    EXPECT_FALSE(PathExists(missing));
}

// SQLite's ODBC driver lets a statement load any library into this process, which could then write anything.
TEST_F(Odbc, NoStatementLoadsALibrary)
{
    Connect("readonly");
    for (const auto* sql :
         {"SELECT load_extension('/nowhere/x.so')", "SELECT \"LOAD_EXTENSION\"('/nowhere/x.so', 'init')"})
        EXPECT_THAT(Error("db_sql", Sql(sql)), HasSubstr("would have the database load a library")) << sql;
}

// SQLite's own library refuses to load one, so a statement that only mentions the function runs.
TEST_F(DbTools, AStatementThatMentionsLoadExtensionRunsWhereTheLibraryRefusesIt)
{
    Connect("readonly");
    EXPECT_EQ(Call("db_sql", Sql("SELECT 'load_extension' AS word"))["rows"].ToString(),
              R"([{"word":"load_extension"}])");
    EXPECT_THAT(Error("db_sql", Sql("SELECT load_extension('/nowhere/x.so')")), HasSubstr("not authorized"));
}

/// Tries, while a line is logged, to end the session from another thread, which it can only while nobody holds it.
class TSessionProbingLog : public TInterfacedObject<IKelmMainFunctions>
{
public:
    TMenuItem* AddMenuItem(std::string_view) override { return nullptr; }
    void RegisterInterface(const TRef<IInterface>&) override {}
    void UnregisterInterface(const TRef<IInterface>&) override {}
    void LogDebug(std::string_view, std::string_view) override {}
    void LogInfo(std::string_view, std::string_view) override { std::thread(CloseDbSession).join(); }
    void LogWarning(std::string_view, std::string_view) override {}
    void LogError(std::string_view, std::string_view) override {}
};

TEST_F(DbTools, TheConnectionIsLoggedOnceTheSessionIsFree)
{
    TPluginInterfaceRegistry services;
    services.Add(MakeRef<TSessionProbingLog>());
    SetHostLookup(services.Lookup());
    const TScopeGuard restore([this] { SetHostLookup(Host.Registry().Lookup()); });
    OpenDbSession(Stored, Stored.Databases[0], damReadOnly);
    EXPECT_THROW(AcquireDbSession(), EToolRefusal);
}

TEST_F(DbTools, DisablingEndsTheSessionAndTheInventoryHidesSecrets)
{
    Connect("readonly");
    Stored.Enabled = false;
    Stored.Password = "hunter-1";
    Stored.Params = {{"api_token", "hunter-2"}, {"Advanced", "UID=u;PWD=hunter-3"}, {"Note", "is hunter-1"}};
    TDbStore::Save(Stored, dsSystem);
    EXPECT_EQ(Error("db_sql", Sql("SELECT 1")), NoSession);
    EXPECT_THAT(Host.Log(), testing::Contains(HasSubstr("no longer enabled")));

    const TJson refusal = Call("db_connect", R"({"connection": "test"})", true);
    EXPECT_THAT(refusal["error"].Text(), HasSubstr("is disabled"));
    EXPECT_EQ(refusal["connections"][0]["params"].ToString(),
              R"({"api_token":"***","Advanced":"UID=u;PWD=***","Note":"is ***"})");
    EXPECT_THAT(refusal.ToString(), Not(HasSubstr("hunter")));
    EXPECT_EQ(Call("db_connect", R"({"connection": "", "mode": "x"})")["connections"], refusal["connections"]);
}

} // namespace
} // namespace Kelm::Mcp
