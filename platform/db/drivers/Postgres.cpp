#include "platform/db/ErrorTexts.h"
#include "platform/db/drivers/Driver.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Regex.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/TimeLimits.h"

#include <fmt/format.h>
#include <poll.h>
#include <postgresql/libpq-fe.h>

namespace Kelm {

namespace {

struct TPostgresApi
{
    const TModule& Library;
    KELM_DB_IMPORT(PQconnectdbParams);
    KELM_DB_IMPORT(PQfinish);
    KELM_DB_IMPORT(PQstatus);
    KELM_DB_IMPORT(PQtransactionStatus);
    KELM_DB_IMPORT(PQerrorMessage);
    KELM_DB_IMPORT(PQsetNoticeProcessor);
    KELM_DB_IMPORT(PQsetnonblocking);
    KELM_DB_IMPORT(PQsocket);
    KELM_DB_IMPORT(PQbackendPID);
    KELM_DB_IMPORT(PQflush);
    KELM_DB_IMPORT(PQconsumeInput);
    KELM_DB_IMPORT(PQisBusy);
    KELM_DB_IMPORT(PQsendQueryParams);
    KELM_DB_IMPORT(PQsetSingleRowMode);
    KELM_DB_IMPORT(PQgetResult);
    KELM_DB_IMPORT(PQclear);
    KELM_DB_IMPORT(PQresultStatus);
    KELM_DB_IMPORT(PQresultErrorMessage);
    KELM_DB_IMPORT(PQresultErrorField);
    KELM_DB_IMPORT(PQcmdStatus);
    KELM_DB_IMPORT(PQcmdTuples);
    KELM_DB_IMPORT(PQntuples);
    KELM_DB_IMPORT(PQnfields);
    KELM_DB_IMPORT(PQfname);
    KELM_DB_IMPORT(PQftype);
    KELM_DB_IMPORT(PQgetisnull);
    KELM_DB_IMPORT(PQgetvalue);
};

// The server's type numbers. It finds the type of an "unknown" parameter from where that is used.
constexpr Oid UnknownOid = 0, BoolOid = 16, Int8Oid = 20, Float8Oid = 701, NumericOid = 1700;

/// A time stamp with a zone keeps its offset; a value that reads as no moment, such as "infinity", stays text.
constexpr std::pair<Oid, TFieldType> FieldTypes[] = {
    {BoolOid, ftBoolean}, {17, ftBlob},       {Int8Oid, ftLargeint}, {21, ftSmallint}, {23, ftInteger},
    {26, ftLongWord},     {700, ftFloat},     {Float8Oid, ftFloat},  {1082, ftDate},   {1083, ftTime},
    {1114, ftDateTime},   {1184, ftDateTime}, {1700, ftFMTBcd}};

/// Before a statement that returns rows, on a line of its own, so that error messages quote only the caller's text.
constexpr char CursorDeclaration[] = "DECLARE kelm_rows NO SCROLL CURSOR FOR\n";

/// libpq quotes the line of the statement that an error points at, under a label such as "LINE 3: " in the client's
/// language, with a caret on the line below. The server counts the lines of the text it was sent, so where lines of
/// the driver's own came first, the number is told again as the caller counts, and the caret moved to stay in place.
std::string CountLinesAsTheCaller(std::string_view AMessage, int ALinesBefore)
{
    static const TRegex quotedLine(R"(^([^\d\n]*)(\d+)(.*\n)( *)\^$)", {.MultiLine = true});
    const auto match = quotedLine.Match(AMessage);
    const int line = match ? StrToIntDef(match->Group(2), 0) - ALinesBefore : 0;
    if (line < 1)
        return std::string(AMessage);
    const auto number = std::to_string(line);
    auto indent = match->Group(4);
    indent.resize(indent.size() - std::min(indent.size(), match->Groups[2].size() - number.size()));
    return fmt::format("{}{}{}{}{}^{}", AMessage.substr(0, match->Offset), match->Group(1), number, match->Group(3),
                       indent, AMessage.substr(match->End()));
}

constexpr std::pair<const char*, const char*> KeywordsOfParams[] = {{"Server", "host"},
                                                                    {"Port", "port"},
                                                                    {"User_Name", "user"},
                                                                    {"Password", "password"},
                                                                    {"Database", "dbname"},
                                                                    {"LoginTimeout", "connect_timeout"},
                                                                    {"CharacterSet", "client_encoding"},
                                                                    {"ApplicationName", "application_name"}};

constexpr std::string_view CatalogQueries[] = {
    R"(SELECT n.nspname AS "SCHEMA_NAME", c.relname AS "TABLE_NAME",
              CASE WHEN c.relkind IN ('v', 'm') THEN 'VIEW' ELSE 'TABLE' END AS "TABLE_TYPE"
       FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
       WHERE n.nspname = :s AND c.relkind IN ('r', 'p', 'f', 'v', 'm') ORDER BY 2)",

    R"(SELECT a.attname AS "COLUMN_NAME", row_number() OVER (ORDER BY a.attnum) AS "COLUMN_POSITION",
              format_type(a.atttypid, a.atttypmod) AS "COLUMN_TYPENAME",
              CASE WHEN a.attnotnull THEN 'NO' ELSE 'YES' END AS "IS_NULLABLE",
              pg_get_expr(d.adbin, d.adrelid) AS "COLUMN_DEFAULT"
       FROM pg_catalog.pg_attribute a
       LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
       WHERE a.attrelid = to_regclass(quote_ident(:s) || '.' || quote_ident(:t))
         AND a.attnum > 0 AND NOT a.attisdropped ORDER BY 2)",

    R"(SELECT c.relname AS "INDEX_NAME",
              CASE WHEN i.indisprimary THEN 'PRIMARY' WHEN i.indisunique THEN 'UNIQUE' ELSE 'NONUNIQUE' END
                  AS "INDEX_TYPE",
              k AS "COLUMN_POSITION", coalesce(a.attname::text, pg_get_indexdef(i.indexrelid, k, true)) AS "COLUMN_NAME"
       FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class c ON c.oid = i.indexrelid
       CROSS JOIN generate_series(1, i.indnkeyatts) k
       LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[k - 1]
       WHERE i.indrelid = to_regclass(quote_ident(:s) || '.' || quote_ident(:t)) ORDER BY 1, 3)",

    R"(WITH rules(code, name) AS (VALUES ('a', 'NO ACTION'), ('r', 'RESTRICT'), ('c', 'CASCADE'), ('n', 'SET NULL'),
                                         ('d', 'SET DEFAULT'))
       SELECT f.conname AS "FKEY_NAME", k AS "COLUMN_POSITION", a.attname AS "COLUMN_NAME",
              f.confrelid::regclass::text AS "PKEY_TABLE_NAME", p.attname AS "PKEY_COLUMN_NAME",
              (SELECT name FROM rules WHERE code = f.confupdtype::text) AS "UPDATE_RULE",
              (SELECT name FROM rules WHERE code = f.confdeltype::text) AS "DELETE_RULE"
       FROM pg_catalog.pg_constraint f CROSS JOIN generate_subscripts(f.conkey, 1) k
       JOIN pg_catalog.pg_attribute a ON a.attrelid = f.conrelid AND a.attnum = f.conkey[k]
       JOIN pg_catalog.pg_attribute p ON p.attrelid = f.confrelid AND p.attnum = f.confkey[k]
       WHERE f.contype = 'f' AND f.conrelid = to_regclass(quote_ident(:s) || '.' || quote_ident(:t)) ORDER BY 1, 2)"};

/// What has no name of ours is taken for one of libpq's own keywords, such as "sslmode".
std::map<std::string, std::string> KeywordsOf(TConnectionParams AParams)
{
    // There is no session without a database, and this one exists on every server.
    std::map<std::string, std::string> keywords{{"dbname", "postgres"}};
    for (const auto& [name, keyword] : KeywordsOfParams)
        if (auto value = AParams.Take(name); !value.empty())
            keywords[keyword] = std::move(value);
    for (const auto& setting : SplitTrimmed(AParams.Take("PGAdvanced"), ";"))
        if (const size_t equals = setting.find('='); equals != std::string::npos)
            AParams.Set(Trim(setting.substr(0, equals)), Trim(setting.substr(equals + 1)));
    for (const auto& [name, value] : AParams.Items())
        keywords[LowerCase(name)] = value;
    return keywords;
}

class TPostgresDriver final : public TDbDriver
{
public:
    explicit TPostgresDriver(const TDriverSetup& ASetup)
        : FSetup(ASetup), FApi{ASetup.Library}, FAnswer{TimeLimits::Db::ServerAnswer.Value()}
    {
        const auto login = TAnswerLimit::Of(ASetup.Params, "LoginTimeout", TimeLimits::Db::ServerLogin);
        auto keywords = KeywordsOf(ASetup.Params);
        keywords["connect_timeout"] = std::to_string(login.Seconds());
        std::vector<const char*> names, values;
        for (const auto& [name, value] : keywords) {
            names.push_back(name.c_str());
            values.push_back(value.c_str());
        }
        names.push_back(nullptr);
        values.push_back(nullptr);
        const auto start = std::chrono::steady_clock::now();
        FConnection.reset(FApi.PQconnectdbParams(names.data(), values.data(), false));
        if (!Connected() && std::chrono::steady_clock::now() - start >= login.Span)
            login.ThrowForLogin();
        if (!Connected())
            ThrowConnectionError();
        // So that a server that stops reading cannot hold a large statement in the middle of its sending.
        FApi.PQsetnonblocking(FConnection.get(), 1);
        FApi.PQsetNoticeProcessor(
            FConnection.get(), [](void*, const char*) {}, nullptr);
        Command("SET DateStyle = ISO");
        Command("SET bytea_output = hex");
    }

    bool Connected() const override { return FApi.PQstatus(FConnection.get()) == CONNECTION_OK; }
    TSqlDialectFlags Dialect() const override { return PostgresDialect; }

    TBoundStatement Bind(std::string_view ASql, const TDbParams& AParams) const override
    {
        return BindStatement(ASql, AParams, Dialect(), TMarkerStyle::DollarNumber);
    }

    void Run(const TBoundStatement& AStatement, TResultSink& ASink) override
    {
        FUndoesSingly = FUndoesSingly && InTransaction();
        const auto send = [&] { Send(AStatement.Sql, AStatement.Values, ASink); };
        const auto fetch = [&] { FetchSome(AStatement, ASink); };

        if (ASink.RowsNeeded() && MatchText(AStatement.Verb, {"SELECT", "WITH", "TABLE", "VALUES"})) {
            if (!InTransaction())
                return Bracket("BEGIN", fetch, "COMMIT", "ROLLBACK");
            return FUndoesSingly ? InSavepoint(fetch) : fetch();
        }
        const bool steersTransaction =
            MatchText(AStatement.Verb, {"BEGIN", "START", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE", "SET"});
        FUndoesSingly && !steersTransaction ? InSavepoint(send) : send();
    }

    void Begin(TDbAccess AAccess) override
    {
        Command(AAccess == TDbAccess::ReadOnly ? "BEGIN READ ONLY" : "BEGIN");
        FUndoesSingly = AAccess == TDbAccess::ReadWrite;
        // The mode can be changed until the transaction's first query.
        if (AAccess == TDbAccess::ReadOnly)
            Command("SELECT 1");
    }

    void Commit() override { Command("COMMIT"); }
    void Rollback() override { Command("ROLLBACK"); }
    bool InTransaction() const override { return FApi.PQtransactionStatus(FConnection.get()) != PQTRANS_IDLE; }

    TDataSet MetaInfo(TMetaInfoKind AKind, const std::string& ASchema, const std::string& ATable) override
    {
        return QueryCatalog(CatalogQueries[AKind], ASchema, ATable);
    }

private:
    using TResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

    [[noreturn]] void ThrowConnectionError() const
    {
        throw EDatabaseError(Trim(FApi.PQerrorMessage(FConnection.get())));
    }

    void Command(const std::string& ASql)
    {
        TResultSink ignored(nullptr, {.MaxRows = 0});
        Send(ASql, {}, ignored);
    }

    void Bracket(const char* AOpen, const std::function<void()>& AWork, const char* AKeep, const char* AUndo)
    {
        Command(AOpen);
        try {
            AWork();
        } catch (...) {
            if (Connected())
                Command(AUndo);
            throw;
        }
        Command(AKeep);
    }

    /// Without a savepoint the server refuses every statement that follows a failed one.
    void InSavepoint(const std::function<void()>& AWork)
    {
        Bracket("SAVEPOINT kelm_statement", AWork, "RELEASE kelm_statement", "ROLLBACK TO kelm_statement");
    }

    /// A cursor lets the server stop early. Cancelling the query would, too, but aborts its transaction.
    void FetchSome(const TBoundStatement& AStatement, TResultSink& ASink)
    {
        Send(CursorDeclaration + AStatement.Sql, AStatement.Values, ASink, 1);
        Send(fmt::format("FETCH {} FROM kelm_rows", *ASink.RowsNeeded()), {}, ASink);
        Command("CLOSE kelm_rows");
    }

    /// The extended protocol, in which the server refuses a text of several statements. The caller's statement begins
    /// after ALinesBefore lines of the driver's own.
    void Send(const std::string& ASql, const std::vector<TDbParam>& AValues, TResultSink& ASink, int ALinesBefore = 0)
    {
        std::vector<Oid> types;
        std::vector<const char*> pointers;
        TStringArray texts;
        texts.reserve(AValues.size());
        for (const TDbParam& value : AValues) {
            constexpr Oid typeOfAlternative[] = {UnknownOid, BoolOid, Int8Oid, Float8Oid, UnknownOid, NumericOid};
            types.push_back(typeOfAlternative[value.index()]);
            texts.push_back(std::visit(
                []<typename TValue>(const TValue& AValue) {
                    if constexpr (std::same_as<TValue, TDbDecimal>)
                        return AValue.Text;
                    else
                        return ValueText(AValue);
                },
                value));
            if (texts.back().find('\0') != std::string::npos)
                throw DbErrors::Error(DbErrors::NulInText);
            pointers.push_back(std::holds_alternative<std::monostate>(value) ? nullptr : texts.back().c_str());
        }
        if (!FApi.PQsendQueryParams(FConnection.get(), ASql.c_str(), static_cast<int>(types.size()), types.data(),
                                    pointers.data(), nullptr, nullptr, 0))
            ThrowConnectionError();
        FApi.PQsetSingleRowMode(FConnection.get());
        Flush();

        const bool commits = MatchText(FirstWord(BlankSql(ASql, {PostgresDialect})), {"COMMIT", "END"});
        // After an error the rest is read and dropped; a server that falls silent then is given up as well.
        const TScopeGuard drain([&] {
            try {
                while (Connected() && NextResult()) {
                }
            } catch (const EDatabaseError&) {
            }
        });
        while (const TResult result = NextResult())
            Receive(result.get(), commits, ASink, ALinesBefore);
    }

    void Flush()
    {
        while (const int pending = FApi.PQflush(FConnection.get())) {
            if (pending < 0)
                ThrowConnectionError();
            AwaitSocket(POLLIN | POLLOUT);
            if (!FApi.PQconsumeInput(FConnection.get()))
                ThrowConnectionError();
        }
    }

    TResult NextResult()
    {
        while (FApi.PQisBusy(FConnection.get())) {
            AwaitSocket(POLLIN);
            if (!FApi.PQconsumeInput(FConnection.get()))
                ThrowConnectionError();
        }
        return {FApi.PQgetResult(FConnection.get()), FApi.PQclear};
    }

    /// A server that stays silent for the limit is given up, and so is the connection.
    void AwaitSocket(short AEvents)
    {
        pollfd watched{FApi.PQsocket(FConnection.get()), AEvents, 0};
        const int ready = poll(&watched, 1, static_cast<int>(FAnswer.Span.count()));
        if (ready > 0 || (ready < 0 && errno == EINTR))
            return;
        CancelOnServer();
        FConnection.reset();
        FAnswer.ThrowForStatement();
    }

    /// The server does not notice a client that left while a statement runs, and would finish it, holding its locks
    /// meanwhile; a connection of its own asks it to stop. A server that cannot take that login keeps the statement.
    void CancelOnServer() const noexcept
    {
        try {
            TPostgresDriver(FSetup).Command(
                fmt::format("SELECT pg_cancel_backend({})", FApi.PQbackendPID(FConnection.get())));
        } catch (const std::exception&) {
        }
    }

    void Receive(PGresult* AResult, bool ACommits, TResultSink& ASink, int ALinesBefore)
    {
        const ExecStatusType status = FApi.PQresultStatus(AResult);
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) {
            FConnection.reset();
            throw DbErrors::Error(DbErrors::NoCopy);
        }
        if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE)
            throw EDatabaseError(ErrorMessage(AResult, ALinesBefore));
        if (ACommits && SameText(FApi.PQcmdStatus(AResult), "ROLLBACK"))
            throw DbErrors::Error(DbErrors::RolledBack);

        if (ASink.Fields().empty())
            ASink.SetFields(FieldsOf(AResult));
        for (int row = 0; row < FApi.PQntuples(AResult); ++row)
            ASink.AddRow([&](size_t AColumn) { return ValueAt(AResult, row, AColumn, ASink.Fields()[AColumn].Type); });
        ASink.Result.RowsAffected = TryStrToInt64(FApi.PQcmdTuples(AResult)).value_or(-1);
    }

    /// Only a position in the statement itself is in the caller's text; one in a query that a function ran is not.
    std::string ErrorMessage(const PGresult* AResult, int ALinesBefore) const
    {
        const std::string message = Trim(FApi.PQresultErrorMessage(AResult));
        if (ALinesBefore == 0 || !FApi.PQresultErrorField(AResult, PG_DIAG_STATEMENT_POSITION))
            return message;
        return CountLinesAsTheCaller(message, ALinesBefore);
    }

    TFields FieldsOf(const PGresult* AResult) const
    {
        TFields fields;
        for (int column = 0; column < FApi.PQnfields(AResult); ++column)
            fields.push_back({FApi.PQfname(AResult, column), FieldTypeOf(FieldTypes, FApi.PQftype(AResult, column))});
        return fields;
    }

    TDbValue ValueAt(const PGresult* AResult, int ARow, int AColumn, TFieldType AType) const
    {
        if (FApi.PQgetisnull(AResult, ARow, AColumn))
            return {};
        const std::string_view text = FApi.PQgetvalue(AResult, ARow, AColumn);
        if (AType != ftBlob)
            return ParseValue(AType, text);
        auto bytes = text.starts_with("\\x") ? HexDecode(text.substr(2)) : std::nullopt;
        return bytes ? TDbValue(TDbBytes{std::move(*bytes)}) : TDbValue(std::string(text));
    }

    /// For another connection to the same server.
    const TDriverSetup FSetup;
    const TPostgresApi FApi;
    const TAnswerLimit FAnswer;
    std::unique_ptr<PGconn, decltype(&PQfinish)> FConnection{nullptr, FApi.PQfinish};
    /// The open transaction is one of `Begin`.
    bool FUndoesSingly = false;
};

} // namespace

std::unique_ptr<TDbDriver> ConnectPostgres(const TDriverSetup& ASetup)
{
    return std::make_unique<TPostgresDriver>(ASetup);
}

} // namespace Kelm
