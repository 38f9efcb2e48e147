// The memory that db_sql needs for a million-row table on each driver, and how classifying grows with the text.
#include "bench/support/Bench.h"
#include "mcp/tools/database/tests/DbToolServer.h"

#include <fmt/format.h>

#include <fstream>

namespace {

using namespace Kelm;
using namespace Kelm::Mcp;

/// By how much the work raises this process's resident memory at its peak.
double PeakGrowthMiB(const std::function<void()>& AWork)
{
    // The temporary stream closes at the end of this statement, so the reset reaches the kernel
    // before the work begins.
    std::ofstream("/proc/self/clear_refs") << "5"; // Forgets the peak so far.
    const double before = Bench::ResidentMiB();
    AWork();
    std::ifstream status("/proc/self/status");
    // Reads word by word up to the label and leaves the stream just before its figure, which is in
    // KiB.
    for (std::string word; status >> word && word != "VmHWM:";) {
    }
    double peakKiB = 0;
    status >> peakKiB;
    // A peak of 112640 KiB is 110 MiB; with 100 MiB before the work, the growth is 10.
    return peakKiB / 1024 - before;
}

void MeasureLargeTable(Testing::TMcpClient& AClient, const std::string& ADriverId)
{
    const TConnectionParams params = Testing::TTestEngine::Of(ADriverId).NewDatabase();
    {
        TFDConnection connection(ADriverId, params);
        connection.Execute(
            fmt::format("CREATE TABLE big (n INTEGER, note VARCHAR(60) DEFAULT '{}')", std::string(60, 'x')));
        // Only n is given, so each row takes the 60-character default. A million of them hold
        // about 57 MiB of text, far above the limit of 20, so a driver that fetched the whole
        // table would show.
        connection.Execute("INSERT INTO big (n) " + Testing::CreateRowSource(connection, 6));
    }
    const TDbConnection stored = TDbToolServer::Store(ADriverId, params);
    AClient.CallTool("db_connect", TJson::Object({{"connection", stored.Name}, {"database", stored.Databases[0]}}));

    const double growth = PeakGrowthMiB([&] {
        const auto reply = AClient.CallTool("db_sql", R"({"sql": "SELECT * FROM big"})");
        // Checked inside the measured work, so that a refused query can't pass as one that needs
        // little memory.
        if (reply.Json()["rowCount"] != 200 || reply.Json()["truncated"] != true)
            throw Exception("Unexpected answer: " + reply.Text);
    });
    Bench::ReportLimit({"db_sql of a million rows, " + ADriverId, growth}, 20, "MiB");
}

double MillisecondsToClassify(int ARepeats)
{
    // Each repeat adds 75 bytes, so 40,000 make the 3 MB. The semicolon inside the quoted text
    // must not count as the end of a statement.
    std::string sql = "WITH a AS (SELECT 1) SELECT 0";
    for (int index = 0; index < ARepeats; ++index)
        sql += ", f(t.a[1], 'it''s; so', $q$x$q$) /* note */ /*!50000 + 1 */ AS `b` -- why\n";
    return Bench::MedianMilliseconds([&] {
        // Each check runs only if those before it gave the expected answer, so a run that doesn't
        // throw has timed all four.
        if (DialectAmbiguity(sql) || HasSeveralStatements(sql) || ClassifySql(sql) != scRead || !ReturnsRows(sql))
            throw Exception("The statement was not taken for a plain query.");
    });
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const Testing::TScratchFolder home;
    // Comes before the server is made, and the scratch folder, declared first, is destroyed last.
    Testing::UsePrivateUserFolders(home);
    TDbToolServer server;
    for (const char* driverId : {"SQLite", "PG", "MySQL", "FB", "ODBC"})
        MeasureLargeTable(server.Client, driverId);
    // Ten times the text may take fifteen times as long: linear work gives about 10, quadratic
    // work about 100.
    Bench::ReportAtMost({"classifying 3 MB", MillisecondsToClassify(40'000)}, 15,
                        {"0.3 MB", MillisecondsToClassify(4'000)});
}
