// What an engine's driver implements, and what the drivers share. Private to this library.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/os/Module.h"
#include "platform/runtime/TimeLimits.h"

namespace Kelm {

/// A statement with the engine's own markers, and their values in order.
struct TBoundStatement
{
    std::string Sql;
    std::vector<TDbParam> Values;
    /// The first word, in upper case.
    std::string Verb;
};

enum class TMarkerStyle { QuestionMark, DollarNumber };

TBoundStatement BindStatement(std::string_view ASql, const TDbParams& AParams, TSqlDialectFlags ADialect,
                              TMarkerStyle AStyle);
/// Throws unless the engine has found as many markers as there are values.
void RequireAllMarkersBound(const TBoundStatement& AStatement, size_t AMarkerCount);

/// Looks an engine's type code up in a table of pairs; what the table lacks is text.
TFieldType FieldTypeOf(const auto& ATable, auto ACode)
{
    for (const auto& [code, type] : ATable)
        if (code == ACode)
            return type;
    return ftWideString;
}

/// The memory of the value, as client libraries bind it: a number's bytes, or the characters of a text or a decimal.
std::string_view BytesOf(const TDbParam& AValue);

/// The number, or its text if it is infinite or NaN.
TDbValue FloatValue(double ANumber);

/// Takes what a statement yields, up to the row limit.
class TResultSink
{
public:
    TResultSink(TRowHandler AOnRow, TRowLimit ALimit) : FOnRow(std::move(AOnRow)), FLimit(ALimit) {}

    void SetFields(TFields AFields);
    const TFields& Fields() const { return Result.Fields; }
    /// Counts a row, and reads its values unless it lies beyond the limit.
    void AddRow(const std::function<TDbValue(size_t AColumn)>& AValueAt);

    /// The driver may abandon the statement now.
    bool HasEnough() const { return Result.Truncated && !FLimit.MustComplete; }
    /// The number of rows to which the server may cut the result.
    std::optional<size_t> RowsNeeded() const;

    TStatementResult Result;

private:
    TRowHandler FOnRow;
    TRowLimit FLimit;
    size_t FRowCount = 0;
    TDbRow FRow;
};

/// Gathers all rows that AProduce puts into its sink.
TDataSet CollectRows(const std::function<void(TResultSink&)>& AProduce);

class TDbDriver
{
public:
    TDbDriver() = default;
    TDbDriver(const TDbDriver&) = delete;
    TDbDriver& operator=(const TDbDriver&) = delete;
    virtual ~TDbDriver() = default;

    virtual bool Connected() const = 0;
    virtual TSqlDialectFlags Dialect() const = 0;
    virtual TBoundStatement Bind(std::string_view ASql, const TDbParams& AParams) const;
    virtual void Run(const TBoundStatement& AStatement, TResultSink& ASink) = 0;

    virtual void Begin(TDbAccess AAccess) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;

    /// The table is empty for mkTables, and otherwise spelled as that list's TABLE_NAME has it.
    virtual TDataSet MetaInfo(TMetaInfoKind AKind, const std::string& ASchema, const std::string& ATable) = 0;

protected:
    /// Runs a query that names the schema ":s" and the table ":t".
    TDataSet QueryCatalog(std::string_view ASql, const std::string& ASchema, const std::string& ATable);
};

struct TDriverSetup
{
    /// Stays loaded until the process ends.
    const TModule& Library;
    TConnectionParams Params;
    TDbAccess Access;
};

using TDriverFactory = std::unique_ptr<TDbDriver>(const TDriverSetup&);
TDriverFactory ConnectFirebird, ConnectMySql, ConnectOdbc, ConnectPostgres, ConnectSqlite, ConnectSqlServer;
/// For FilesNamedByConnection: the files that the connection string of ODBC and SQL Server connections names.
TStringArray OdbcFilesNamed(const TConnectionParams& AParams);
/// For LibrariesNamedByConnection: the same for the libraries.
TStringArray OdbcLibrariesNamed(const TConnectionParams& AParams);

/// How long the server may be silent, and the limit's own name for it when it fires.
struct TAnswerLimit
{
    std::chrono::milliseconds Span;

    /// A parameter in whole seconds, if it is given, else the default limit.
    static TAnswerLimit Of(const TConnectionParams& AParams, const char* AParam, const TTimeLimit& ADefault);
    /// Rounded up, and at least one, since zero means no limit to the client libraries.
    int Seconds() const;
    [[noreturn]] void ThrowForStatement() const;
    [[noreturn]] void ThrowForLogin() const;
};

/// Throws when the library lacks the function.
void* RequireFunction(const TModule& ALibrary, const char* AName);

/// In a struct with a member `Library`, declares a pointer to that library's function of this name.
#define KELM_DB_IMPORT(name)                                                                                           \
    decltype(&::name) name = reinterpret_cast<decltype(&::name)>(RequireFunction(Library, #name))

} // namespace Kelm
