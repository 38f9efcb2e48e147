/*
 * Provides empty databases on real engines, either as files in a temporary folder or on a server
 * started there. TTestEngine::Of builds the asked-for engine on first use and keeps it until the
 * process ends. The constructors of the server engines prepare a data folder; the server itself
 * starts with the first NewDatabase, which waits until a login succeeds. Each start picks a new
 * port, so parameters handed out before a restart no longer lead to the server. The rest freezes a
 * process for a while or fills a database with known rows.
 */
#include "platform/db/testing/TestEngine.h"

#include "platform/mcp/testing/RawConnection.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Process.h"
#include "platform/os/ProcessFacts.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/Polling.h"

#include <fmt/format.h>

#include <csignal>
#include <unistd.h>

namespace Kelm::Testing {

namespace {

using namespace std::chrono_literals;

constexpr char UserOfTests[] = "kelm";
constexpr uid_t Nobody = 65534;

// For tools that end by themselves. The exception carries their output, which tells why they
// failed.
void Run(const TProcessOptions& AProcess)
{
    if (const TProcessResult result = RunAndCapture(AProcess, {.Timeout = 5min}); !result.Succeeded())
        throw Exception(AProcess.Program + " failed: " + result.Output);
}

TConnectionParams ParamsOf(std::initializer_list<std::pair<std::string, std::string>> AItems)
{
    TConnectionParams params;
    for (const auto& [name, value] : AItems)
        params.Set(name, value);
    return params;
}

class TFolderEngine : public TTestEngine
{
protected:
    // Counts Db1, Db2 and so on, so the databases of one engine do not meet in the folder or on
    // the server.
    std::string NewName() { return fmt::format("Db{}", ++FDatabaseCount); }

    // As a member of the base class it is destroyed after a derived engine's server, which keeps
    // its files here.
    const TTempFolder FFolder{"kelm-db"};

private:
    int FDatabaseCount = 0;
};

class TSqliteEngine : public TFolderEngine
{
public:
    // SQLite takes an empty file for an empty database. As the file exists already, a read-only
    // connection can open it too.
    TConnectionParams NewDatabase() override { return ParamsOf({{"Database", FFolder.Write(NewName(), "")}}); }
};

class TOdbcEngine : public TSqliteEngine
{
    TConnectionParams NewDatabase() override
    {
        // The same kind of file, but reached through the ODBC driver registered as SQLite3.
        TConnectionParams params = TSqliteEngine::NewDatabase();
        params.Set("ODBCDriver", "SQLite3");
        return params;
    }
};

class TFirebirdEngine : public TFolderEngine
{
    TConnectionParams NewDatabase() override
    {
        const std::string file = FFolder / (NewName() + ".fdb");
        const auto script =
            fmt::format("CREATE DATABASE '{}' USER '{}' DEFAULT CHARACTER SET UTF8;", file, UserOfTests);
        // With -bail the tool stops at the first error and reports failure, which Run turns into
        // an exception.
        Run({"isql-fb", {"-quiet", "-bail", "-input", FFolder.Write("create.sql", script)}});
        return ParamsOf(
            {{"Database", file}, {"Protocol", "Local"}, {"User_Name", UserOfTests}, {"CharacterSet", "UTF8"}});
    }

    /// The default folder of the lock files belongs to whoever ran the engine first.
    const TScopedEnvironmentVariable FLockFolder{"FIREBIRD_LOCK", FFolder.Path()};
};

// The server is not started in the constructor, because ServerCommand belongs to the derived
// class, which must first prepare its data folder.
class TServerEngine : public TFolderEngine
{
public:
    explicit TServerEngine(std::string ADriverId) : FDriverId(std::move(ADriverId)) {}

    TConnectionParams NewDatabase() override
    {
        // This also covers a server that was killed: the next database brings it back.
        if (!FServer)
            Restart();
        const std::string name = NewName();
        // In mixed case, which both servers keep apart from other spellings.
        TFDConnection(FDriverId, Login())
            .Execute(fmt::format("CREATE DATABASE {0}{1}{0}", FDriverId == "PG" ? '"' : '`', name));
        TConnectionParams params = Login();
        params.Set("Database", name);
        return params;
    }

    // Emptying the optional ends the process. ServerProcess then returns 0 until the next start.
    void Kill() override { FServer.reset(); }
    int ServerProcess() const override { return FServer ? FServer->Id() : 0; }

    // Returns once a login succeeds. If the server is still running, nothing is started and the
    // loop merely waits for that login.
    void Restart() override
    {
        const auto deadline = std::chrono::steady_clock::now() + 2min;
        for (std::string output;;) {
            // A start fails if the port has been taken meanwhile, or while the children of a killed server linger.
            if (!FServer || !FServer->IsRunning()) {
                // The port comes first, since ServerCommand writes FPort into its arguments. Each
                // attempt takes a new one, so a port lost to another process does not block the
                // next try.
                FPort = FreePort();
                FServer.emplace(ServerCommand());
            }
            // This is the pause between two logins and also empties the pipe, on which a talkative
            // server could otherwise block. The text is kept for the error message.
            output += FServer->Read(50ms).value_or(TProcessOutput()).Output;
            try {
                // The connection is closed at once; being accepted is the whole test. Exceptions
                // other than EDatabaseError end the wait immediately.
                TFDConnection(FDriverId, Login());
                return;
            } catch (const EDatabaseError& error) {
                if (std::chrono::steady_clock::now() > deadline)
                    throw Exception(fmt::format("{} does not start: {}\n{}", FDriverId, error.what(), output));
            }
        }
    }

protected:
    virtual TProcessOptions ServerCommand() const = 0;

    std::optional<TChildProcess> FServer;
    int FPort = 0;

private:
    // Names no database, since it has to work before the first one has been created.
    TConnectionParams Login() const
    {
        return ParamsOf({{"Server", "127.0.0.1"},
                         {"Port", std::to_string(FPort)},
                         {"User_Name", UserOfTests},
                         {"Password", TestDbPassword},
                         {"CharacterSet", FDriverId == "PG" ? "UTF8" : "utf8mb4"}});
    }

    const std::string FDriverId;
};

class TPostgresEngine : public TServerEngine
{
public:
    TPostgresEngine() : TServerEngine("PG")
    {
        const std::string passwordFile = FFolder.Write("password", TestDbPassword);
        // As root, the programs run under the Nobody account, which must own the folder to create
        // the data in it and must be able to read the password file.
        for (const auto& path : {FFolder.Path(), passwordFile})
            if (geteuid() == 0 && chown(path.c_str(), Nobody, Nobody) != 0)
                throw Exception("Cannot hand over " + path);
        Run(Command("initdb", {"--no-sync", "--no-locale", "--encoding=UTF8", "--auth=scram-sha-256", "--username",
                               UserOfTests, "--pwfile", passwordFile}));
    }

    /// Killed, the server would leave its shared memory behind.
    ~TPostgresEngine() override
    {
        // This runs before the base class destroys FServer. PostgreSQL takes an interrupt as a
        // fast shutdown, which ends open sessions instead of waiting for them.
        if (FServer) {
            FServer->Interrupt();
            FServer->Wait(1min);
        }
    }

    // PostgreSQL serves each connection with a process of its own, so the connection itself has to
    // be asked.
    int ProcessServing(TFDConnection& AConnection) const override
    {
        return static_cast<int>(std::get<int64_t>(AConnection.QueryAll("SELECT pg_backend_pid()").Rows.at(0).at(0)));
    }

private:
    TProcessOptions ServerCommand() const override
    {
        // -F turns off fsync, and the empty list of socket directories leaves TCP on loopback as
        // the one way in. The data folder comes from PGDATA, which Command sets.
        return Command("postgres", {"-F", "-h", "127.0.0.1", "-p", std::to_string(FPort),
                                    "--unix_socket_directories=", "--log_min_messages=fatal",
                                    "--dynamic_shared_memory_type=mmap", "--autovacuum=off"});
    }

    /// Its programs refuse to run as root.
    TProcessOptions Command(const std::string& AProgram, TStringArray AArguments) const
    {
        TProcessOptions command{"/usr/lib/postgresql/15/bin/" + AProgram,
                                std::move(AArguments),
                                FFolder.Path(),
                                {"PGDATA=" + FFolder / "data"}};
        // As root, "initdb --no-sync" becomes "setpriv --reuid=65534 --regid=65534
        // --clear-groups", then the full path of initdb, then "--no-sync". std::exchange yields
        // the old program for the arguments and leaves setpriv in its place.
        if (geteuid() == 0)
            command.Arguments.insert(command.Arguments.begin(),
                                     {fmt::format("--reuid={}", Nobody), fmt::format("--regid={}", Nobody),
                                      "--clear-groups", std::exchange(command.Program, "setpriv")});
        return command;
    }
};

class TMariaDbEngine : public TServerEngine
{
public:
    TMariaDbEngine() : TServerEngine("MySQL")
    {
        Run(Command("mariadb-install-db", {"--skip-test-db", "--skip-name-resolve"}));
        // The server runs this file at each start. The GRANT creates the account if need be, so
        // repeating it after a restart does no harm. The password stands in double quotes because
        // it contains a single one.
        FFolder.Write("init.sql",
                      fmt::format("GRANT ALL ON *.* TO {}@'127.0.0.1' IDENTIFIED BY \"{}\" WITH GRANT OPTION;\n",
                                  UserOfTests, TestDbPassword));
    }

private:
    TProcessOptions ServerCommand() const override
    {
        // mariadbd refuses to run as root unless --user says so, hence the current user's name.
        return Command("/usr/sbin/mariadbd",
                       {"--bind-address=127.0.0.1", fmt::format("--port={}", FPort), "--socket=" + FFolder / "socket",
                        "--init-file=" + FFolder / "init.sql", "--skip-name-resolve", "--log-warnings=0",
                        "--character-set-server=utf8mb4", "--user=" + UserName()});
    }

    TProcessOptions Command(const std::string& AProgram, TStringArray AArguments) const
    {
        // These go to the front because MariaDB's programs accept --no-defaults only as the first
        // argument. The installer and the server get the same data folder this way.
        AArguments.insert(AArguments.begin(),
                          {"--no-defaults", "--datadir=" + FFolder / "data", "--tmpdir=" + FFolder.Path(),
                           "--innodb-log-file-size=8M", "--innodb-flush-log-at-trx-commit=2", "--debug-no-sync"});
        return {AProgram, std::move(AArguments)};
    }
};

// Each type has its own static, built on the first call and destroyed at the end of the process,
// which also stops its server.
template <typename TEngine>
TTestEngine& Instance()
{
    static TEngine engine;
    return engine;
}

} // namespace

TTestEngine& TTestEngine::Of(const std::string& ADriverId)
{
    // The map holds functions, not engines, so looking one up starts none of the others. An
    // unknown name, or one in other case, makes at() throw.
    static const std::map<std::string, TTestEngine& (*)()> engines{{"SQLite", Instance<TSqliteEngine>},
                                                                   {"PG", Instance<TPostgresEngine>},
                                                                   {"MySQL", Instance<TMariaDbEngine>},
                                                                   {"FB", Instance<TFirebirdEngine>},
                                                                   {"ODBC", Instance<TOdbcEngine>}};
    return engines.at(ADriverId)();
}

TPausedProcess::TPausedProcess(int AProcessId) : FProcessId(AProcessId)
{
    // To kill(), 0 and negative numbers mean process groups. ServerProcess returns 0 when no
    // server runs, and a signal to 0 would stop the tests themselves.
    if (AProcessId <= 0 || kill(AProcessId, SIGSTOP) != 0)
        throw Exception(fmt::format("Cannot stop process {}", AProcessId));
    // A thread that is answering on another core would otherwise still get its answer out.
    if (!PollUntil(10s, 1ms, [AProcessId] { return IsProcessStopped(AProcessId); })) {
        // The destructor does not run when a constructor throws, so the process has to be resumed
        // here.
        kill(AProcessId, SIGCONT);
        throw Exception(fmt::format("Process {} did not stop", AProcessId));
    }
}

TPausedProcess::~TPausedProcess()
{
    kill(FProcessId, SIGCONT);
}

void CreateSampleTables(TFDConnection& AConnection)
{
    // One statement for each call, in order of need: item refers to customer, and the index, the
    // view and the rows need their tables.
    for (const char* sql : {"CREATE TABLE customer (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40) DEFAULT 'x')",
                            "CREATE TABLE item (id INTEGER NOT NULL PRIMARY KEY, customer_id INTEGER, pos INTEGER, "
                            "FOREIGN KEY (customer_id) REFERENCES customer (id) ON DELETE CASCADE)",
                            "CREATE UNIQUE INDEX by_pos ON item (customer_id, pos)",
                            "CREATE VIEW names AS SELECT name FROM customer", "INSERT INTO customer VALUES (1, 'Ann')",
                            "INSERT INTO customer VALUES (2, 'Bob')", "INSERT INTO customer VALUES (3, 'Cy')"})
        AConnection.Execute(sql);
}

// For an exponent of 3 the query joins d0, d1 and d2 and has 1000 rows; an exponent below 1 still
// gives 10. Callers may append a condition on d0. The table is created here, so a database can
// take this once.
std::string CreateRowSource(TFDConnection& AConnection, int AExponent)
{
    AConnection.Execute("CREATE TABLE digit (n INTEGER)");
    for (int64_t digit = 0; digit < 10; ++digit)
        AConnection.Execute("INSERT INTO digit VALUES (:n)", {{"n", digit}});
    std::string sql = "SELECT d0.n FROM digit d0";
    for (int factor = 1; factor < AExponent; ++factor)
        sql += fmt::format(" CROSS JOIN digit d{}", factor);
    return sql;
}

} // namespace Kelm::Testing
