/*
 * Runs SQL through an ODBC driver manager, and lists the files and libraries that connection
 * parameters name. ConnectOdbc builds a driver that turns the parameters into a connection string
 * and logs in with it; ConnectSqlServer adapts the parameters first and then goes the same way.
 * Check turns a failed return code into an exception with the driver's messages, and notes when
 * the connection is lost. Rows of statements and of catalog calls both go through ReadRows, which
 * fetches values as text or bytes and parses them by field type. The two listing functions take
 * apart the string that ConnectionStringOf builds, so its quoting and the parsing in
 * KeywordValuesOf have to match.
 */
#include "platform/db/ErrorTexts.h"
#include "platform/db/drivers/Driver.h"
#include "platform/os/Files.h"

#include <fmt/format.h>
#include <sql.h>
#include <sqlext.h>

namespace Kelm {

namespace {

struct TOdbcApi
{
    const TModule& Library;
    KELM_DB_IMPORT(SQLAllocHandle);
    KELM_DB_IMPORT(SQLFreeHandle);
    KELM_DB_IMPORT(SQLGetDiagRec);
    KELM_DB_IMPORT(SQLSetEnvAttr);
    KELM_DB_IMPORT(SQLSetConnectAttr);
    KELM_DB_IMPORT(SQLSetStmtAttr);
    KELM_DB_IMPORT(SQLGetInfo);
    KELM_DB_IMPORT(SQLDriverConnect);
    KELM_DB_IMPORT(SQLDisconnect);
    KELM_DB_IMPORT(SQLEndTran);
    KELM_DB_IMPORT(SQLBindParameter);
    KELM_DB_IMPORT(SQLExecDirect);
    KELM_DB_IMPORT(SQLMoreResults);
    KELM_DB_IMPORT(SQLRowCount);
    KELM_DB_IMPORT(SQLNumResultCols);
    KELM_DB_IMPORT(SQLDescribeCol);
    KELM_DB_IMPORT(SQLFetch);
    KELM_DB_IMPORT(SQLGetData);
    KELM_DB_IMPORT(SQLTables);
    KELM_DB_IMPORT(SQLColumns);
    KELM_DB_IMPORT(SQLStatistics);
    KELM_DB_IMPORT(SQLForeignKeys);
};

constexpr char DefaultSqlServerDriver[] = "ODBC Driver 18 for SQL Server";
// A type code of the driver's own that the ODBC headers included here do not define; it is treated
// like SQL_TYPE_TIME.
constexpr int SqlServerTime = -154;

// Character types are not listed, so they get what FieldTypeOf returns for an unknown code.
constexpr std::pair<int, TFieldType> FieldTypes[] = {{SQL_TINYINT, ftSmallint},  {SQL_SMALLINT, ftSmallint},
                                                     {SQL_INTEGER, ftInteger},   {SQL_BIGINT, ftLargeint},
                                                     {SQL_BIT, ftBoolean},       {SQL_REAL, ftFloat},
                                                     {SQL_FLOAT, ftFloat},       {SQL_DOUBLE, ftFloat},
                                                     {SQL_NUMERIC, ftFMTBcd},    {SQL_DECIMAL, ftFMTBcd},
                                                     {SQL_TYPE_DATE, ftDate},    {SQL_TYPE_TIME, ftTime},
                                                     {SqlServerTime, ftTime},    {SQL_TYPE_TIMESTAMP, ftDateTime},
                                                     {SQL_BINARY, ftBlob},       {SQL_VARBINARY, ftBlob},
                                                     {SQL_LONGVARBINARY, ftBlob}};

// ConnectionStringOf writes these under their ODBC keyword and ahead of all others.
constexpr std::pair<const char*, const char*> KeywordsOfParams[] = {
    {"DataSource", "DSN"}, {"ODBCDriver", "DRIVER"}, {"User_Name", "UID"}, {"Password", "PWD"}};

/// The library takes its texts as mutable, and changes none.
SQLCHAR* TextOf(const std::string& AText)
{
    // The pointer leads into AText. A temporary passed here lives until the end of the full
    // expression, which is enough for a call that uses the text at once.
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(AText.c_str()));
}

SQLPOINTER AsAttribute(uintptr_t AValue)
{
    // ODBC passes integer attributes in its pointer argument; nothing is ever read at that
    // address.
    return reinterpret_cast<SQLPOINTER>(AValue);
}

/// What has no name of ours is taken for one of the ODBC driver's own keywords.
std::string ConnectionStringOf(TConnectionParams AParams)
{
    // AParams is a copy, so Take can remove what has been dealt with, and the last loop sees only
    // what is left.
    std::string text;
    const auto add = [&](std::string_view AKeyword, const std::string& AValue) {
        // A value with a special character or with blanks at its ends goes into braces, and a
        // closing brace in it is doubled: a;b}c becomes {a;b}}c}. Unquoted, the ";" would end the
        // value and start another keyword.
        const bool isPlain = AValue.find_first_of(";{}") == std::string::npos && AValue == TrimView(AValue);
        if (!AValue.empty())
            text += fmt::format("{}={};", AKeyword, isPlain ? AValue : "{" + ReplaceAll(AValue, "}", "}}") + "}");
    };
    // Both are taken out so that the loop below does not write them as keywords. LoginTimeout is
    // set as a connection attribute instead.
    const std::string advanced = AParams.Take("ODBCAdvanced");
    AParams.Take("LoginTimeout");
    for (const auto& [name, keyword] : KeywordsOfParams)
        add(keyword, AParams.Take(name));
    for (const auto& [name, value] : AParams.Items())
        add(name, value);
    // Each pair above ends in ";", so the advanced text can follow directly. It is added as it
    // stands and may hold several pairs.
    return text + advanced;
}

using TKeywordValues = std::vector<std::pair<std::string, std::string>>;

/// The keywords and values of a connection string as the driver manager reads them: a value in braces may hold ";",
/// and "}}" in it stands for "}". Every pair is kept, also a keyword that comes again.
TKeywordValues KeywordValuesOf(std::string_view AText)
{
    TKeywordValues pairs;
    for (size_t at = 0; at < AText.size();) {
        const size_t equals = AText.find('=', at);
        const size_t end = std::min(AText.find(';', at), AText.size());
        // There is no "=" before the next ";", so the piece has no value and is skipped. If no "="
        // follows at all, find returns npos, which is also past the end.
        if (equals >= end) {
            at = end + 1;
            continue;
        }
        std::string keyword(TrimView(AText.substr(at, equals - at)));
        std::string value;
        at = equals + 1;
        if (at < AText.size() && AText[at] == '{') {
            // Stops at a closing brace that is not doubled. For {a}}b} it takes "a", then one
            // brace for the two, then "b", and stops at the last one: the value is a}b.
            for (++at; at < AText.size() && !(AText[at] == '}' && AText.substr(at, 2) != "}}"); ++at)
                value += AText[at] == '}' ? AText[++at] : AText[at];
            // Whatever stands between the closing brace and the next ";" is dropped. Without a
            // further ";" the position moves past the end, and the loop is over.
            at = std::min(AText.find(';', at), AText.size()) + 1;
        } else {
            // Unlike the keyword, the value keeps its blanks.
            value = AText.substr(at, end - at);
            at = end + 1;
        }
        pairs.emplace_back(std::move(keyword), std::move(value));
    }
    return pairs;
}

/// Where the driver manager saves a file DSN that is named without a folder.
std::string FileDsnFolder()
{
    using TReadProfile = int(const char*, const char*, const char*, char*, int, const char*);
    // Stays empty if the installer library cannot be loaded, lacks the function or has no folder
    // set; the environment then decides.
    char folder[4096] = "";
    if (const auto installer = TModule::TryLoad("libodbcinst.so.2"))
        if (auto* read = installer->Find<TReadProfile>("SQLGetPrivateProfileString"))
            read("ODBC", "FileDSNPath", "", folder, sizeof folder, "odbcinst.ini");
    if (folder[0] != '\0')
        return folder;
    // An empty variable counts as an unset one. With neither setting the folder is
    // /etc/ODBCDataSources.
    const char* configuration = std::getenv("ODBCSYSINI");
    return std::string(configuration && *configuration ? configuration : "/etc") + "/ODBCDataSources";
}

/// The file DSN of the name, as the driver manager reads one for FILEDSN and writes one for SAVEFILE: it always ends
/// in ".dsn".
std::string FileDsnOf(const std::string& AName)
{
    // With the default folder, "sales" becomes /etc/ODBCDataSources/sales.dsn, while
    // /srv/sales.dsn stays as it is.
    auto path = AName.starts_with('/') ? AName : FileDsnFolder() + "/" + AName;
    if (!path.ends_with(".dsn"))
        path += ".dsn";
    return path;
}

/// The keywords of the connection string, followed by those of the file DSN that FILEDSN names: the driver manager
/// takes these as if the connection string held them, so that its driver opens, traces into or loads what they name.
TKeywordValues KeywordValuesWithFileDsn(const TConnectionParams& AParams)
{
    auto pairs = KeywordValuesOf(ConnectionStringOf(AParams));
    // Walks over a copy, because appending to the vector would invalidate the iterators. This also
    // means that a FILEDSN inside the file is not followed. A file that cannot be read counts as
    // empty, and lines without "=" are passed over.
    for (const auto& [keyword, value] : TKeywordValues(pairs))
        if (SameText(keyword, "FILEDSN"))
            for (const auto& line : SplitLines(TryReadFileBytes(FileDsnOf(value)).value_or("")))
                if (const auto equals = line.find('='); equals != std::string::npos)
                    pairs.emplace_back(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    return pairs;
}

/// A driver may run whatever batch it is given. Only the body of a routine may hold several statements.
void RequireOneStatement(std::string_view ASql)
{
    const std::string code = BlankSql(ASql, {SqlServerDialect});
    // Four words are needed for CREATE OR ALTER PROCEDURE, in which the kind of object comes last.
    const TStringArray words = LeadingWords(code, 4);
    const bool definesRoutine = !words.empty() && MatchText(words[0], {"CREATE", "ALTER"}) &&
                                std::ranges::any_of(words, [](const std::string& AWord) {
                                    return MatchText(AWord, {"PROC", "PROCEDURE", "FUNCTION", "TRIGGER"});
                                });
    if (!definesRoutine && HasTextAfterSemicolon(code))
        throw DbErrors::Error(DbErrors::NotOneStatement);
}

// Owns one ODBC handle and frees it at the end of its scope. It keeps a reference to the function
// table, which therefore has to outlive it.
class THandle
{
public:
    THandle(const TOdbcApi& AApi, SQLSMALLINT AType, SQLHANDLE AParent) : Type(AType), FApi(AApi)
    {
        // If the allocation fails, the constructor throws and the destructor does not run, so no
        // null handle is freed.
        if (!SQL_SUCCEEDED(FApi.SQLAllocHandle(Type, AParent, &FHandle)))
            throw DbErrors::Error(DbErrors::NoOdbcHandle);
    }
    // Two copies would free the same handle twice.
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() { FApi.SQLFreeHandle(Type, FHandle); }

    operator SQLHANDLE() const { return FHandle; }

    // Kept for SQLGetDiagRec as well, which has to be told what kind of handle it is asked about.
    const SQLSMALLINT Type;

private:
    const TOdbcApi& FApi;
    SQLHANDLE FHandle = nullptr;
};

class TOdbcDriver final : public TDbDriver
{
public:
    explicit TOdbcDriver(const TDriverSetup& ASetup)
        : FApi{ASetup.Library}, FDatabase(ASetup.Params.Get("Database")),
          FReadOnly(ASetup.Access == TDbAccess::ReadOnly)
    {
        // The version has to be set before a connection handle can be allocated from the
        // environment. That is why FConnection is optional and filled in only afterwards.
        Check(FEnvironment, FApi.SQLSetEnvAttr(FEnvironment, SQL_ATTR_ODBC_VERSION, AsAttribute(SQL_OV_ODBC3), 0));
        FConnection.emplace(FApi, SQL_HANDLE_DBC, FEnvironment);
        // Drivers may ignore both. What holds on all of them is that a read-only connection never commits.
        SetAttribute(SQL_ATTR_LOGIN_TIMEOUT, StrToIntDef(ASetup.Params.Get("LoginTimeout"), 0));
        if (FReadOnly)
            SetAttribute(SQL_ATTR_ACCESS_MODE, SQL_MODE_READ_ONLY);
        // With SQL_DRIVER_NOPROMPT, missing login data is an error and opens no dialog. If this
        // throws, the destructor of the driver does not run, but the members still free their
        // handles.
        Check(*FConnection, FApi.SQLDriverConnect(*FConnection, nullptr, TextOf(ConnectionStringOf(ASetup.Params)),
                                                  SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    }

    // Runs before the members are destroyed, as ODBC does not free the handle of an open
    // connection.
    ~TOdbcDriver() override { FApi.SQLDisconnect(*FConnection); }

    bool Connected() const override { return !FLost; }
    TSqlDialectFlags Dialect() const override { return SqlServerDialect; }

    // Inside a transaction, a statement that consists only of COMMIT or ROLLBACK is carried out by
    // End and leaves the sink untouched. On a read-only connection either of them rolls back.
    void Run(const TBoundStatement& AStatement, TResultSink& ASink) override
    {
        RequireOneStatement(AStatement.Sql);
        // Drivers lose track of a transaction that is ended behind their back.
        if (const auto words = LeadingWords(BlankSql(AStatement.Sql, {SqlServerDialect}), 2);
            FInTransaction && words.size() == 1 && MatchText(words[0], {"COMMIT", "ROLLBACK"}))
            return End(words[0] == "COMMIT" && !FReadOnly ? SQL_COMMIT : SQL_ROLLBACK);

        const THandle statement(FApi, SQL_HANDLE_STMT, *FConnection);
        // Only spares the driver work: the result is not checked, and ReadRows stops at a full
        // sink in any case.
        if (const auto rows = ASink.RowsNeeded())
            FApi.SQLSetStmtAttr(statement, SQL_ATTR_MAX_ROWS, AsAttribute(*rows), 0);
        // Both vectors get their full size first. SQLBindParameter stores addresses that are read
        // only when the statement runs, so an element that moved in between would leave a stale
        // pointer.
        std::vector<SQLLEN> lengths(AStatement.Values.size());
        std::vector<std::string> decimals(lengths.size());
        // ODBC counts parameters from 1, hence the added one. The digits of a decimal are stored
        // in the vector because the bound text has to live until the statement has run.
        for (size_t index = 0; index < lengths.size(); ++index)
            if (const auto* decimal = std::get_if<TDbDecimal>(&AStatement.Values[index]))
                BindDecimal(statement, index + 1, decimals[index] = decimal->Plain(), lengths[index]);
            else
                BindValue(statement, index + 1, AStatement.Values[index], lengths[index]);

        // "No data" is a change that has found no rows.
        SQLLEN affected = 0;
        if (Check(statement, FApi.SQLExecDirect(statement, TextOf(AStatement.Sql), SQL_NTS))) {
            // Asked while the first result is still the current one, since SQLMoreResults moves on
            // to the next.
            FApi.SQLRowCount(statement, &affected);
            ReadRows(statement, ASink);
            // An error may wait behind the first result.
            for (SQLSMALLINT columns = 0; !ASink.HasEnough() && Check(statement, FApi.SQLMoreResults(statement));)
                if (Check(statement, FApi.SQLNumResultCols(statement, &columns)) && columns > 0)
                    ++ASink.Result.MoreResultSets;
        }
        ASink.Result.RowsAffected = affected;
    }

    void Begin(TDbAccess) override
    {
        // ODBC has no call that begins a transaction: once autocommit is off, the next statement
        // starts one. The access argument is not used, as read-only access belongs to the whole
        // connection here.
        Check(*FConnection, SetAttribute(SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF));
        FInTransaction = true;
    }

    void Commit() override { End(SQL_COMMIT); }
    void Rollback() override { End(SQL_ROLLBACK); }
    bool InTransaction() const override { return FInTransaction; }

    TDataSet MetaInfo(TMetaInfoKind AKind, const std::string& ASchema, const std::string& ATable) override
    {
        const THandle statement(FApi, SQL_HANDLE_STMT, *FConnection);
        // The catalog functions leave an ordinary result on the statement, so its rows are read
        // like those of a query.
        Check(statement, AskCatalog(statement, AKind, ASchema, ATable));
        return CollectRows([&](TResultSink& ASink) { ReadRows(statement, ASink); });
    }

private:
    /// False for "no data".
    bool Check(const THandle& AHandle, SQLRETURN AResult)
    {
        // Success with a warning counts as success, and the warning's text is not read.
        if (SQL_SUCCEEDED(AResult) || AResult == SQL_NO_DATA)
            return AResult != SQL_NO_DATA;
        TStringArray messages;
        SQLCHAR state[6], text[2048];
        // Records are counted from 1, and the loop ends at the first one that does not exist. A
        // state of 08S01 marks the connection as lost, while 42S02, a missing table, does not.
        for (SQLSMALLINT record = 1; SQL_SUCCEEDED(
                 FApi.SQLGetDiagRec(AHandle.Type, AHandle, record, state, nullptr, text, sizeof text, nullptr));
             ++record) {
            // Class 08 is that of connection errors.
            FLost = FLost || (state[0] == '0' && state[1] == '8');
            messages.emplace_back(reinterpret_cast<const char*>(text));
        }
        throw messages.empty() ? DbErrors::Error(DbErrors::OdbcSilent) : EDatabaseError(Join(messages, "\n"));
    }

    SQLRETURN SetAttribute(SQLINTEGER AAttribute, uintptr_t AValue)
    {
        // Returns the code unchecked, so that the caller decides: the constructor lets a refusal
        // pass, while Begin and End hand the code to Check.
        return FApi.SQLSetConnectAttr(*FConnection, AAttribute, AsAttribute(AValue), 0);
    }

    void End(SQLSMALLINT AHow)
    {
        // Has to come before autocommit is turned on again, since that would commit whatever is
        // still open. If it throws, FInTransaction stays true and autocommit stays off.
        Check(*FConnection, FApi.SQLEndTran(SQL_HANDLE_DBC, *FConnection, AHow));
        FInTransaction = false;
        Check(*FConnection, SetAttribute(SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON));
    }

    void BindValue(const THandle& AStatement, size_t ANumber, const TDbParam& AValue, SQLLEN& ALength)
    {
        constexpr size_t longestShortText = 4000;
        // In the order of the alternatives of TDbParam, whose index picks the pair: a C type for
        // our buffer and the SQL type that the driver converts it to.
        constexpr std::pair<SQLSMALLINT, SQLSMALLINT> typesOfAlternative[] = {
            {SQL_C_CHAR, SQL_VARCHAR},  {SQL_C_BIT, SQL_BIT},       {SQL_C_SBIGINT, SQL_BIGINT},
            {SQL_C_DOUBLE, SQL_DOUBLE}, {SQL_C_CHAR, SQL_WVARCHAR}, {SQL_C_CHAR, SQL_DECIMAL}};
        const auto [ourType, sqlType] = typesOfAlternative[AValue.index()];
        const std::string_view bytes = BytesOf(AValue);
        // The driver reads this when the statement runs. SQL_NULL_DATA makes the value NULL,
        // whatever the buffer holds.
        ALength = std::holds_alternative<std::monostate>(AValue) ? SQL_NULL_DATA : std::ssize(bytes);
        // A value of more than 4000 bytes is declared as a long text instead of with its usual
        // type. The declared size is at least 1, because null and the empty text have no bytes and
        // a size of 0 may be refused.
        Check(AStatement, FApi.SQLBindParameter(AStatement, ANumber, SQL_PARAM_INPUT, ourType,
                                                bytes.size() > longestShortText ? SQL_WLONGVARCHAR : sqlType,
                                                std::max<size_t>(bytes.size(), 1), 0, const_cast<char*>(bytes.data()),
                                                bytes.size(), &ALength));
    }

    /// As its digits, with the precision and scale that they have: the driver converts them without a double between.
    void BindDecimal(const THandle& AStatement, size_t ANumber, const std::string& APlain, SQLLEN& ALength)
    {
        // For "-12.50" the point is at 3, so the scale is 6 - 3 - 1 = 2, and the 4 digits give the
        // precision: a DECIMAL(4,2). The sign and the point do not count. The precision is kept
        // from falling below the scale or below 1.
        const size_t point = APlain.find('.');
        const auto scale = static_cast<SQLSMALLINT>(point == std::string::npos ? 0 : APlain.size() - point - 1);
        const auto digits = std::ranges::count_if(APlain, [](char c) { return c >= '0' && c <= '9'; });
        ALength = std::ssize(APlain);
        Check(AStatement,
              FApi.SQLBindParameter(AStatement, ANumber, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL,
                                    std::max<SQLULEN>({static_cast<SQLULEN>(digits), static_cast<SQLULEN>(scale), 1}),
                                    scale, const_cast<char*>(APlain.data()), ALength, &ALength));
    }

    void ReadRows(const THandle& AStatement, TResultSink& ASink)
    {
        // The fields have to be set first, since the rows are parsed by their types. A statement
        // without columns gives no fields, and the loop then never fetches, which would be an
        // error.
        ASink.SetFields(FieldsOf(AStatement));
        while (!ASink.Fields().empty() && !ASink.HasEnough() && Check(AStatement, FApi.SQLFetch(AStatement)))
            ASink.AddRow(
                [&](size_t AColumn) { return ValueAt(AStatement, AColumn + 1, ASink.Fields()[AColumn].Type); });
    }

    TFields FieldsOf(const THandle& AStatement)
    {
        SQLSMALLINT count = 0;
        // The count is 0 for a statement without a result, and the list is then empty. Columns are
        // numbered from 1.
        Check(AStatement, FApi.SQLNumResultCols(AStatement, &count));
        TFields fields;
        for (SQLSMALLINT number = 1; number <= count; ++number) {
            SQLCHAR name[512]{};
            SQLSMALLINT type = 0;
            Check(AStatement, FApi.SQLDescribeCol(AStatement, number, name, sizeof name, nullptr, &type, nullptr,
                                                  nullptr, nullptr));
            fields.push_back({reinterpret_cast<const char*>(name), FieldTypeOf(FieldTypes, type)});
        }
        return fields;
    }

    TDbValue ValueAt(const THandle& AStatement, size_t ANumber, TFieldType AType)
    {
        std::array<char, 8192> piece;
        // A piece of text ends with a NUL.
        const SQLLEN room = AType == ftBlob ? piece.size() : piece.size() - 1;
        std::string bytes;
        // Each call returns the next piece and sets "left" to what remained before it. A text of
        // 10000 bytes gives 10000 first, so 8191 are taken; the second call gives 1809, which fit,
        // and the loop ends.
        for (SQLLEN left = 0;
             Check(AStatement, FApi.SQLGetData(AStatement, ANumber, AType == ftBlob ? SQL_C_BINARY : SQL_C_CHAR,
                                               piece.data(), piece.size(), &left));) {
            if (left == SQL_NULL_DATA)
                return {};
            // SQL_NO_TOTAL is negative and would pass the comparison, so it is tested on its own.
            // It means that the driver does not know the rest: the buffer is full, and another
            // call is needed.
            const bool isLast = left != SQL_NO_TOTAL && left <= room;
            bytes.append(piece.data(), isLast ? left : room);
            if (isLast)
                break;
        }
        return ParseValue(AType, bytes);
    }

    /// Some catalog arguments are patterns, in which "_" and "%" match anything.
    std::string AsPattern(const std::string& AName)
    {
        // Stays empty if the driver names no escape character; adding it then changes nothing.
        char escape[8]{};
        FApi.SQLGetInfo(*FConnection, SQL_SEARCH_PATTERN_ESCAPE, escape, sizeof escape, nullptr);
        std::string pattern;
        for (const char character : AName) {
            // With a backslash as the escape, order_items becomes order\_items. The escape
            // character has to be escaped itself, or it would swallow the character after it.
            if (character == '_' || character == '%' || character == escape[0])
                pattern += escape;
            pattern += character;
        }
        return pattern;
    }

    SQLRETURN AskCatalog(const THandle& AStatement, TMetaInfoKind AKind, const std::string& ASchema,
                         const std::string& ATable)
    {
        // The database stands for all its schemas, as we cannot know the default one of an arbitrary engine.
        const bool anySchema = ASchema.empty() || ASchema == FDatabase;
        // SQLTables and SQLColumns take the schema as a pattern, the other two calls as a plain
        // name, in which an added escape would match nothing.
        const std::string schemaText = AKind == mkTables || AKind == mkTableFields ? AsPattern(ASchema) : ASchema;
        // A null schema sets no restriction. The text is a named local because the pointer is used
        // in the calls further down.
        SQLCHAR* schema = anySchema ? nullptr : TextOf(schemaText);
        const SQLSMALLINT length = anySchema ? 0 : SQL_NTS;
        switch (AKind) {
        case mkTables:
            return FApi.SQLTables(AStatement, nullptr, 0, schema, length, nullptr, 0, TextOf("TABLE,VIEW"), SQL_NTS);
        case mkTableFields:
            return FApi.SQLColumns(AStatement, nullptr, 0, schema, length, TextOf(AsPattern(ATable)), SQL_NTS, nullptr,
                                   0);
        case mkIndexes:
            return FApi.SQLStatistics(AStatement, nullptr, 0, schema, length, TextOf(ATable), SQL_NTS, SQL_INDEX_ALL,
                                      SQL_QUICK);
        case mkForeignKeys:
            break;
        }
        // The table is passed as the one that holds the foreign keys, so the result lists its own
        // references and not those of other tables to it.
        return FApi.SQLForeignKeys(AStatement, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, schema, length,
                                   TextOf(ATable), SQL_NTS);
    }

    const TOdbcApi FApi;
    const std::string FDatabase;
    const bool FReadOnly;
    // The order of the members matters: they are destroyed from the last to the first, so the
    // connection handle is freed before its environment, and both before the function table that
    // they use.
    const THandle FEnvironment{FApi, SQL_HANDLE_ENV, nullptr};
    std::optional<THandle> FConnection;
    // Set only by Check and never cleared, so a driver that has lost its connection has to be
    // replaced by a new one.
    bool FLost = false;
    bool FInTransaction = false;
};

} // namespace

TStringArray OdbcFilesNamed(const TConnectionParams& AParams)
{
    TStringArray files;
    // Every value that is not empty is listed, whatever its keyword, as drivers have keywords of
    // their own for files. The list can therefore hold texts that name no file, such as a user
    // name.
    for (auto& [keyword, value] : KeywordValuesWithFileDsn(AParams)) {
        if (value.empty())
            continue;
        if (SameText(keyword, "SAVEFILE"))
            files.push_back(FileDsnOf(value));
        // Moved only here, after FileDsnOf has read it. A SAVEFILE is listed twice: as the path
        // that it resolves to and as it was written.
        files.push_back(std::move(value));
    }
    return files;
}

TStringArray OdbcLibrariesNamed(const TConnectionParams& AParams)
{
    // Draws on the advanced text and the file DSN too, so a library named there is found like one
    // from a parameter. For LOADEXT, "a.so, ,b.so" gives a.so and b.so, as blank entries are left
    // out.
    TStringArray libraries;
    for (const auto& [keyword, value] : KeywordValuesWithFileDsn(AParams)) {
        // An installed driver is named; one given by its file is loaded as it stands.
        if (MatchText(keyword, {"DRIVER", "SETUP"}) && Contains(value, "/"))
            libraries.push_back(value);
        // SQLite's driver loads the extensions that it lists.
        if (SameText(keyword, "LOADEXT"))
            for (const auto& extension : Split(value, ','))
                if (auto name = Trim(extension); !name.empty())
                    libraries.push_back(std::move(name));
    }
    return libraries;
}

std::unique_ptr<TDbDriver> ConnectOdbc(const TDriverSetup& ASetup)
{
    return std::make_unique<TOdbcDriver>(ASetup);
}

std::unique_ptr<TDbDriver> ConnectSqlServer(const TDriverSetup& ASetup)
{
    // A copy, so that the caller's setup keeps its parameters.
    TDriverSetup setup = ASetup;
    TConnectionParams& params = setup.Params;
    // A data source brings its driver with it. Without one, a driver given by the caller goes
    // before the default.
    if (params.Get("DataSource").empty())
        params.Set("ODBCDriver", params.Get("ODBCDriver", DefaultSqlServerDriver));
    // SQL Server's drivers expect the port behind the server's name: "db1" and 1433 become
    // "db1,1433". Take removes the parameter, which would otherwise also be written as a keyword.
    if (const std::string port = params.Take("Port"); !port.empty())
        params.Set("Server", params.Get("Server") + "," + port);
    return ConnectOdbc(setup);
}

} // namespace Kelm
