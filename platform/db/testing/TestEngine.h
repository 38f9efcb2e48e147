// Real database engines for tests and benchmarks. A server starts when it is first asked for, in a temporary folder
// and on a free loopback port, and stops with the process. Starting takes seconds, so the tests of one engine share a
// process (GROUPS in kelm_add_tests) and each takes a database of its own. One thread at a time.
#pragma once

#include "platform/db/Connection.h"

namespace Kelm::Testing {

/// Its characters need care in every kind of connection string.
inline constexpr char TestDbPassword[] = "s3cret;p{w}'d";

class TTestEngine
{
public:
    /// For "SQLite", "PG", "MySQL", "FB" (embedded) or "ODBC" (on SQLite).
    static TTestEngine& Of(const std::string& ADriverId);
    virtual ~TTestEngine() = default;

    /// Makes an empty database, and tells how to reach it.
    virtual TConnectionParams NewDatabase() = 0;

    // For the engines that have a server.
    virtual void Kill() {}
    virtual void Restart() {}
    /// The process that takes logins.
    virtual int ServerProcess() const { return 0; }
    /// The process that answers the connection's statements: for PostgreSQL one of its own, for MariaDB the server.
    virtual int ProcessServing(TFDConnection&) const { return ServerProcess(); }
};

/// Stops a process as SIGSTOP does, until it goes: its connections stay open, and nothing on them is answered.
class TPausedProcess
{
public:
    explicit TPausedProcess(int AProcessId);
    ~TPausedProcess();
    TPausedProcess(const TPausedProcess&) = delete;
    TPausedProcess& operator=(const TPausedProcess&) = delete;

private:
    int FProcessId;
};

/// `customer` (id, name) with the rows Ann, Bob and Cy, `item` (id, customer_id, pos) with a foreign key and a unique
/// index over its last two columns, and the view `names`.
void CreateSampleTables(TFDConnection& AConnection);
/// `digit` (n) with the rows 0 to 9. Returns a query of ten to the power of AExponent rows, whose column is `n`.
std::string CreateRowSource(TFDConnection& AConnection, int AExponent);

} // namespace Kelm::Testing
