// A connection to a database of any supported engine. Each engine's client library is loaded when it is first needed.
// One thread at a time may use a connection. Every failure is an EDatabaseError.
//
//     TFDConnection connection("SQLite", params);
//     connection.Execute("DELETE FROM t WHERE id = :id", {{"id", 7}});
//     connection.Query("SELECT * FROM t", {}, [](const TFields&, const TDbRow& ARow) { ... }, {.MaxRows = 10});
#pragma once

#include "platform/db/SqlText.h"
#include "platform/db/Values.h"

#include <memory>

namespace Kelm {

class TDbDriver;

/// Any thread, as is the next.
TStringArray DriverIds();
/// Chooses the client library for this driver's later connections; empty restores the default.
void SetVendorLib(std::string_view ADriverId, const std::string& APath);
/// For a check before connecting: the local files that the driver's client library may create or write, by names that
/// the parameters give, besides a database file that the driver opens. For ODBC and SQL Server, which is reached
/// through ODBC, the file DSN that a SAVEFILE keyword has the driver manager save once connected (named as the
/// manager names it: in its file DSN folder unless absolute, and always ending in ".dsn"), and the value of every
/// keyword, which a driver may take for a file to open, trace into or log to. Empty for the other drivers.
TStringArray FilesNamedByConnection(std::string_view ADriverId, const TConnectionParams& AParams);
/// For a consent before connecting: the libraries that the driver's client library loads, by file names that the
/// parameters give, besides itself. For ODBC and SQL Server, a DRIVER or SETUP keyword that names a file rather than
/// an installed driver, also in the file DSN that FILEDSN names, and the extensions that SQLite's driver loads for
/// LoadExt. Empty for the other drivers.
TStringArray LibrariesNamedByConnection(std::string_view ADriverId, const TConnectionParams& AParams);

struct TRowLimit
{
    size_t MaxRows = SIZE_MAX;
    /// The statement also changes data, so it runs to its end however few rows are wanted.
    bool MustComplete = false;
};

struct TStatementResult
{
    /// None for a statement that has no result set.
    TFields Fields;
    /// There were more rows than the limit.
    bool Truncated = false;
    /// Negative if the engine does not tell.
    int64_t RowsAffected = -1;
    /// The result sets that followed the first, such as those of a procedure's further SELECTs: read to their end,
    /// and handed over to nobody.
    size_t MoreResultSets = 0;
};

using TRowHandler = std::function<void(const TFields&, const TDbRow&)>;

struct TDataSet
{
    TFields Fields;
    std::vector<TDbRow> Rows;
};

enum TMetaInfoKind { mkTables, mkTableFields, mkIndexes, mkForeignKeys };

enum class TDbAccess { ReadWrite, ReadOnly };

class TFDConnection
{
public:
    /// A read-only connection runs each statement in a read-only transaction of its own, which it rolls back.
    TFDConnection(std::string_view ADriverId, const TConnectionParams& AParams,
                  TDbAccess AAccess = TDbAccess::ReadWrite);
    ~TFDConnection();

    /// False once a call has found the server gone.
    bool Connected() const;
    TSqlDialectFlags Dialect() const;

    // Each of these runs exactly one statement, and commits it unless a transaction is open.

    /// Rows are handed over as they arrive; none is kept.
    TStatementResult Query(std::string_view ASql, const TDbParams& AParams, const TRowHandler& AOnRow,
                           TRowLimit ALimit = {});
    TDataSet QueryAll(std::string_view ASql, const TDbParams& AParams = {});
    /// The number of rows affected; negative if the engine does not tell.
    int64_t Execute(std::string_view ASql, const TDbParams& AParams = {});

    /// In this transaction a statement that fails undoes only itself, on every engine.
    void StartTransaction();
    void Commit();
    void Rollback();
    /// Also true for a transaction that a statement has begun.
    bool InTransaction() const;

    /// Where unqualified names are found; empty for an engine that takes the database for that.
    std::string DefaultSchema() const;
    /// The rows that describe a schema's tables and views, or one of them; none if there is no such table. Its name
    /// may differ in letter case as long as that fits only one.
    TDataSet MetaInfo(TMetaInfoKind AKind, const std::string& ASchema, const std::string& ATable = {});

private:
    std::unique_ptr<TDbDriver> FDriver;
    TDbAccess FAccess;
    std::string FDefaultSchema;
};

} // namespace Kelm
