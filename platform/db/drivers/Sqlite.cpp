#include "platform/db/ErrorTexts.h"
#include "platform/db/drivers/Driver.h"
#include "platform/os/Files.h"
#include "platform/runtime/TimeLimits.h"

#include <sqlite3.h>

#include <cmath>

namespace Kelm {

namespace {

// The driver initialises this with the module alone, so Library has to stay the first member. It
// is a reference: the module must outlive the driver, whose last call into it closes the database.
struct TSqliteApi
{
    const TModule& Library;
    KELM_DB_IMPORT(sqlite3_open_v2);
    KELM_DB_IMPORT(sqlite3_close_v2);
    KELM_DB_IMPORT(sqlite3_busy_timeout);
    KELM_DB_IMPORT(sqlite3_progress_handler);
    KELM_DB_IMPORT(sqlite3_errmsg);
    KELM_DB_IMPORT(sqlite3_get_autocommit);
    KELM_DB_IMPORT(sqlite3_changes);
    KELM_DB_IMPORT(sqlite3_total_changes);
    KELM_DB_IMPORT(sqlite3_prepare_v2);
    KELM_DB_IMPORT(sqlite3_finalize);
    KELM_DB_IMPORT(sqlite3_step);
    KELM_DB_IMPORT(sqlite3_stmt_readonly);
    KELM_DB_IMPORT(sqlite3_bind_parameter_count);
    KELM_DB_IMPORT(sqlite3_bind_int64);
    KELM_DB_IMPORT(sqlite3_bind_double);
    KELM_DB_IMPORT(sqlite3_bind_text64);
    KELM_DB_IMPORT(sqlite3_column_count);
    KELM_DB_IMPORT(sqlite3_column_name);
    KELM_DB_IMPORT(sqlite3_column_decltype);
    KELM_DB_IMPORT(sqlite3_column_type);
    KELM_DB_IMPORT(sqlite3_column_int64);
    KELM_DB_IMPORT(sqlite3_column_double);
    KELM_DB_IMPORT(sqlite3_column_blob);
    KELM_DB_IMPORT(sqlite3_column_text);
    KELM_DB_IMPORT(sqlite3_column_bytes);
};

/// A declared type is free text; the first part that it contains decides.
constexpr std::pair<std::string_view, TFieldType> DeclaredTypes[] = {
    {"BOOL", ftBoolean},    {"DATETIME", ftDateTime}, {"TIMESTAMP", ftDateTime}, {"DATE", ftDate},
    {"TIME", ftTime},       {"INT", ftLargeint},      {"CHAR", ftWideString},    {"CLOB", ftWideString},
    {"TEXT", ftWideString}, {"BLOB", ftBlob},         {"REAL", ftFloat},         {"FLOA", ftFloat},
    {"DOUB", ftFloat},      {"NUMERIC", ftFMTBcd},    {"DECIMAL", ftFMTBcd}};

// The markers are :s for the schema and :t for the table. Adding 1 to cid and seqno turns SQLite's
// counting from 0 into positions from 1. A foreign key declared without target columns has NULL in
// "to"; the subquery then takes the primary key column at the same place, so seq 0 finds the
// column with pk 1.
constexpr std::string_view CatalogQueries[] = {
    R"(SELECT schema AS SCHEMA_NAME, name AS TABLE_NAME, CASE type WHEN 'view' THEN 'VIEW' ELSE 'TABLE' END AS TABLE_TYPE
       FROM pragma_table_list WHERE schema = :s COLLATE NOCASE AND name NOT LIKE 'sqlite\_%' ESCAPE '\' ORDER BY name)",

    R"(SELECT name AS COLUMN_NAME, cid + 1 AS COLUMN_POSITION, type AS COLUMN_TYPENAME,
              CASE WHEN "notnull" THEN 'NO' ELSE 'YES' END AS IS_NULLABLE, dflt_value AS COLUMN_DEFAULT
       FROM pragma_table_xinfo(:t, :s) WHERE hidden <> 1 ORDER BY cid)",

    // An INTEGER PRIMARY KEY is the table's own order and has no index to list.
    R"(SELECT i.name AS INDEX_NAME,
              CASE WHEN i.origin = 'pk' THEN 'PRIMARY' WHEN i."unique" THEN 'UNIQUE' ELSE 'NONUNIQUE' END AS INDEX_TYPE,
              c.seqno + 1 AS COLUMN_POSITION, c.name AS COLUMN_NAME
       FROM pragma_index_list(:t, :s) i, pragma_index_info(i.name, :s) c
       UNION ALL SELECT 'PRIMARY', 'PRIMARY', pk, name FROM pragma_table_info(:t, :s)
       WHERE pk > 0 AND NOT EXISTS (SELECT 1 FROM pragma_index_list(:t, :s) WHERE origin = 'pk') ORDER BY 1, 3)",

    R"(SELECT 'FK_' || k.id AS FKEY_NAME, k.seq + 1 AS COLUMN_POSITION, k."from" AS COLUMN_NAME,
              k."table" AS PKEY_TABLE_NAME,
              coalesce(k."to", (SELECT name FROM pragma_table_info(k."table", :s) WHERE pk = k.seq + 1))
                  AS PKEY_COLUMN_NAME,
              k.on_update AS UPDATE_RULE, k.on_delete AS DELETE_RULE
       FROM pragma_foreign_key_list(:t, :s) k ORDER BY k.id, k.seq)"};

class TSqliteDriver final : public TDbDriver
{
public:
    // The steps depend on each other: the handle must be owned before a check can throw, and the
    // time limits must be set before the first command runs.
    explicit TSqliteDriver(const TDriverSetup& ASetup)
        : FApi{ASetup.Library}, FReadOnly(ASetup.Access == TDbAccess::ReadOnly)
    {
        // Without a name the database lives in memory and vanishes with this connection.
        const std::string file = ASetup.Params.Get("Database", ":memory:");
        // A read-only open leaves out the CREATE flag, so a missing file is an error there, while
        // a writing connection makes it.
        const int mode = FReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        sqlite3* database = nullptr;
        const int status = FApi.sqlite3_open_v2(file.c_str(), &database, mode, nullptr);
        // SQLite usually hands out a handle even when opening fails. Owning it first lets Check
        // read the message from it and closes it when the constructor throws.
        FDatabase.reset(database);
        // SQLite's own word for it, "unable to open database file", does not say that the name is the fault.
        if (status != SQLITE_OK && FReadOnly && !PathExists(file))
            throw DbErrors::Error(DbErrors::NoDatabaseFile, file);
        Check(status);
        // This is how many milliseconds a statement waits for another connection's lock before it
        // fails. A BusyTimeout that is a number replaces the default limit.
        FApi.sqlite3_busy_timeout(database, StrToIntDef(ASetup.Params.Get("BusyTimeout"),
                                                        static_cast<int>(TimeLimits::Db::SqliteBusy.Value().count())));
        // The engine keeps this pointer and passes it back as ADriver, so the driver must stay at
        // its address while the connection is open.
        FApi.sqlite3_progress_handler(database, InstructionsBetweenChecks, StopsWhenLate, this);
        // SQLite does not enforce foreign keys by default, and the setting belongs to the
        // connection, so it has to be made on each one.
        if (!SameText(ASetup.Params.Get("ForeignKeys"), "Off"))
            Command("PRAGMA foreign_keys = ON");
        // Opening reads nothing, and so would accept any file.
        Command("PRAGMA schema_version");
    }

    // No server stands behind the connection, so there is no link that could drop.
    bool Connected() const override { return true; }
    TSqlDialectFlags Dialect() const override { return SqliteDialect; }

    void Run(const TBoundStatement& AStatement, TResultSink& ASink) override
    {
        const auto statement = Prepare(AStatement.Sql);
        // This comes before the first step, because stepping is what makes a change. SQLite counts
        // transaction commands such as COMMIT as read-only, so they pass.
        if (FReadOnly && !FApi.sqlite3_stmt_readonly(statement.get()))
            throw DbErrors::Error(DbErrors::ReadOnlyDatabase);
        BindValues(statement.get(), AStatement);

        const int changesBefore = FApi.sqlite3_total_changes(FDatabase.get());
        // The first step comes before the fields, since a column without a declared type takes its
        // type from the first row.
        bool hasRow = Step(statement.get());
        ASink.SetFields(FieldsOf(statement.get(), hasRow));
        // The sink is asked before each further step, so an endless query ends as soon as the sink
        // has enough.
        for (; hasRow; hasRow = !ASink.HasEnough() && Step(statement.get()))
            ASink.AddRow(
                [&](size_t AColumn) { return ValueAt(statement.get(), AColumn, ASink.Fields()[AColumn].Type); });
        // The count of the last change outlives statements that change no rows.
        const bool changed = FApi.sqlite3_total_changes(FDatabase.get()) != changesBefore;
        // After an UPDATE of two rows, a DELETE that finds nothing leaves the total unchanged and
        // reports 0, although sqlite3_changes would still say 2.
        ASink.Result.RowsAffected = changed ? FApi.sqlite3_changes(FDatabase.get()) : 0;
    }

    // A plain BEGIN takes no lock until a statement needs one. The access is ignored, since
    // read-only is settled for the whole connection when it opens.
    void Begin(TDbAccess) override { Command("BEGIN"); }
    void Commit() override { Command("COMMIT"); }
    void Rollback() override { Command("ROLLBACK"); }
    // Asking the engine, instead of keeping a flag, also notices a transaction that SQLite rolled
    // back by itself after an error.
    bool InTransaction() const override { return !FApi.sqlite3_get_autocommit(FDatabase.get()); }

    TDataSet MetaInfo(TMetaInfoKind AKind, const std::string& ASchema, const std::string& ATable) override
    {
        // The kind is the index into the array, so the queries must stay in the order of the
        // enumerators.
        return QueryCatalog(CatalogQueries[AKind], ASchema, ATable);
    }

private:
    using TStatement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

    /// How often a running statement asks whether its time is up, in steps of the engine's machine: a few
    /// microseconds apart.
    static constexpr int InstructionsBetweenChecks = 10000;

    /// The engine runs in this process, so a statement without end, such as an endless recursive query, would hold
    /// the connection, and every caller waiting for it, for ever. It is stopped as a server's silence is given up.
    static int StopsWhenLate(void* ADriver)
    {
        // A result other than 0 makes the running step fail with SQLITE_INTERRUPT, which Check
        // turns into the error that names the limit.
        return std::chrono::steady_clock::now() > static_cast<const TSqliteDriver*>(ADriver)->FDeadline;
    }

    // The message belongs to the latest call on the connection, so a status has to be checked
    // before another call is made.
    void Check(int AStatus) const
    {
        if (AStatus == SQLITE_INTERRUPT)
            throw DbErrors::Error(DbErrors::StatementStopped, SecondsText(FStatementLimit));
        if (AStatus != SQLITE_OK && AStatus != SQLITE_ROW && AStatus != SQLITE_DONE)
            throw EDatabaseError(FApi.sqlite3_errmsg(FDatabase.get()));
    }

    /// The statement's time starts here and covers all its steps.
    TStatement Prepare(const std::string& ASql)
    {
        // The clock runs on between steps, so time that the sink spends on rows counts too.
        FDeadline = std::chrono::steady_clock::now() + FStatementLimit;
        sqlite3_stmt* handle = nullptr;
        const char* rest = nullptr;
        Check(FApi.sqlite3_prepare_v2(FDatabase.get(), ASql.c_str(), -1, &handle, &rest));
        TStatement statement(handle, FApi.sqlite3_finalize);
        // Blank text or a mere comment yields no handle. For "SELECT 1; DELETE FROM t" the rest is
        // " DELETE FROM t", and the call is refused before anything has been stepped.
        if (!statement || !TrimView(BlankSql(rest, {.Dialect = SqliteDialect, .QuoteFill = SqlQuoteMark})).empty())
            throw DbErrors::Error(DbErrors::NotOneStatement);
        return statement;
    }

    // Returns true on a row and false at the end. Statements from sqlite3_prepare_v2 give their
    // specific error in the step itself, so no reset is needed to learn it.
    bool Step(sqlite3_stmt* AStatement) const
    {
        const int status = FApi.sqlite3_step(AStatement);
        Check(status);
        return status == SQLITE_ROW;
    }

    void Command(const std::string& ASql) { Step(Prepare(ASql).get()); }

    // Texts are bound with SQLITE_STATIC, that is without a copy, so AStatement must stay
    // unchanged until the last step. A null value matches no branch but still takes its index;
    // SQLite reads an unbound parameter as NULL.
    void BindValues(sqlite3_stmt* AHandle, const TBoundStatement& AStatement) const
    {
        RequireAllMarkersBound(AStatement, FApi.sqlite3_bind_parameter_count(AHandle));
        // SQLite numbers parameters from 1, hence the increment before use.
        int index = 0;
        for (const TDbParam& value : AStatement.Values) {
            ++index;
            if (const auto* flag = std::get_if<bool>(&value))
                Check(FApi.sqlite3_bind_int64(AHandle, index, *flag));
            else if (const auto* whole = std::get_if<int64_t>(&value))
                Check(FApi.sqlite3_bind_int64(AHandle, index, *whole));
            else if (const auto* real = std::get_if<double>(&value))
                Check(FApi.sqlite3_bind_double(AHandle, index, *real));
            else if (const auto* text = std::get_if<std::string>(&value))
                Check(FApi.sqlite3_bind_text64(AHandle, index, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8));
            else if (const auto* decimal = std::get_if<TDbDecimal>(&value))
                BindDecimal(AHandle, index, *decimal);
        }
    }

    /// SQLite has no decimals: it reads a number written with a fraction as a double, so a parameter is one too.
    void BindDecimal(sqlite3_stmt* AHandle, int AIndex, const TDbDecimal& ADecimal) const
    {
        // "12.50" is bound as 12.5. A text such as "1e99999", which no finite double can hold,
        // stays text and so keeps its digits.
        if (const auto real = TryStrToFloat(ADecimal.Text); real && std::isfinite(*real))
            Check(FApi.sqlite3_bind_double(AHandle, AIndex, *real));
        else
            Check(FApi.sqlite3_bind_text64(AHandle, AIndex, ADecimal.Text.data(), ADecimal.Text.size(), SQLITE_STATIC,
                                           SQLITE_UTF8));
    }

    TFields FieldsOf(sqlite3_stmt* AStatement, bool AHasRow) const
    {
        TFields fields;
        for (int column = 0; column < FApi.sqlite3_column_count(AStatement); ++column)
            fields.push_back({FApi.sqlite3_column_name(AStatement, column), TypeOf(AStatement, column, AHasRow)});
        return fields;
    }

    /// An expression has no declared type, and goes by its first value.
    TFieldType TypeOf(sqlite3_stmt* AStatement, int AColumn, bool AHasRow) const
    {
        // The order of the parts matters: DATETIME and TIMESTAMP stand before DATE and TIME, which
        // they contain. VARCHAR(40) matches CHAR and BIGINT matches INT. A declared type without a
        // known part falls through to the stored one.
        if (const char* declared = FApi.sqlite3_column_decltype(AStatement, AColumn))
            for (const auto& [part, type] : DeclaredTypes)
                if (ContainsText(declared, part))
                    return type;
        // Without a row the type counts as NULL, and the column becomes text.
        const int stored = AHasRow ? FApi.sqlite3_column_type(AStatement, AColumn) : SQLITE_NULL;
        return stored == SQLITE_INTEGER ? ftLargeint
               : stored == SQLITE_FLOAT ? ftFloat
               : stored == SQLITE_BLOB  ? ftBlob
                                        : ftWideString;
    }

    // In SQLite a column can hold values of different kinds, so the stored kind of each value
    // decides, and AType merely refines it.
    TDbValue ValueAt(sqlite3_stmt* AStatement, int AColumn, TFieldType AType) const
    {
        // The length must be asked after the text or blob has been fetched, since fetching may
        // convert the value. Passing the pointer as an argument ensures that order.
        const auto bytesAt = [&](const void* AData) {
            return std::string_view(static_cast<const char*>(AData), FApi.sqlite3_column_bytes(AStatement, AColumn));
        };
        switch (FApi.sqlite3_column_type(AStatement, AColumn)) {
        case SQLITE_INTEGER: {
            const int64_t number = FApi.sqlite3_column_int64(AStatement, AColumn);
            // In a BOOLEAN column 1 becomes true, while a 2 stays the number 2 and is not lost.
            return AType == ftBoolean && (number == 0 || number == 1) ? TDbValue(number == 1) : TDbValue(number);
        }
        case SQLITE_FLOAT:
            return FloatValue(FApi.sqlite3_column_double(AStatement, AColumn));
        case SQLITE_TEXT: {
            const auto text = bytesAt(FApi.sqlite3_column_text(AStatement, AColumn));
            // Text in a column of another type, such as a word in an INT column, comes back as
            // text.
            const bool isMoment = AType == ftDate || AType == ftTime || AType == ftDateTime;
            return ParseValue(isMoment ? AType : ftWideString, text);
        }
        case SQLITE_BLOB:
            return ParseValue(ftBlob, bytesAt(FApi.sqlite3_column_blob(AStatement, AColumn)));
        default:
            return {};
        }
    }

    const TSqliteApi FApi;
    const bool FReadOnly;
    // Taken once, at construction: a limit changed later does not reach an open connection.
    const std::chrono::milliseconds FStatementLimit = TimeLimits::Db::ServerAnswer.Value();
    // The farthest moment, so that nothing counts as late before the first Prepare.
    std::chrono::steady_clock::time_point FDeadline = std::chrono::steady_clock::time_point::max();
    // Declared after FApi because its deleter comes from there. Members are destroyed in reverse,
    // so the database closes while the function table still exists.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> FDatabase{nullptr, FApi.sqlite3_close_v2};
};

} // namespace

std::unique_ptr<TDbDriver> ConnectSqlite(const TDriverSetup& ASetup)
{
    return std::make_unique<TSqliteDriver>(ASetup);
}

} // namespace Kelm
