/*
 * Attaches to a Firebird or InterBase database, looks after the session's one transaction and
 * answers questions about the catalog. The constructor turns the connection parameters into an
 * address and a parameter block. Run then uses the open transaction, lets a SET TRANSACTION
 * statement start one, or wraps the statement in a transaction of its own. The handle in the
 * session, which the library itself sets and clears, is the sole record of whether a transaction
 * is open. Failures go through Check, which throws the engine's message and notes a lost
 * connection for Connected.
 */
#include "platform/db/ErrorTexts.h"
#include "platform/db/drivers/Firebird.Api.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/TimeLimits.h"

#include <fmt/format.h>

namespace Kelm {

namespace {

constexpr ISC_STATUS LostConnectionErrors[] = {isc_network_error, isc_net_read_err, isc_net_write_err,
                                               isc_shutdown,      isc_att_shutdown, isc_lost_db_connection};

// The connection parameters that go into the attachment block, each with its tag there. Those
// without a value are left out.
constexpr std::pair<const char*, char> AttachmentItems[] = {{"User_Name", isc_dpb_user_name},
                                                            {"Password", isc_dpb_password},
                                                            {"RoleName", isc_dpb_sql_role_name},
                                                            {"CharacterSet", isc_dpb_lc_ctype}};

// A database has no schemas, so none of these asks for one.
constexpr std::string_view CatalogQueries[] = {
    R"(SELECT CAST(NULL AS CHAR) AS SCHEMA_NAME, RDB$RELATION_NAME AS TABLE_NAME,
              IIF(RDB$VIEW_BLR IS NULL, 'TABLE', 'VIEW') AS TABLE_TYPE
       FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 2)",

    R"(SELECT c.RDB$FIELD_NAME AS COLUMN_NAME, c.RDB$FIELD_POSITION + 1 AS COLUMN_POSITION,
              CASE WHEN f.RDB$FIELD_TYPE IN (7, 8, 16, 26) AND f.RDB$FIELD_SUB_TYPE > 0
                   THEN IIF(f.RDB$FIELD_SUB_TYPE = 1, 'NUMERIC(', 'DECIMAL(') || f.RDB$FIELD_PRECISION || ','
                        || (-f.RDB$FIELD_SCALE) || ')'
                   ELSE DECODE(f.RDB$FIELD_TYPE, 7, 'SMALLINT', 8, 'INTEGER', 16, 'BIGINT', 27, 'DOUBLE PRECISION',
                               14, 'CHAR(' || f.RDB$CHARACTER_LENGTH || ')',
                               37, 'VARCHAR(' || f.RDB$CHARACTER_LENGTH || ')',
                               261, IIF(f.RDB$FIELD_SUB_TYPE = 1, 'BLOB SUB_TYPE TEXT', 'BLOB'), t.RDB$TYPE_NAME)
              END AS COLUMN_TYPENAME,
              IIF(1 IN (c.RDB$NULL_FLAG, f.RDB$NULL_FLAG), 'NO', 'YES') AS IS_NULLABLE,
              TRIM(SUBSTRING(COALESCE(c.RDB$DEFAULT_SOURCE, f.RDB$DEFAULT_SOURCE) FROM 8)) AS COLUMN_DEFAULT
       FROM RDB$RELATION_FIELDS c JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = c.RDB$FIELD_SOURCE
       LEFT JOIN RDB$TYPES t ON t.RDB$FIELD_NAME = 'RDB$FIELD_TYPE' AND t.RDB$TYPE = f.RDB$FIELD_TYPE
       WHERE c.RDB$RELATION_NAME = :t ORDER BY 2)",

    R"(SELECT i.RDB$INDEX_NAME AS INDEX_NAME,
              CASE WHEN k.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' THEN 'PRIMARY' WHEN i.RDB$UNIQUE_FLAG = 1 THEN 'UNIQUE'
                   ELSE 'NONUNIQUE' END AS INDEX_TYPE,
              s.RDB$FIELD_POSITION + 1 AS COLUMN_POSITION, s.RDB$FIELD_NAME AS COLUMN_NAME
       FROM RDB$INDICES i LEFT JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME
       LEFT JOIN RDB$RELATION_CONSTRAINTS k ON k.RDB$INDEX_NAME = i.RDB$INDEX_NAME
       WHERE i.RDB$RELATION_NAME = :t ORDER BY 1, 3)",

    R"(SELECT k.RDB$CONSTRAINT_NAME AS FKEY_NAME, s.RDB$FIELD_POSITION + 1 AS COLUMN_POSITION,
              s.RDB$FIELD_NAME AS COLUMN_NAME, p.RDB$RELATION_NAME AS PKEY_TABLE_NAME,
              ps.RDB$FIELD_NAME AS PKEY_COLUMN_NAME, r.RDB$UPDATE_RULE AS UPDATE_RULE, r.RDB$DELETE_RULE AS DELETE_RULE
       FROM RDB$RELATION_CONSTRAINTS k JOIN RDB$REF_CONSTRAINTS r ON r.RDB$CONSTRAINT_NAME = k.RDB$CONSTRAINT_NAME
       JOIN RDB$RELATION_CONSTRAINTS p ON p.RDB$CONSTRAINT_NAME = r.RDB$CONST_NAME_UQ
       JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = k.RDB$INDEX_NAME
       JOIN RDB$INDEX_SEGMENTS ps ON ps.RDB$INDEX_NAME = p.RDB$INDEX_NAME
                                 AND ps.RDB$FIELD_POSITION = s.RDB$FIELD_POSITION
       WHERE k.RDB$RELATION_NAME = :t ORDER BY 1, 2)"};

/// "host/port:database", or the database alone for the embedded engine.
std::string AddressOf(const TConnectionParams& AParams)
{
    const std::string database = AParams.Get("Database");
    if (database.empty())
        throw DbErrors::Error(DbErrors::NeedsDatabase);
    const std::string server = AParams.Get("Server");
    // Server "alpha", port "3051" and database "shop" give "alpha/3051:shop", or "alpha:shop"
    // without the port.
    if (server.empty() || SameText(AParams.Get("Protocol"), "Local"))
        return database;
    const std::string port = AParams.Get("Port");
    return fmt::format("{}{}{}:{}", server, port.empty() ? "" : "/", port, database);
}

std::string AttachmentBlockOf(const TConnectionParams& AParams)
{
    // A version byte, then items made of a tag, one byte of length and the value: a role of six
    // characters takes eight bytes.
    std::string block{isc_dpb_version1};
    for (const auto& [name, tag] : AttachmentItems) {
        const std::string value = AParams.Get(name);
        // A longer value does not fit the single byte of length, and the cast below would cut its
        // size off without a word.
        if (value.size() > UINT8_MAX)
            throw DbErrors::Error(DbErrors::ValueTooLong, name);
        if (!value.empty())
            block += std::string{tag, static_cast<char>(value.size())} + value;
    }
    // The number has to fit one signed byte, so 300 becomes 127. With 0, a negative number or
    // unreadable text, the item is left out and the library's own limit applies.
    if (const int seconds = std::clamp(StrToIntDef(AParams.Get("LoginTimeout"), 0), 0, 127))
        block += {isc_dpb_connect_timeout, 1, static_cast<char>(seconds)};
    return block;
}

class TFirebirdDriver final : public TDbDriver
{
public:
    // Filling in the library also looks up all functions of TFirebirdApi, so one that is missing
    // throws before anything is attached.
    explicit TFirebirdDriver(const TDriverSetup& ASetup) : FSession{{ASetup.Library}}
    {
        const std::string block = AttachmentBlockOf(ASetup.Params);
        // If this throws, the destructor does not run, and nothing is detached that was never
        // attached.
        FSession.Check(FSession.Api.isc_attach_database(FSession.Status, 0, AddressOf(ASetup.Params).c_str(),
                                                        &FSession.Database, block.size(), block.data()));
    }

    ~TFirebirdDriver() override { FSession.Api.isc_detach_database(FSession.Status, &FSession.Database); }

    // Tells what earlier errors have shown, without asking the server.
    bool Connected() const override { return !FSession.Lost; }
    TSqlDialectFlags Dialect() const override { return FirebirdDialect; }

    TBoundStatement Bind(std::string_view ASql, const TDbParams& AParams) const override
    {
        // In the body of a procedure or trigger, ":name" is one of its own variables.
        auto unbound = TDbDriver::Bind(ASql, {});
        // Binding with no values leaves the text as it is and yields its verb. Other statements
        // are bound anew with the caller's values.
        if (MatchText(unbound.Verb, {"CREATE", "ALTER", "RECREATE"}))
            return unbound;
        return TDbDriver::Bind(ASql, AParams);
    }

    void Run(const TBoundStatement& AStatement, TResultSink& ASink) override
    {
        // Whoever began the transaction decides about its end, so nothing is committed here.
        if (InTransaction())
            return RunFirebirdStatement(FSession, AStatement, ASink);
        // This statement must not run inside a transaction begun for it. The library stores the
        // handle of the new one in the session, so InTransaction holds from then on.
        if (LeadingWords(BlankSql(AStatement.Sql, {FirebirdDialect}), 2) == TStringArray{"SET", "TRANSACTION"})
            return FSession.Check(
                FSession.Api.isc_dsql_execute_immediate(FSession.Status, &FSession.Database, &FSession.Transaction, 0,
                                                        AStatement.Sql.c_str(), SQL_DIALECT_V6, nullptr));

        // The engine has no autocommit.
        Begin(TDbAccess::ReadWrite);
        // Rolls back when the statement or its commit throws. After a successful commit the handle
        // is 0 and this does nothing. The result is not checked, so that the first error is the
        // one reported.
        const TScopeGuard undo([&] {
            if (InTransaction())
                FSession.Api.isc_rollback_transaction(FSession.Status, &FSession.Transaction);
        });
        RunFirebirdStatement(FSession, AStatement, ASink);
        // The statement may itself have been a COMMIT or ROLLBACK, which clears the handle and
        // leaves nothing to commit.
        if (InTransaction())
            Commit();
    }

    void Begin(TDbAccess AAccess) override
    {
        const auto wait = std::chrono::ceil<std::chrono::seconds>(TimeLimits::Db::FirebirdLockWait.Value());
        // The block has one signed byte for the seconds: a limit of 2,500 ms becomes 3, 0 becomes
        // 1, and more than 127 seconds become 127.
        const auto lockTimeoutSeconds = static_cast<char>(std::clamp<std::int64_t>(wait.count(), 1, 127));
        const char access = AAccess == TDbAccess::ReadOnly ? isc_tpb_read : isc_tpb_write;
        // Reads see the latest committed version of a row instead of waiting for a writer. A
        // conflicting write waits until the timeout, whose own length of 1 stands before it.
        const char block[] = {isc_tpb_version3,     access, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait,
                              isc_tpb_lock_timeout, 1,      lockTimeoutSeconds};
        // The function has a variable argument list, for which the compiler converts nothing to
        // the expected type, hence the cast of the size to int.
        FSession.Check(FSession.Api.isc_start_transaction(FSession.Status, &FSession.Transaction, 1, &FSession.Database,
                                                          static_cast<int>(sizeof block), block));
    }

    void Commit() override { End(FSession.Api.isc_commit_transaction); }
    void Rollback() override { End(FSession.Api.isc_rollback_transaction); }
    bool InTransaction() const override { return FSession.Transaction != 0; }

    TDataSet MetaInfo(TMetaInfoKind AKind, const std::string& ASchema, const std::string& ATable) override
    {
        // The queries are picked by the kind's number, so their order has to match TMetaInfoKind.
        return QueryCatalog(CatalogQueries[AKind], ASchema, ATable);
    }

private:
    // The library clears the handle only on success, so after a failed commit InTransaction still
    // holds and a rollback remains possible.
    void End(decltype(&isc_commit_transaction) AEnd) { FSession.Check(AEnd(FSession.Status, &FSession.Transaction)); }

    TFirebirdSession FSession;
};

} // namespace

void TFirebirdSession::Check(ISC_STATUS AResult)
{
    if (AResult == 0)
        return;
    // Once set, this stays set, whatever later calls return. It has to come before the throw
    // below.
    Lost = Lost || std::ranges::count(LostConnectionErrors, AResult) > 0;
    TStringArray lines;
    const ISC_STATUS* rest = Status;
    // Each call writes one line of the message and moves `rest` on through the status array, until
    // it returns 0. No other library call may come in between, as it would overwrite the array.
    for (char line[1024]; Api.fb_interpret(line, sizeof line, &rest) > 0;)
        lines.emplace_back(line);
    throw EDatabaseError(Join(lines, "\n"));
}

std::unique_ptr<TDbDriver> ConnectFirebird(const TDriverSetup& ASetup)
{
    return std::make_unique<TFirebirdDriver>(ASetup);
}

} // namespace Kelm
