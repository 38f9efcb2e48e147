/*
 * Opens database connections by driver id and runs statements on them through a common driver
 * interface. A table maps each id to its connect function and client libraries, which a
 * process-wide store loads on demand. Queries and schema lookups pass through Guarded, which wraps
 * the work of a read-only connection in a transaction that is rolled back afterwards. Read-write
 * connections run directly, in the transaction that the caller started, if any.
 */
#include "platform/db/Connection.h"

#include "platform/db/ErrorTexts.h"
#include "platform/db/drivers/Driver.h"
#include "platform/runtime/ScopeGuard.h"

#include <mutex>

namespace Kelm {

namespace {

struct TDriverKind
{
    std::string_view Id;
    TDriverFactory* Connect;
    /// The client libraries to try, separated by blanks.
    std::string_view Libraries;
    std::string_view DefaultSchema;
};

constexpr TDriverKind DriverKinds[] = {{"MySQL", ConnectMySql, "libmariadb.so.3 libmysqlclient.so.21"},
                                       {"PG", ConnectPostgres, "libpq.so.5", "public"},
                                       {"MSSQL", ConnectSqlServer, "libodbc.so.2", "dbo"},
                                       {"SQLite", ConnectSqlite, "libsqlite3.so.0", "main"},
                                       {"IB", ConnectFirebird, "libgds.so"},
                                       {"FB", ConnectFirebird, "libfbclient.so.2"},
                                       {"ODBC", ConnectOdbc, "libodbc.so.2"}};

// Ids compare without regard to case. The result refers to the static table, so it stays valid for
// the life of the process.
const TDriverKind& KindOf(std::string_view ADriverId)
{
    const auto found =
        std::ranges::find_if(DriverKinds, [&](const auto& AKind) { return SameText(AKind.Id, ADriverId); });
    if (found == std::end(DriverKinds))
        throw DbErrors::Error(DbErrors::NoDriver, ADriverId);
    return *found;
}

bool IsReachedThroughOdbc(const TDriverKind& AKind)
{
    return AKind.Connect == ConnectOdbc || AKind.Connect == ConnectSqlServer;
}

// Shared by the connections of the process, hence the lock around both maps.
class TClientLibraries
{
public:
    /// Never destroyed: client libraries start threads and register exit handlers, so none is ever unloaded.
    static TClientLibraries& Instance()
    {
        static auto* instance = new TClientLibraries;
        return *instance;
    }

    // Affects later loads only; connections already open keep their library. An empty path brings
    // back the built-in list.
    void Choose(const TDriverKind& AKind, const std::string& APath)
    {
        const std::lock_guard lock(FLock);
        FChosen[AKind.Id] = APath;
    }

    // The first library that loads wins; the reasons for the failures are reported only when none
    // does. The reference stays valid after the lock is released, because map nodes do not move
    // and nothing is erased.
    const TModule& Load(const TDriverKind& AKind)
    {
        const std::lock_guard lock(FLock);
        // Creates an empty entry when nothing was chosen, which selects the built-in list below.
        const std::string& chosen = FChosen[AKind.Id];
        TStringArray reasons;
        for (const auto& path : chosen.empty() ? Split(AKind.Libraries, ' ') : TStringArray{chosen}) {
            try {
                // Loads only when the path is not in the map yet, so ODBC and MSSQL share one
                // libodbc. A failed load leaves no entry and is tried again next time.
                return FLoaded.try_emplace(path, path).first->second;
            } catch (const EOSError& error) {
                reasons.push_back(error.what());
            }
        }
        throw DbErrors::Error(DbErrors::NoClientLibrary, AKind.Id, Join(reasons, " "));
    }

private:
    std::mutex FLock;
    // The keys view the ids in DriverKinds, not the caller's text, so they do not dangle.
    std::map<std::string_view, std::string> FChosen;
    std::map<std::string, TModule> FLoaded;
};

void RollBackQuietly(TDbDriver& ADriver) noexcept
{
    try {
        if (ADriver.Connected() && ADriver.InTransaction())
            ADriver.Rollback();
    } catch (const EDatabaseError&) {
        // The connection is lost, and the transaction with it.
    }
}

void Guarded(TDbDriver& ADriver, TDbAccess AAccess, const std::function<void()>& AWork)
{
    if (!ADriver.Connected())
        throw DbErrors::Error(DbErrors::ConnectionLost);
    if (AAccess == TDbAccess::ReadWrite)
        return AWork();
    // Begun anew each time, so that no statement can switch the protection off for the next.
    ADriver.Begin(AAccess);
    // Set up only after Begin succeeded. It rolls back when the work returns as well as when it
    // throws, so nothing is ever committed here.
    const TScopeGuard undo([&] { RollBackQuietly(ADriver); });
    AWork();
}

/// Keeps only the table of that name, and returns the name as the engine spells it.
std::optional<std::string> NarrowToTable(TDataSet& ATables, const std::string& AName)
{
    // Without a TABLE_NAME field the index is one past the end, and at() throws on the first row.
    const size_t column = std::ranges::find(ATables.Fields, "TABLE_NAME", &TField::Name) - ATables.Fields.begin();
    const auto nameOf = [&](const TDbRow& ARow) { return ValueText(ARow.at(column)); };
    std::erase_if(ATables.Rows, [&](const TDbRow& ARow) { return !SameText(nameOf(ARow), AName); });
    // Engines may hold names that differ only in case. With Orders and orders present, asking for
    // orders keeps the exact one, while ORDERS matches both at first, then neither, and gives
    // nothing.
    if (ATables.Rows.size() > 1)
        std::erase_if(ATables.Rows, [&](const TDbRow& ARow) { return nameOf(ARow) != AName; });
    return ATables.Rows.empty() ? std::nullopt : std::optional(nameOf(ATables.Rows.front()));
}

} // namespace

TStringArray DriverIds()
{
    TStringArray ids;
    for (const auto& kind : DriverKinds)
        ids.emplace_back(kind.Id);
    return ids;
}

void SetVendorLib(std::string_view ADriverId, const std::string& APath)
{
    TClientLibraries::Instance().Choose(KindOf(ADriverId), APath);
}

TStringArray FilesNamedByConnection(std::string_view ADriverId, const TConnectionParams& AParams)
{
    return IsReachedThroughOdbc(KindOf(ADriverId)) ? OdbcFilesNamed(AParams) : TStringArray{};
}

TStringArray LibrariesNamedByConnection(std::string_view ADriverId, const TConnectionParams& AParams)
{
    return IsReachedThroughOdbc(KindOf(ADriverId)) ? OdbcLibrariesNamed(AParams) : TStringArray{};
}

TFDConnection::TFDConnection(std::string_view ADriverId, const TConnectionParams& AParams, TDbAccess AAccess)
    : FAccess(AAccess)
{
    const TDriverKind& kind = KindOf(ADriverId);
    FDefaultSchema = kind.DefaultSchema;
    // The library is loaded first, since the driver needs it to connect. If either step throws, no
    // connection object exists.
    FDriver = kind.Connect({TClientLibraries::Instance().Load(kind), AParams, AAccess});
}

TFDConnection::~TFDConnection()
{
    RollBackQuietly(*FDriver);
}

bool TFDConnection::Connected() const
{
    return FDriver->Connected();
}

TSqlDialectFlags TFDConnection::Dialect() const
{
    return FDriver->Dialect();
}

TStatementResult TFDConnection::Query(std::string_view ASql, const TDbParams& AParams, const TRowHandler& AOnRow,
                                      TRowLimit ALimit)
{
    TResultSink sink(AOnRow, ALimit);
    Guarded(*FDriver, FAccess, [&] { FDriver->Run(FDriver->Bind(ASql, AParams), sink); });
    return std::move(sink.Result);
}

TDataSet TFDConnection::QueryAll(std::string_view ASql, const TDbParams& AParams)
{
    TDataSet data;
    // The fields come from the result and not from the row handler, so they are there even when no
    // row arrives.
    data.Fields = Query(ASql, AParams, [&](const TFields&, const TDbRow& ARow) { data.Rows.push_back(ARow); }).Fields;
    return data;
}

int64_t TFDConnection::Execute(std::string_view ASql, const TDbParams& AParams)
{
    return Query(ASql, AParams, nullptr, {.MaxRows = 0, .MustComplete = true}).RowsAffected;
}

void TFDConnection::StartTransaction()
{
    // On a read-only connection Guarded begins a transaction for each statement, which one held by
    // the caller would get in the way of.
    if (FAccess == TDbAccess::ReadOnly)
        throw DbErrors::Error(DbErrors::ReadOnly);
    if (InTransaction())
        throw DbErrors::Error(DbErrors::TransactionActive);
    FDriver->Begin(FAccess);
}

void TFDConnection::Commit()
{
    FDriver->Commit();
}

void TFDConnection::Rollback()
{
    FDriver->Rollback();
}

bool TFDConnection::InTransaction() const
{
    // Asks for the connection first, so a lost one counts as having no transaction.
    return Connected() && FDriver->InTransaction();
}

std::string TFDConnection::DefaultSchema() const
{
    return FDefaultSchema;
}

// Lists the tables first even when columns or the like are wanted, to find the engine's own
// spelling: asked for ORDERS where the engine has orders, the second lookup uses orders. If no
// table matches, the result is the table list without rows, so its fields are those of tables and
// not of AKind.
TDataSet TFDConnection::MetaInfo(TMetaInfoKind AKind, const std::string& ASchema, const std::string& ATable)
{
    TDataSet data;
    Guarded(*FDriver, FAccess, [&] {
        data = FDriver->MetaInfo(mkTables, ASchema, "");
        if (AKind == mkTables && ATable.empty())
            return;
        if (const auto table = NarrowToTable(data, ATable); table && AKind != mkTables)
            data = FDriver->MetaInfo(AKind, ASchema, *table);
    });
    return data;
}

} // namespace Kelm
