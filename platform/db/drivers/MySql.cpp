/*
 * Runs SQL on a MySQL or MariaDB server through a client library loaded as a module, and passes
 * the rows to a result sink. ConnectMySql builds a driver whose constructor logs in; Run then
 * sends a statement without values as text and one with values as a prepared statement. Results
 * are streamed and not stored, so a result has to be read to its end or dropped before the
 * connection takes another command. Commands and reading run inside Guarded, which finds out after
 * an error whether the connection is lost. When the sink is full or an answer takes too long, a
 * second, short-lived driver asks the server to stop the statement.
 */
#include "platform/db/ErrorTexts.h"
#include "platform/db/drivers/Driver.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/TimeLimits.h"

#include <fmt/format.h>
#include <mariadb/errmsg.h>
#include <mariadb/mysql.h>

#include <mutex>

namespace Kelm {

namespace {

// Library has to stay the first member, because GetInfo is looked up through it during
// initialization. GetInfo may be null, so it is tested before each call.
struct TMySqlApi
{
    const TModule& Library;
    KELM_DB_IMPORT(mysql_init);
    KELM_DB_IMPORT(mysql_options);
    KELM_DB_IMPORT(mysql_real_connect);
    KELM_DB_IMPORT(mysql_close);
    KELM_DB_IMPORT(mysql_ping);
    KELM_DB_IMPORT(mysql_errno);
    KELM_DB_IMPORT(mysql_thread_id);
    KELM_DB_IMPORT(mysql_error);
    KELM_DB_IMPORT(mysql_real_query);
    KELM_DB_IMPORT(mysql_use_result);
    KELM_DB_IMPORT(mysql_next_result);
    KELM_DB_IMPORT(mysql_free_result);
    KELM_DB_IMPORT(mysql_affected_rows);
    KELM_DB_IMPORT(mysql_num_fields);
    KELM_DB_IMPORT(mysql_fetch_field_direct);
    KELM_DB_IMPORT(mysql_fetch_row);
    KELM_DB_IMPORT(mysql_fetch_lengths);
    KELM_DB_IMPORT(mysql_stmt_init);
    KELM_DB_IMPORT(mysql_stmt_close);
    KELM_DB_IMPORT(mysql_stmt_error);
    KELM_DB_IMPORT(mysql_stmt_prepare);
    KELM_DB_IMPORT(mysql_stmt_param_count);
    KELM_DB_IMPORT(mysql_stmt_bind_param);
    KELM_DB_IMPORT(mysql_stmt_execute);
    KELM_DB_IMPORT(mysql_stmt_result_metadata);
    KELM_DB_IMPORT(mysql_stmt_bind_result);
    KELM_DB_IMPORT(mysql_stmt_fetch);
    KELM_DB_IMPORT(mysql_stmt_fetch_column);
    KELM_DB_IMPORT(mysql_stmt_free_result);
    KELM_DB_IMPORT(mysql_stmt_next_result);
    KELM_DB_IMPORT(mysql_stmt_affected_rows);
    KELM_DB_IMPORT(mysql_stmt_field_count);
    /// Only MariaDB's library has it.
    decltype(&::mariadb_get_infov) GetInfo = Library.Find<decltype(::mariadb_get_infov)>("mariadb_get_infov");
};

// Text and byte columns share their type codes, VARCHAR with VARBINARY and TEXT with BLOB; only
// this character set number tells them apart.
constexpr unsigned BinaryCharset = 63;

// No entry gives ftWideString, so TypeOf meets that type only as the answer of FieldTypeOf for a
// type that is not listed, such as VARCHAR or BLOB.
constexpr std::pair<enum_field_types, TFieldType> FieldTypes[] = {
    {MYSQL_TYPE_TINY, ftSmallint},     {MYSQL_TYPE_SHORT, ftSmallint},    {MYSQL_TYPE_YEAR, ftSmallint},
    {MYSQL_TYPE_INT24, ftInteger},     {MYSQL_TYPE_LONG, ftInteger},      {MYSQL_TYPE_LONGLONG, ftLargeint},
    {MYSQL_TYPE_FLOAT, ftFloat},       {MYSQL_TYPE_DOUBLE, ftFloat},      {MYSQL_TYPE_DECIMAL, ftFMTBcd},
    {MYSQL_TYPE_NEWDECIMAL, ftFMTBcd}, {MYSQL_TYPE_DATE, ftDate},         {MYSQL_TYPE_TIME, ftTime},
    {MYSQL_TYPE_DATETIME, ftDateTime}, {MYSQL_TYPE_TIMESTAMP, ftDateTime}};

constexpr std::pair<const char*, mysql_option> TextOptions[] = {{"CharacterSet", MYSQL_SET_CHARSET_NAME},
                                                                {"SSL_ca", MYSQL_OPT_SSL_CA},
                                                                {"SSL_cert", MYSQL_OPT_SSL_CERT},
                                                                {"SSL_key", MYSQL_OPT_SSL_KEY}};
// Default is a reference, so it has to name a limit with static storage; a constexpr table accepts
// nothing else.
struct TSecondsOption
{
    const char* Param;
    mysql_option Option;
    const TTimeLimit& Default;
};

// The constructor picks entries by position: 0 is the limit of the login, 1 that of an answer. A
// new entry belongs at the end.
constexpr TSecondsOption SecondsOptions[] = {{"LoginTimeout", MYSQL_OPT_CONNECT_TIMEOUT, TimeLimits::Db::ServerLogin},
                                             {"ReadTimeout", MYSQL_OPT_READ_TIMEOUT, TimeLimits::Db::ServerAnswer},
                                             {"WriteTimeout", MYSQL_OPT_WRITE_TIMEOUT, TimeLimits::Db::ServerAnswer}};

/// What the library counts, in whole seconds.
TAnswerLimit LimitOf(const TConnectionParams& AParams, const TSecondsOption& AOption)
{
    // The limit is built again from its whole seconds, so that the span our clock is compared with
    // equals the one that ApplyOptions gives the library.
    return {std::chrono::seconds(TAnswerLimit::Of(AParams, AOption.Param, AOption.Default).Seconds())};
}

bool IsConnectionLost(unsigned AError)
{
    // Both codes are set by the client library and not sent by the server. A read timeout ends in
    // them too, which is why Guarded also looks at the time that has passed.
    return AError == CR_SERVER_LOST || AError == CR_SERVER_GONE_ERROR;
}

// MetaInfo uses its kind as the index, so the queries have to stand in the order of TMetaInfoKind.
// The numbers after ORDER BY count the columns of the SELECT list.
constexpr std::string_view CatalogQueries[] = {
    R"(SELECT TABLE_SCHEMA AS SCHEMA_NAME, TABLE_NAME AS TABLE_NAME,
              IF(TABLE_TYPE LIKE '%VIEW', 'VIEW', 'TABLE') AS TABLE_TYPE
       FROM information_schema.TABLES WHERE TABLE_SCHEMA = :s ORDER BY 2)",

    R"(SELECT COLUMN_NAME, ORDINAL_POSITION AS COLUMN_POSITION, COLUMN_TYPE AS COLUMN_TYPENAME, IS_NULLABLE,
              COLUMN_DEFAULT
       FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = :s AND TABLE_NAME = :t ORDER BY 2)",

    R"(SELECT INDEX_NAME, IF(INDEX_NAME = 'PRIMARY', 'PRIMARY', IF(NON_UNIQUE, 'NONUNIQUE', 'UNIQUE')) AS INDEX_TYPE,
              SEQ_IN_INDEX AS COLUMN_POSITION, COLUMN_NAME
       FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = :s AND TABLE_NAME = :t ORDER BY 1, 3)",

    R"(SELECT k.CONSTRAINT_NAME AS FKEY_NAME, k.ORDINAL_POSITION AS COLUMN_POSITION, k.COLUMN_NAME,
              k.REFERENCED_TABLE_NAME AS PKEY_TABLE_NAME, k.REFERENCED_COLUMN_NAME AS PKEY_COLUMN_NAME,
              r.UPDATE_RULE, r.DELETE_RULE
       FROM information_schema.KEY_COLUMN_USAGE k
       JOIN information_schema.REFERENTIAL_CONSTRAINTS r USING (CONSTRAINT_SCHEMA, CONSTRAINT_NAME)
       WHERE k.TABLE_SCHEMA = :s AND k.TABLE_NAME = :t AND k.REFERENCED_TABLE_NAME IS NOT NULL ORDER BY 1, 2)"};

TFieldType TypeOf(const MYSQL_FIELD& AField)
{
    // BIT(1) serves as a boolean, while BIT(8), with a length of 8, is handed on as bytes.
    if (AField.type == MYSQL_TYPE_BIT)
        return AField.length == 1 ? ftBoolean : ftBlob;
    const TFieldType type = FieldTypeOf(FieldTypes, AField.type);
    // An unsigned INT reaches 4294967295, twice what a signed 32-bit integer holds, so it needs
    // the unsigned type.
    if (type == ftInteger && (AField.flags & UNSIGNED_FLAG))
        return ftLongWord;
    // JSON is text, yet its columns are reported with the binary character set; without the
    // exception they would turn into blobs.
    const bool isBinary = AField.charsetnr == BinaryCharset && AField.type != MYSQL_TYPE_JSON;
    // Numbers and dates carry the binary character set as well, so only a type that would
    // otherwise be text may become a blob.
    return type == ftWideString && isBinary ? ftBlob : type;
}

TDbValue ValueOf(TFieldType AType, std::string_view AText)
{
    // A bit comes as a byte from a column, and as a digit from some expressions.
    if (AType == ftBoolean)
        return AText == "\1" || AText == "1";
    return ParseValue(AType, AText);
}

/// Points into the value.
MYSQL_BIND BindingOf(const TDbParam& AValue)
{
    // AValue.index() picks the entry, so the order is that of the alternatives of TDbParam: a
    // 64-bit integer has index 2 and goes out as LONGLONG. A new alternative needs its entry at
    // the same place, or the index would read past the end.
    constexpr enum_field_types typeOfAlternative[] = {MYSQL_TYPE_NULL,   MYSQL_TYPE_TINY,   MYSQL_TYPE_LONGLONG,
                                                      MYSQL_TYPE_DOUBLE, MYSQL_TYPE_STRING, MYSQL_TYPE_NEWDECIMAL};
    MYSQL_BIND binding{};
    binding.buffer_type = typeOfAlternative[AValue.index()];
    const auto bytes = BytesOf(AValue);
    // The library wants a mutable pointer, but only reads from the buffer of a parameter. With no
    // length pointer set, it takes buffer_length as the length of the data.
    binding.buffer = const_cast<char*>(bytes.data());
    binding.buffer_length = bytes.size();
    return binding;
}

/// Receives one column of a prepared statement's row, as text.
struct TColumnBuffer
{
    /// Holds any number or date; a longer value is fetched on its own.
    std::array<char, 512> Start;
    // The library writes the full length of the value here, also when the value did not fit into
    // the buffer. WholeText recognizes a cut value by that.
    unsigned long Length = 0;
    my_bool IsNull = false;

    // The binding keeps the addresses of Length and IsNull, so this object must not move as long
    // as the library may write through the binding.
    MYSQL_BIND Binding(char* ATarget, size_t ASize)
    {
        MYSQL_BIND binding{};
        binding.buffer_type = MYSQL_TYPE_STRING;
        binding.buffer = ATarget;
        binding.buffer_length = ASize;
        binding.length = &Length;
        binding.is_null = &IsNull;
        return binding;
    }
};

// Of its members, only FLost and FBegun change after the constructor. The driver keeps its setup
// so that it can log in a second time when a statement has to be stopped.
class TMySqlDriver final : public TDbDriver
{
public:
    // Throws when the login fails; the members built so far are then destroyed, and FConnection
    // closes the handle.
    explicit TMySqlDriver(const TDriverSetup& ASetup)
        : FSetup(ASetup), FApi{ASetup.Library}, FAnswer(LimitOf(ASetup.Params, SecondsOptions[1]))
    {
        {
            // The first call sets the library up, which no two threads may do at once.
            static std::mutex setUpLock;
            // Held for mysql_init alone, so that slow logins on several threads do not wait for
            // each other.
            const std::lock_guard lock(setUpLock);
            FConnection.reset(FApi.mysql_init(nullptr));
        }
        const TConnectionParams& params = ASetup.Params;
        // The library reads its options while it connects, so they have to be set between
        // mysql_init and mysql_real_connect.
        ApplyOptions(params);
        // Gives null for a parameter that is not set, which makes the library use its own default.
        // The pointer leads into the parameters, which outlive the call.
        const auto text = [&](const char* AName) {
            const auto found = params.Items().find(AName);
            return found == params.Items().end() ? nullptr : found->second.c_str();
        };
        // Without CLIENT_MULTI_STATEMENTS the server refuses a text of several statements.
        const auto start = std::chrono::steady_clock::now();
        // CLIENT_MULTI_RESULTS lets a procedure send several results, which RunText and
        // RunPrepared then count. A missing port becomes 0, the library's default.
        if (FApi.mysql_real_connect(Handle(), text("Server"), text("User_Name"), text("Password"), text("Database"),
                                    StrToIntDef(params.Get("Port"), 0), text("Socket"), CLIENT_MULTI_RESULTS)) {
            // The server's number for this connection, by which KillOnServer names it from another
            // one.
            FThread = FApi.mysql_thread_id(Handle());
            return;
        }
        // The library waits for the greeting as long as for any answer.
        const auto login = LimitOf(params, SecondsOptions[0]);
        // The wait ends at the shorter of the two limits: with 15 seconds for the login and 10 for
        // an answer, a silent server is given up after 10, and this still has to be reported as a
        // login that took too long.
        if (std::chrono::steady_clock::now() - start >= std::min(login.Span, FAnswer.Span))
            login.ThrowForLogin();
        // A failure that comes sooner, such as a refused password, keeps the library's own
        // message.
        throw EDatabaseError(FApi.mysql_error(Handle()));
    }

    // Repeats what the last failed command found out, and does not ask the server.
    bool Connected() const override { return !FLost; }
    TSqlDialectFlags Dialect() const override { return MySqlDialect; }

    void Run(const TBoundStatement& AStatement, TResultSink& ASink) override
    {
        if (AStatement.Values.empty())
            RunText(AStatement.Sql, ASink);
        else
            RunPrepared(AStatement, ASink);
    }

    void Begin(TDbAccess AAccess) override
    {
        // Set for the session, since DDL ends the transaction before it runs.
        if (AAccess == TDbAccess::ReadOnly)
            Command("SET SESSION TRANSACTION READ ONLY");
        // Comes after SET SESSION, which affects only transactions that start later. Command
        // throws on failure, so FBegun is set only for a transaction that has really begun.
        Command("START TRANSACTION");
        FBegun = true;
    }

    void Commit() override { End("COMMIT"); }
    void Rollback() override { End("ROLLBACK"); }

    bool InTransaction() const override
    {
        // The status flags come with the server's answers, so they also show a transaction that
        // was ended by a COMMIT run as a statement or by DDL, which FBegun does not notice. FBegun
        // decides only where GetInfo is absent or fails.
        unsigned status = 0;
        if (!FApi.GetInfo || FApi.GetInfo(Handle(), MARIADB_CONNECTION_SERVER_STATUS, &status))
            return FBegun;
        return status & SERVER_STATUS_IN_TRANS;
    }

    TDataSet MetaInfo(TMetaInfoKind AKind, const std::string& ASchema, const std::string& ATable) override
    {
        return QueryCatalog(CatalogQueries[AKind], ASchema, ATable);
    }

private:
    using TResult = std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)>;

    MYSQL* Handle() const { return FConnection.get(); }

    void ApplyOptions(const TConnectionParams& AParams)
    {
        // An empty value sets no option, so that the library keeps its default.
        for (const auto& [name, option] : TextOptions)
            if (const auto value = AParams.Get(name); !value.empty())
                SetOption(name, option, value.c_str());
        // A limit of 0 seconds is not passed on either. The library reads an unsigned int through
        // the pointer, hence the type of the variable.
        for (const auto& option : SecondsOptions)
            if (const unsigned seconds = LimitOf(AParams, option).Seconds())
                SetOption(option.Param, option.Option, &seconds);
        // For "localhost" the library would take the default socket, and ignore the port.
        if (const unsigned tcp = MYSQL_PROTOCOL_TCP; !AParams.Get("Port").empty() && AParams.Get("Socket").empty())
            SetOption("Port", MYSQL_OPT_PROTOCOL, &tcp);
        // The one option with which the library never falls back to an unencrypted connection.
        if (const my_bool on = true; SameText(AParams.Get("UseSSL"), "True"))
            SetOption("UseSSL", MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
    }

    // What AValue must point to depends on the option: a text, an unsigned int or a my_bool. The
    // library cannot check this. An option that it does not know is reported under the parameter's
    // name.
    void SetOption(std::string_view AName, mysql_option AOption, const void* AValue)
    {
        if (FApi.mysql_options(Handle(), AOption, AValue) != 0)
            throw DbErrors::Error(DbErrors::UnsupportedOption, AName);
    }

    /// The ping also brings the transaction's state up to date, which an error message does not carry.
    void Guarded(const std::function<void()>& AWork)
    {
        const auto start = std::chrono::steady_clock::now();
        try {
            AWork();
        } catch (const EDatabaseError&) {
            // The error number has to be read before the ping, a command of its own that replaces
            // it. With an answer limit of 30 seconds, a connection lost after 31 counts as a
            // timeout, and one lost after 2 goes on to the ping.
            if (IsConnectionLost(FApi.mysql_errno(Handle())) &&
                std::chrono::steady_clock::now() - start >= FAnswer.Span) {
                FLost = true;
                // Goes over a new connection, since this one can carry no further command.
                KillOnServer();
                FAnswer.ThrowForStatement();
            }
            // Unwinding has released the result or the statement by now, and without that the
            // connection would refuse the ping. After an ordinary error, such as one of syntax,
            // the ping succeeds and the driver stays connected.
            FLost = FApi.mysql_ping(Handle()) != 0;
            throw;
        }
    }

    void Check(bool AFailed) const
    {
        if (AFailed)
            throw EDatabaseError(FApi.mysql_error(Handle()));
    }

    // The errors of a prepared statement are read from its own handle.
    void Check(bool AFailed, MYSQL_STMT* AStatement) const
    {
        if (AFailed)
            throw EDatabaseError(FApi.mysql_stmt_error(AStatement));
    }

    /// The server goes on with a statement whose client left, holding its locks, and may still make its change; a
    /// connection of its own asks it to stop. A server that cannot take that login keeps the statement.
    void KillOnServer() const noexcept
    {
        try {
            // For thread 57 this sends "KILL QUERY 57", which ends the running statement but
            // leaves its connection open. The temporary driver closes its connection right after.
            // Failures are swallowed, because the callers go on without the kill.
            TMySqlDriver(FSetup).Command(fmt::format("KILL QUERY {}", FThread));
        } catch (const std::exception&) {
        }
    }

    void Command(const std::string& ASql)
    {
        // Returns once the first answer is there. If the statement has rows, they still wait on
        // the connection and the caller has to read them.
        Guarded([&] { Check(FApi.mysql_real_query(Handle(), ASql.data(), ASql.size())); });
    }

    void End(const char* ASql)
    {
        // Cleared before the command, so that FBegun does not go on claiming a transaction when
        // the command throws.
        FBegun = false;
        Command(ASql);
    }

    /// A client can leave a result only by reading it to its end, which may be far off, so the server is asked to
    /// stop the statement. The session's settings stay as they are: the statement runs as it would for the person.
    /// What the server sent before it stopped is dropped unread, and so is an error of rows past the limit, the stop's
    /// own included.
    template <typename TDrop>
    void StopReading(TDrop ADrop)
    {
        // Has to come before ADrop, which reads whatever the server still sends: without the kill
        // it would go through all the remaining rows.
        KillOnServer();
        ADrop();
        // A lost connection is the one error that still matters here. Thrown inside Guarded, it
        // makes the ping set FLost.
        if (IsConnectionLost(FApi.mysql_errno(Handle())))
            throw EDatabaseError(FApi.mysql_error(Handle()));
    }

    /// The error that ends the results of a statement that was asked to stop is the stop's own.
    static bool IsStopped(int ANextResultStatus, const TResultSink& ASink)
    {
        // The library returns 0 for a further result, -1 for none and a positive number for an
        // error. If the sink is not full, nothing was stopped, and the error is a real one that
        // the caller's Check throws.
        return ANextResultStatus > 0 && ASink.HasEnough();
    }

    TFields FieldsOf(MYSQL_RES* AResult) const
    {
        TFields fields;
        for (unsigned column = 0; column < FApi.mysql_num_fields(AResult); ++column) {
            const MYSQL_FIELD& field = *FApi.mysql_fetch_field_direct(AResult, column);
            fields.push_back({field.name, TypeOf(field)});
        }
        return fields;
    }

    /// Not every statement can be prepared, so those without values go as text.
    void RunText(const std::string& ASql, TResultSink& ASink)
    {
        // Command guards the wait for the first answer; the Guarded below starts its own clock for
        // reading the results.
        Command(ASql);
        Guarded([&] {
            ReadTextResult(ASink);
            // Read before mysql_next_result, which replaces the count with that of the next
            // result.
            ASink.Result.RowsAffected = static_cast<int64_t>(FApi.mysql_affected_rows(Handle()));
            // A procedure may send further results, and its error only after them.
            for (int status; (status = FApi.mysql_next_result(Handle())) != -1 && !IsStopped(status, ASink);) {
                Check(status != 0);
                // A procedure's last result is its status, which has no columns.
                if (const TResult further{FApi.mysql_use_result(Handle()), FApi.mysql_free_result})
                    ++ASink.Result.MoreResultSets;
            }
        });
    }

    void ReadTextResult(TResultSink& ASink)
    {
        // The rows stay on the connection and are fetched one by one, so a large result needs
        // little memory here.
        TResult result{FApi.mysql_use_result(Handle()), FApi.mysql_free_result};
        if (result) {
            ASink.SetFields(FieldsOf(result.get()));
            while (!ASink.HasEnough() && ReadTextRow(result.get(), ASink)) {
            }
            // The sink is asked before each fetch, so this is also the way out when the very last
            // row has filled it: the end of the result has not been seen yet.
            if (ASink.HasEnough())
                return StopReading([&] { result.reset(); });
            result.reset();
        }
        // A null result stands for a statement without columns as well as for a failure, and a
        // null row for the end as well as for an error. Only the error number tells them apart.
        Check(FApi.mysql_errno(Handle()) != 0);
    }

    bool ReadTextRow(MYSQL_RES* AResult, TResultSink& ASink)
    {
        const MYSQL_ROW row = FApi.mysql_fetch_row(AResult);
        if (!row)
            return false;
        // A value may contain NUL bytes, so its length has to come from here. Lengths and row
        // pointers hold only until the next fetch. A null pointer in the row is an SQL NULL, while
        // an empty text has a pointer and length 0.
        const unsigned long* lengths = FApi.mysql_fetch_lengths(AResult);
        ASink.AddRow([&](size_t AColumn) {
            return row[AColumn] ? ValueOf(ASink.Fields()[AColumn].Type, {row[AColumn], lengths[AColumn]}) : TDbValue();
        });
        return true;
    }

    void RunPrepared(const TBoundStatement& AStatement, TResultSink& ASink)
    {
        Guarded([&] {
            MYSQL_STMT* statement = FApi.mysql_stmt_init(Handle());
            // Without a statement handle, the error can only be read from the connection.
            Check(!statement);
            // Closes the statement on an exception too, and so before Guarded sends its ping.
            const TScopeGuard close([&] { FApi.mysql_stmt_close(statement); });
            Check(FApi.mysql_stmt_prepare(statement, AStatement.Sql.data(), AStatement.Sql.size()), statement);
            // Has to come before the binding: the library reads as many bindings as the statement
            // has markers, whatever the size of the vector.
            RequireAllMarkersBound(AStatement, FApi.mysql_stmt_param_count(statement));

            std::vector<MYSQL_BIND> bindings;
            // The bindings point into AStatement.Values and not into copies, so they hold until
            // the statement has run.
            std::ranges::transform(AStatement.Values, std::back_inserter(bindings), BindingOf);
            // Executes only if the binding has succeeded, as a non-zero result ends the condition.
            Check(FApi.mysql_stmt_bind_param(statement, bindings.data()) || FApi.mysql_stmt_execute(statement),
                  statement);
            // Null for a statement that returns no columns, such as an UPDATE; there is nothing to
            // read then.
            if (const TResult metadata{FApi.mysql_stmt_result_metadata(statement), FApi.mysql_free_result}) {
                ASink.SetFields(FieldsOf(metadata.get()));
                ReadPreparedRows(statement, ASink);
            }
            ASink.Result.RowsAffected = static_cast<int64_t>(FApi.mysql_stmt_affected_rows(statement));
            for (int status; (status = FApi.mysql_stmt_next_result(statement)) != -1 && !IsStopped(status, ASink);) {
                Check(status != 0, statement);
                // A procedure's closing status has no columns and is not counted. The rows of
                // further results are not read, but each result has to be freed before the next is
                // asked for.
                if (FApi.mysql_stmt_field_count(statement) > 0)
                    ++ASink.Result.MoreResultSets;
                Check(FApi.mysql_stmt_free_result(statement), statement);
            }
        });
    }

    void ReadPreparedRows(MYSQL_STMT* AStatement, TResultSink& ASink)
    {
        // Sized once and never grown, because the bindings keep the addresses of its elements.
        std::vector<TColumnBuffer> buffers(ASink.Fields().size());
        std::vector<MYSQL_BIND> bindings;
        for (auto& buffer : buffers)
            bindings.push_back(buffer.Binding(buffer.Start.data(), buffer.Start.size()));
        Check(FApi.mysql_stmt_bind_result(AStatement, bindings.data()), AStatement);

        for (int status; !ASink.HasEnough() && (status = FApi.mysql_stmt_fetch(AStatement)) != MYSQL_NO_DATA;) {
            // Only 1 is an error. The status for cut data passes, since WholeText fetches long
            // values again.
            Check(status == 1, AStatement);
            ASink.AddRow([&](size_t AColumn) {
                TColumnBuffer& buffer = buffers[AColumn];
                return buffer.IsNull ? TDbValue()
                                     : ValueOf(ASink.Fields()[AColumn].Type, WholeText(AStatement, AColumn, buffer));
            });
        }
        if (ASink.HasEnough())
            StopReading([&] { FApi.mysql_stmt_free_result(AStatement); });
    }

    std::string WholeText(MYSQL_STMT* AStatement, unsigned AColumn, TColumnBuffer& ABuffer) const
    {
        // With a buffer of 512 bytes, a value of 300 is copied from it, while one of 2000 is
        // fetched again from offset 0 into a string of exactly that length.
        if (ABuffer.Length <= ABuffer.Start.size())
            return {ABuffer.Start.data(), ABuffer.Length};
        std::string text(ABuffer.Length, '\0');
        MYSQL_BIND binding = ABuffer.Binding(text.data(), text.size());
        Check(FApi.mysql_stmt_fetch_column(AStatement, &binding, AColumn, 0), AStatement);
        return text;
    }

    /// For another connection to the same server.
    const TDriverSetup FSetup;
    const TMySqlApi FApi;
    const TAnswerLimit FAnswer;
    unsigned long FThread = 0;
    // Has to be declared after FApi, from which it takes its deleter. It is therefore destroyed
    // first, while the functions are still there.
    std::unique_ptr<MYSQL, decltype(&mysql_close)> FConnection{nullptr, FApi.mysql_close};
    bool FLost = false;
    bool FBegun = false;
};

} // namespace

std::unique_ptr<TDbDriver> ConnectMySql(const TDriverSetup& ASetup)
{
    return std::make_unique<TMySqlDriver>(ASetup);
}

} // namespace Kelm
