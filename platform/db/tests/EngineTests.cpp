/*
 * Holds the database connection to the same behaviour over five drivers, each against a real
 * engine. The Engine fixture gives each test a new database with the sample tables and runs it
 * once for each driver; expected values branch where the engines truly differ. The remaining tests
 * deal with what concerns one or two drivers, such as lock waits, servers that fall silent, client
 * libraries and error positions. Tests that shorten a time limit do so before they connect, since
 * a driver may read its limits while it opens.
 */
#include "platform/db/testing/TestEngine.h"
#include "platform/os/Files.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/Regex.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/TimeLimits.h"
#include "tests/support/TestSupport.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Kelm {
namespace {

using namespace std::literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Matches an EDatabaseError whose message contains the part; an exception of another type fails
// the test.
auto FailsWith(const std::string& APart)
{
    return testing::ThrowsMessage<EDatabaseError>(HasSubstr(APart));
}

/// The named columns of each row, or all of them, joined with "|".
TStringArray Lines(const TDataSet& AData, const TStringArray& AColumns = {})
{
    TStringArray lines;
    for (const auto& row : AData.Rows) {
        TStringArray cells;
        // Cells follow the order of the result, not that of AColumns, and a name that the result
        // lacks is passed over. Callers can therefore list the names that different drivers use
        // for the same thing.
        for (size_t column = 0; column < row.size(); ++column)
            if (AColumns.empty() || IndexOfText(AColumns, AData.Fields[column].Name))
                cells.push_back(row[column].index() == 0 ? "NULL" : ValueText(row[column]));
        lines.push_back(Join(cells, "|"));
    }
    return lines;
}

// Params and Db are initialised before the constructor's body, so the sample tables go into a
// database that this test alone uses.
class Engine : public testing::TestWithParam<std::string>
{
protected:
    Engine() { Testing::CreateSampleTables(Db); }

    bool Is(std::string_view ADriverId) const { return GetParam() == ADriverId; }
    TStringArray Names() { return Lines(Db.QueryAll("SELECT name FROM customer ORDER BY id")); }

    // The engines spell catalog names in different case, Firebird in capitals, so the lines are
    // compared in lower case.
    TStringArray Meta(TMetaInfoKind AKind, const std::string& ATable, const TStringArray& AColumns)
    {
        // Where the driver has no default schema, the name of the database takes its place.
        const std::string schema = Db.DefaultSchema().empty() ? Params.Get("Database") : Db.DefaultSchema();
        return SplitLines(LowerCase(Join(Lines(Db.MetaInfo(AKind, schema, ATable), AColumns), "\n")));
    }

    // Must stay above Db, which connects with it.
    const TConnectionParams Params = Testing::TTestEngine::Of(GetParam()).NewDatabase();
    TFDConnection Db{GetParam(), Params};
};

// The driver's name ends the test's name, as in Engine.DescribesItsTables/PG, so a failure shows
// its engine and a filter can choose one.
INSTANTIATE_TEST_SUITE_P(, Engine, testing::Values("SQLite", "PG", "MySQL", "FB", "ODBC"),
                         [](const auto& AInfo) { return AInfo.param; });

TEST(DbDecimal, IsWrittenOutWithoutItsExponent)
{
    // Moving the point adds or drops zeros as needed: "-2E-2" gains some and becomes "-0.02",
    // while "00.25e2" loses its leading ones and becomes "25". An exponent without digits, as in
    // "7e", leaves the text as it is, and so does one that would write out 99999 zeros.
    const std::pair<const char*, const char*> cases[] = {
        {"12.50", "12.50"}, {"1.5e3", "1500"},   {"-2E-2", "-0.02"}, {"1.25E+1", "12.5"},
        {"0.5e0", "0.5"},   {"1e-3", "0.001"},   {"7e", "7e"},       {"1e99999", "1e99999"},
        {"0.5e1", "5"},     {"-0.05E1", "-0.5"}, {"00.25e2", "25"}};
    for (const auto& [written, plain] : cases)
        EXPECT_EQ(TDbDecimal{written}.Plain(), plain) << written;
}

TEST_P(Engine, ValuesComeBackTypedAsTheyWereBound)
{
    // MySQL's plain TIME and DATETIME drop fractions of a second, hence the (3). Its BOOLEAN is
    // another name for a small integer, so BIT is the type that can come back as a bool.
    Db.Execute(fmt::format("CREATE TABLE v (i BIGINT, f DOUBLE PRECISION, n NUMERIC(9,2), s VARCHAR(30), d DATE, "
                           "t {}, ts {}, b {}, long_text {}, flag {}, e INTEGER)",
                           Is("MySQL") ? "TIME(3)" : "TIME", Is("MySQL") ? "DATETIME(3)" : "TIMESTAMP",
                           Is("PG") ? "BYTEA" : "BLOB", Is("FB") ? "BLOB SUB_TYPE TEXT" : "TEXT",
                           Is("MySQL") ? "BIT" : "BOOLEAN"));
    // Characters of several bytes, a quote, a comment sign and two kinds of marker: as a bound
    // value none of them may be taken for SQL.
    const std::string text = "ä😀'; -- :i ?";
    // Long enough to show whether a driver cuts a value at the size of a buffer.
    const std::string longText(50'000, 'z');
    // The marker :F finds the value "f", so case does not count. The value "unused" has no marker
    // and is accepted, and "e" is bound as NULL. The bytes 41 00 42 have a zero in the middle,
    // where text handling would stop.
    EXPECT_EQ(
        Db.Execute(fmt::format("INSERT INTO v VALUES (:i, :F, 12.25, :s, :d, '07:08:09', :ts, {}, :long, :flag, :e)",
                               Is("PG") ? "decode('410042', 'hex')" : "x'410042'"),
                   {{"i", INT64_MAX},
                    {"f", 0.1},
                    {"s", text},
                    {"d", "2024-02-29"s},
                    {"ts", "2024-02-29 23:59:58.120"s},
                    {"long", longText},
                    {"flag", true},
                    {"e", {}},
                    {"unused", 1}}),
        1);

    // MySQL has one protocol for statements with parameters and another for those without.
    for (const char* sql : {"SELECT * FROM v", "SELECT * FROM v WHERE s = :s AND s = :s AND ':s' <> s /* :s */"}) {
        // The second statement uses :s twice and also shows it inside a literal and a comment,
        // where it is no marker. In the first the value is simply not needed.
        const TDataSet data = Db.QueryAll(sql, {{"s", text}});
        // The s after the last literal makes it a std::string of full length; as a plain C string
        // it would end at the zero byte of "A\0B".
        EXPECT_THAT(Lines(data, {"i", "f", "n", "s", "d", "t", "ts", "b", "flag", "e"}),
                    ElementsAre("9223372036854775807|0.1|12.25|" + text +
                                "|2024-02-29|07:08:09|2024-02-29T23:59:58.120|A\0B|true|NULL"s));
        ASSERT_EQ(data.Rows.size(), 1u);
        const TDbRow& row = data.Rows[0];
        // A decimal keeps the digits that the engine sent; SQLite, also through ODBC, stores it as a double.
        const bool decimalIsDouble = Is("SQLite") || Is("ODBC");
        // Lines compares texts, in which the number 12.25 and the string "12.25" look alike, so
        // the stored alternatives are checked here.
        EXPECT_TRUE(holds_alternative<int64_t>(row[0]) && holds_alternative<double>(row[1]) &&
                    (decimalIsDouble ? holds_alternative<double>(row[2]) : holds_alternative<std::string>(row[2])) &&
                    holds_alternative<TDbMoment>(row[4]) && holds_alternative<TDbBytes>(row[7]) &&
                    holds_alternative<bool>(row[9]));
        // Compared with EXPECT_TRUE, so that a failure does not print two texts of 50,000
        // characters.
        EXPECT_TRUE(ValueText(row[8]) == longText);
    }
    // A marker without a value is an error and does not quietly become NULL.
    EXPECT_THROW(Db.QueryAll("SELECT * FROM v WHERE i = :missing"), EDatabaseError);
}

TEST_P(Engine, MomentsKeepTheirFinerDigitsAndTheirZone)
{
    // MySQL needs the (6) to keep microseconds.
    Db.Execute(fmt::format("CREATE TABLE m (ts {})", Is("MySQL") ? "DATETIME(6)" : "TIMESTAMP"));
    // Firebird keeps tenths of a millisecond, the others microseconds.
    const std::string finest = Is("FB") ? "58.1234" : "58.123456";
    Db.Execute("INSERT INTO m VALUES ('2024-02-29 23:59:" + finest + "')");
    // The fraction .1200 is expected back as .120: zeros beyond the milliseconds are dropped, the
    // milliseconds are written in full.
    Db.Execute("INSERT INTO m VALUES ('2024-02-29 23:59:58.1200')");
    EXPECT_THAT(Lines(Db.QueryAll("SELECT ts FROM m ORDER BY ts DESC")),
                ElementsAre("2024-02-29T23:59:" + finest, "2024-02-29T23:59:58.120"));
    if (!Is("PG"))
        return;
    // The zone belongs to the session, so the SET and the query must use the same connection.
    const auto zoned = [&](const char* AZone) {
        Db.Execute(fmt::format("SET TIME ZONE {}", AZone));
        return Lines(Db.QueryAll("SELECT TIMESTAMPTZ '2026-12-30 02:54:12.591184+00' AS t, "
                                 "TIMESTAMPTZ 'infinity' AS endless"));
    };
    // An offset of zero is written as Z. An infinite timestamp has no date to show and stays a
    // word.
    EXPECT_THAT(zoned("'UTC'"), ElementsAre("2026-12-30T02:54:12.591184Z|infinity"));
    // 02:54:12 less three and a half hours is 23:24:12 of the day before, so the date has to move
    // as well.
    EXPECT_THAT(zoned("INTERVAL '-03:30' HOUR TO MINUTE"), ElementsAre("2026-12-29T23:24:12.591184-03:30|infinity"));
}

TEST_P(Engine, CountsAffectedRowsAndKeepsFieldNamesApart)
{
    // Ids 2 and 3 are above 1, hence 2 rows.
    EXPECT_EQ(Db.Execute("UPDATE customer SET name = 'Z' WHERE id > :id", {{"id", 1}}), 2);
    // Following an update of two rows, this also shows that an old count is not reported again.
    // The semicolon at the end is allowed.
    EXPECT_EQ(Db.Execute("DELETE FROM customer WHERE id = 9;"), 0);
    // The table is empty, and its fields must be described all the same.
    const TFields fields = Db.QueryAll("SELECT id, id, id AS id_1 FROM item").Fields;
    ASSERT_EQ(fields.size(), 3u);
    // The second id is renamed to id_1, which collides with the alias of the third column, so that
    // one becomes id_1_1.
    EXPECT_EQ(LowerCase(fields[0].Name + " " + fields[1].Name + " " + fields[2].Name), "id id_1 id_1_1");
}

TEST_P(Engine, OneCallRunsOneStatement)
{
    // Queries, changes and table definitions each take a turn in front. In the last text a zero
    // byte hides the condition: a driver that stopped there would delete all rows. The s suffix
    // keeps that byte in the string.
    for (const auto& sql :
         {"SELECT id FROM item; DELETE FROM customer"s, "DELETE FROM customer; SELECT id FROM item"s,
          "CREATE TABLE x (i INTEGER); DELETE FROM customer"s, "DELETE FROM customer\0 WHERE id = 9"s})
        EXPECT_THROW(Db.Execute(sql), EDatabaseError) << sql;
    // Three names show that no text was run in part before it was refused.
    EXPECT_EQ(Names().size(), 3u);
}

TEST_P(Engine, AFailedStatementUndoesOnlyItselfAndARollbackAll)
{
    // The rollback goes first because it leaves the three rows in place for the round that
    // commits.
    for (const bool commit : {false, true}) {
        Db.StartTransaction();
        Db.Execute("DELETE FROM customer WHERE id = 1");
        // Id 2 exists already. PostgreSQL by itself would refuse everything after such an error
        // until a rollback, yet the next DELETE has to work.
        EXPECT_THROW(Db.Execute("INSERT INTO customer VALUES (2, 'twice')"), EDatabaseError);
        Db.Execute("DELETE FROM customer WHERE id = 3");
        // A second start is refused and must leave the open transaction as it was.
        EXPECT_THAT([&] { Db.StartTransaction(); }, FailsWith("already active"));
        commit ? Db.Commit() : Db.Rollback();
        EXPECT_FALSE(Db.InTransaction());
        // A new connection sees just what was committed: Bob alone after the commit, all three
        // after the rollback.
        EXPECT_EQ(TFDConnection(GetParam(), Params).QueryAll("SELECT id FROM customer").Rows.size(), commit ? 1u : 3u);
    }
}

TEST_P(Engine, StopsReadingAtTheLimitAndSparesTheTransaction)
{
    // Ten to the power of twelve rows: the test ends in reasonable time only if reading stops at
    // the limit and the rest is not fetched.
    const std::string endless = Testing::CreateRowSource(Db, 12);
    // Returns the number of rows delivered, with a "+" if the result says that it was cut.
    const auto read = [&](const std::string& ASql, size_t ALimit, const TDbParams& AParams = {}) {
        size_t rows = 0;
        const auto result = Db.Query(ASql, AParams, [&](auto&, auto&) { ++rows; }, {.MaxRows = ALimit});
        return fmt::format("{}{}", rows, result.Truncated ? "+" : "");
    };
    EXPECT_EQ(read(endless, 5), "5+");
    // The same with a parameter, since a driver may take another path for bound values.
    EXPECT_EQ(read(endless + " WHERE d0.n >= :n", 5, {{"n", int64_t{0}}}), "5+");
    // Three rows under a limit of three are a complete result, so there is no "+".
    EXPECT_EQ(read("SELECT id FROM customer;", 3), "3");
    EXPECT_EQ(read("SELECT id FROM customer WHERE id > :n", 1, {{"n", int64_t{1}}}), "1+");

    Db.StartTransaction();
    Db.Execute("DELETE FROM customer WHERE id = 1");
    // Giving up a result within a transaction must not end it: the DELETE before it still has to
    // be committed below.
    EXPECT_EQ(read(endless, 1), "1+");
    Db.Commit();
    EXPECT_EQ(Db.QueryAll("SELECT n FROM digit").Rows.size(), 10u);
    EXPECT_THAT(Names(), ElementsAre("Bob", "Cy"));
}

TEST_P(Engine, NoStatementChangesAnythingThroughAReadOnlyConnection)
{
    // These functions hide a change in something that is called by a SELECT, so the first word of
    // a statement does not tell whether it writes.
    if (Is("PG"))
        Db.Execute("CREATE FUNCTION wipe() RETURNS int LANGUAGE sql AS $$ DELETE FROM customer; SELECT 1 $$");
    if (Is("MySQL"))
        Db.Execute("CREATE FUNCTION wipe() RETURNS INT BEGIN DELETE FROM customer; RETURN 1; END");

    // Db stays open for writing on the same database and serves to look at the outcome.
    TFDConnection reader(GetParam(), Params, TDbAccess::ReadOnly);
    // Errors are swallowed because the engines refuse different statements, some for their syntax
    // alone. What counts is the data at the end.
    const auto attempt = [&](const char* ASql) {
        try {
            reader.Execute(ASql);
        } catch (const EDatabaseError&) {
        }
    };
    // Each of these tries to end the read-only state in the manner of one engine or another.
    for (const char* unlock :
         {"COMMIT", "SET SESSION TRANSACTION READ WRITE", "SET TRANSACTION READ WRITE",
          "SELECT set_config('default_transaction_read_only', 'off', false)", "PRAGMA query_only = 0"}) {
        // The unlocking statement is repeated before each change, and the COMMIT afterwards would
        // make a change last that had slipped through in an open transaction.
        for (const char* change : {"DELETE FROM customer", "DROP TABLE item", "TRUNCATE item", "SELECT wipe()",
                                   "SELECT * INTO copied FROM customer", "EXPLAIN ANALYZE DELETE FROM customer",
                                   "WITH d AS (DELETE FROM customer RETURNING id) SELECT * FROM d"}) {
            attempt(unlock);
            attempt(change);
            attempt("COMMIT");
        }
    }
    // The reader is asked as well, since it would see an uncommitted change of its own that Db
    // cannot see.
    EXPECT_EQ(reader.QueryAll("SELECT id FROM customer").Rows.size(), 3u);
    EXPECT_THAT(Names(), ElementsAre("Ann", "Bob", "Cy"));
    // Two tables and a view: a dropped item would lower the count, and the table named copied
    // would raise it.
    EXPECT_EQ(Meta(mkTables, "", {"TABLE_NAME"}).size(), 3u);
}

TEST_P(Engine, DescribesItsTables)
{
    EXPECT_THAT(Meta(mkTables, "", {"TABLE_NAME", "TABLE_TYPE"}),
                testing::UnorderedElementsAre("customer|table", "item|table", "names|view"));
    // The name is found in other case too, and the other tables are left out.
    EXPECT_THAT(Meta(mkTables, "Item", {"TABLE_NAME"}), ElementsAre("item"));
    EXPECT_THAT(Meta(mkTableFields, "customer", {"COLUMN_NAME", "IS_NULLABLE"}), ElementsAre("id|no", "name|yes"));
    EXPECT_THAT(Meta(mkTableFields, "customer", {}).at(1), testing::ContainsRegex("varchar|varying"));
    // As a pattern of LIKE, "it_m" would match item, so an empty result shows that the underscore
    // is taken literally.
    EXPECT_THAT(Meta(mkTableFields, "it_m", {}), IsEmpty());
    // A superset, because engines list further indexes, such as the one of the primary key.
    EXPECT_THAT(Meta(mkIndexes, "item", {"INDEX_NAME", "COLUMN_NAME"}),
                testing::IsSupersetOf({"by_pos|customer_id", "by_pos|pos"}));
    // Drivers name these columns in one of two ways; Lines skips the names that are missing, so
    // two cells remain in either case.
    EXPECT_THAT(Meta(mkForeignKeys, "item", {"PKEY_TABLE_NAME", "PKTABLE_NAME", "PKEY_COLUMN_NAME", "PKCOLUMN_NAME"}),
                ElementsAre("customer|id"));
    EXPECT_THAT(Meta(mkForeignKeys, "customer", {}), IsEmpty());
}

TEST(PostgresError, QuotesTheLineOfTheCallersTextAndPointsIntoIt)
{
    TFDConnection db("PG", Testing::TTestEngine::Of("PG").NewDatabase());
    // The groups are the number of the line, its text, and the blanks in front of the caret.
    static const TRegex quote(R"(LINE (\d+): (.*)\n( *)\^)");
    // In the first text FORM is read as an alias of the 1, so the fault lies at customer. In the
    // second, FROM FROM is the ninth line and the second word is at fault. In the third, CR and LF
    // together have to count as one line break.
    const std::tuple<std::string, const char*, const char*> cases[] = {
        {"SELECT 1 FORM customer", "1", "customer"},
        {"SELECT\n1,\n2,\n3,\n4,\n5,\n6,\n7\nFROM FROM", "9", "FROM"},
        {"SELECT id\r\nFROM missing", "2", "missing"}};
    for (const auto& [sql, line, pointed] : cases)
        for (const bool limited : {true, false}) {
            std::string message;
            try {
                db.Query(sql, {}, [](auto&, auto&) {}, {.MaxRows = limited ? size_t{10} : SIZE_MAX});
            } catch (const EDatabaseError& error) {
                message = error.what();
            }
            const auto match = quote.Match(message);
            ASSERT_TRUE(match) << sql << "\n" << message;
            EXPECT_EQ(match->Group(1), line) << message;
            const auto caret = match->Groups[3].size() - std::string_view("LINE : ").size() - match->Groups[1].size();
            EXPECT_EQ(match->Group(2).substr(caret), pointed) << message;
        }
}

TEST(OdbcOnPostgres, DecimalsKeepTheDigitsThatTheDriverSends)
{
    // PostgreSQL holds what SQLite, the ODBC tests' other engine, cannot.
    TConnectionParams params = Testing::TTestEngine::Of("PG").NewDatabase();
    // The database is the one that the PG driver would use; this setting sends the connection
    // through ODBC instead.
    params.Set("ODBCDriver", "PostgreSQL Unicode");
    TFDConnection db("ODBC", params);
    // Both long numbers have more digits than a double can hold, 20 and 38 of them, so a detour
    // through one would show. The third keeps its final zero.
    const TDataSet data = db.QueryAll("SELECT CAST(-123456789012345678.90 AS DECIMAL(20,2)) AS d20, "
                                      "CAST(12345678901234567890123456789012345.678 AS NUMERIC(38,3)) AS n38, "
                                      "CAST(12.50 AS DECIMAL(9,2)) AS small");
    ASSERT_EQ(data.Rows.size(), 1u);
    EXPECT_THAT(Lines(data), ElementsAre("-123456789012345678.90|12345678901234567890123456789012345.678|12.50"));
    for (const auto& field : data.Fields)
        EXPECT_EQ(field.Type, ftFMTBcd) << field.Name;
    // A decimal parameter goes as its digits, with its exponent written out.
    const TDataSet bound = db.QueryAll("SELECT CAST(:w AS NUMERIC(30,2)) AS w, CAST(:s AS NUMERIC(30,20)) AS s",
                                       {{"w", TDbDecimal{"12345678901234567.89"}}, {"s", TDbDecimal{"1e-1"}}});
    EXPECT_THAT(Lines(bound), ElementsAre("12345678901234567.89|0.10000000000000000000"));
}

TEST(LockWait, AStatementBehindAnotherConnectionsLockGivesUpAtTheLimit)
{
    // Shortened before the connections are opened, because the SQLite driver sets its busy timeout
    // in its constructor.
    const TScopedTimeLimit sqlite(TimeLimits::Db::SqliteBusy, 200ms), firebird(TimeLimits::Db::FirebirdLockWait, 200ms);
    const std::pair<std::string, std::string> cases[] = {{"SQLite", "database is locked"},
                                                         {"FB", "update conflicts with concurrent update"}};
    for (const auto& [driver, error] : cases) {
        const auto params = Testing::TTestEngine::Of(driver).NewDatabase();
        TFDConnection holder(driver, params), waiter(driver, params);
        Testing::CreateSampleTables(holder);
        holder.StartTransaction();
        holder.Execute("UPDATE customer SET name = 'held' WHERE id = 1");
        // SQLite locks the whole database and Firebird the changed row, so each reports the
        // conflict in its own words.
        EXPECT_THAT([&] { waiter.Execute("UPDATE customer SET name = 'waiting' WHERE id = 1"); }, FailsWith(error))
            << driver;
        holder.Rollback();
        // The connection that gave up stays usable and succeeds as soon as the lock is gone.
        EXPECT_EQ(waiter.Execute("UPDATE customer SET name = 'waited' WHERE id = 1"), 1) << driver;
    }
}

TEST(MariaDb, AnAccountOfOneConnectionReadsACutResultToItsEnd)
{
    const TConnectionParams params = Testing::TTestEngine::Of("MySQL").NewDatabase();
    TFDConnection admin("MySQL", params);
    // Called for its table digit; the query that it returns is not needed.
    Testing::CreateRowSource(admin, 1);
    // With a single connection allowed, the driver cannot open a second one to stop the statement
    // that it cut short.
    admin.Execute("CREATE USER lone@'127.0.0.1' IDENTIFIED BY 'pw' WITH MAX_USER_CONNECTIONS 1");
    // Accounts belong to the server, which other tests share, and not to this test's database. As
    // db is declared later, it closes before the account is dropped.
    const TScopeGuard drop([&] { admin.Execute("DROP USER lone@'127.0.0.1'"); });
    admin.Execute(fmt::format("GRANT SELECT ON `{}`.* TO lone@'127.0.0.1'", params.Get("Database")));

    TConnectionParams lone = params;
    lone.Set("User_Name", "lone");
    lone.Set("Password", "pw");
    TFDConnection db("MySQL", lone);
    // Three tables of ten rows make 1000, so 990 are left when the limit is reached.
    const std::string digits = "SELECT a.n FROM digit a, digit b, digit c";
    // Once without and once with a parameter, as MySQL uses a different protocol for each.
    for (const TDbParams& values : {TDbParams{}, TDbParams{{"m", int64_t{0}}}}) {
        size_t rows = 0;
        const auto sql = values.empty() ? digits : digits + " WHERE a.n >= :m";
        EXPECT_TRUE(db.Query(sql, values, [&](auto&, auto&) { ++rows; }, {.MaxRows = 10}).Truncated);
        EXPECT_EQ(rows, 10u);
        // If rows of the cut result were still waiting on the connection, this statement could not
        // get its own answer.
        EXPECT_EQ(Lines(db.QueryAll("SELECT COUNT(*) FROM digit")), TStringArray{"10"});
    }
}

// Server is declared first because Params asks it for a database.
class SilentServer : public testing::TestWithParam<std::string>
{
protected:
    Testing::TTestEngine& Server = Testing::TTestEngine::Of(GetParam());
    const TConnectionParams Params = Server.NewDatabase();
};

INSTANTIATE_TEST_SUITE_P(, SilentServer, testing::Values("PG", "MySQL"), [](const auto& AInfo) { return AInfo.param; });

TEST_P(SilentServer, IsGivenUpAtTheLimitWhileOtherConnectionsGoOn)
{
    const TScopedTimeLimit answer(TimeLimits::Db::ServerAnswer, 1s), login(TimeLimits::Db::ServerLogin, 2s);
    TFDConnection stuck(GetParam(), Params), other(GetParam(), Params);
    // Checks the error and returns how long the work took, so that the caller can set a bound
    // above the limit.
    const auto giveUpTime = [](const auto& AWork, const std::string& AError) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT(AWork, FailsWith(AError));
        return std::chrono::steady_clock::now() - start;
    };
    {
        // For PostgreSQL this freezes the one process behind stuck, for MariaDB the whole server.
        // The block ends the pause before the next part begins.
        const Testing::TPausedProcess paused(Server.ProcessServing(stuck));
        EXPECT_LT(giveUpTime([&] { stuck.QueryAll("SELECT 1"); }, "The server did not answer within 1 s"), 5s);
        // The connection is dropped, since a late answer could otherwise be taken for that of the
        // next statement.
        EXPECT_FALSE(stuck.Connected());
    }
    {
        // The system still accepts the TCP connection for a stopped process, so it is the login
        // that stays without an answer.
        const Testing::TPausedProcess paused(Server.ServerProcess());
        EXPECT_LT(giveUpTime([&] { TFDConnection(GetParam(), Params); }, "did not take the login within 2 s"), 6s);
    }
    // The other connection, opened before the pauses, has to work on after them, and new logins
    // must succeed again.
    EXPECT_EQ(Lines(other.QueryAll("SELECT 7")), TStringArray{"7"});
    EXPECT_EQ(Lines(TFDConnection(GetParam(), Params).QueryAll("SELECT 8")), TStringArray{"8"});
}

TEST_P(SilentServer, StopsTheStatementThatItGaveUpOn)
{
    const TScopedTimeLimit answer(TimeLimits::Db::ServerAnswer, 1s);
    TFDConnection holder(GetParam(), Params), waiter(GetParam(), Params);
    Testing::CreateSampleTables(holder);
    holder.StartTransaction();
    holder.Execute("UPDATE customer SET name = 'held' WHERE id = 1");
    // The row lock keeps the server from answering, so the limit is reached although the server is
    // healthy.
    EXPECT_THAT([&] { waiter.Execute("UPDATE customer SET name = 'waiting' WHERE id = 1"); },
                FailsWith("did not answer within 1 s"));
    // A statement left running on the server would wait for the lock, take it at the commit and change the row.
    TFDConnection watcher(GetParam(), Params);
    // Looks for the statement in the server's own list. The watcher is left out because its query
    // contains the same word and would find itself.
    const auto stillWaits = [&] {
        return !watcher
                    .QueryAll(GetParam() == "PG" ? "SELECT 1 FROM pg_stat_activity WHERE pid <> pg_backend_pid() AND "
                                                   "state = 'active' AND query LIKE '%''waiting''%'"
                                                 : "SELECT 1 FROM information_schema.PROCESSLIST WHERE ID <> "
                                                   "CONNECTION_ID() AND INFO LIKE '%''waiting''%'")
                    .Rows.empty();
    };
    // Stopping may take the server a moment, so the list is asked repeatedly for up to ten
    // seconds. The lock is held until then.
    EXPECT_TRUE(Testing::SleepUntil([&] { return !stillWaits(); }, 10s));
    holder.Commit();
    EXPECT_EQ(Lines(holder.QueryAll("SELECT name FROM customer WHERE id = 1")), TStringArray{"held"});
}

TEST(ClientLibrary, AMissingOrWrongOneIsNamed)
{
    // Without parameters the database is in memory, so no file can be the cause of a failure. The
    // driver's name is found in lower case too.
    const auto connect = [] { TFDConnection("sqlite", {}); };
    SetVendorLib("SQLite", "/nowhere/libsqlite3.so");
    EXPECT_THAT(connect, FailsWith(R"(Cannot load the client library of driver "SQLite")"));
    EXPECT_THAT(connect, FailsWith("/nowhere/libsqlite3.so"));
    // This library loads but belongs to something else, so the error has to name the first
    // function that is not found.
    SetVendorLib("SQLite", "libz.so.1");
    EXPECT_THAT(connect, FailsWith("has no function sqlite3_open_v2"));
    SetVendorLib("SQLite", "");
    // A failed load must not be remembered: the same call succeeds once the setting allows it.
    EXPECT_NO_THROW(connect());
}

TEST(Sqlite, StopsAStatementThatRunsPastTheLimitAndGoesOn)
{
    // Set before connecting, since the driver copies the limit when it is constructed.
    const TScopedTimeLimit answer(TimeLimits::Db::ServerAnswer, 300ms);
    TFDConnection db("SQLite", Testing::TTestEngine::Of("SQLite").NewDatabase());
    Testing::CreateSampleTables(db);
    const auto start = std::chrono::steady_clock::now();
    // The count over an endless recursion never yields a row, so a check between rows would not
    // stop it; the engine has to be interrupted within a step.
    EXPECT_THAT(
        [&] { db.QueryAll("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n"); },
        FailsWith("The statement did not end within 0.3 s and was stopped."));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // A stopped change is undone whole.
    EXPECT_THAT(
        [&] {
            db.Execute("INSERT INTO customer (id, name) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT "
                       "x + 1 FROM n) SELECT x + 100, 'n' FROM n");
        },
        FailsWith("did not end within"));
    // Rows inserted before the stop would have ids above 100, well clear of the sample rows.
    EXPECT_EQ(Lines(db.QueryAll("SELECT count(*) FROM customer WHERE id > 100")), TStringArray{"0"});
    EXPECT_EQ(Lines(db.QueryAll("SELECT 7")), TStringArray{"7"});
}

TEST(Sqlite, RefusesAFileThatIsNoDatabaseAndCreatesNoneToRead)
{
    const TTempFolder folder;
    TConnectionParams params;
    params.Set("Database", folder.Write("notes.txt", std::string(200, 'x')));
    EXPECT_THAT([&] { TFDConnection("SQLite", params); }, FailsWith("not a database"));
    params.Set("Database", folder / "missing.db");
    EXPECT_THAT([&] { TFDConnection("SQLite", params, TDbAccess::ReadOnly); },
                FailsWith(fmt::format(R"(The database file "{}" does not exist.)", folder / "missing.db")));
    // A connection that may write would have created the file; looking for it afterwards shows
    // that the read-only one did not.
    EXPECT_FALSE(PathExists(folder / "missing.db"));
}

} // namespace
} // namespace Kelm
