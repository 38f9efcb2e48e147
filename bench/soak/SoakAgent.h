// One client of the soak. It writes rising numbers to places of its own, some in files that all clients share, and
// checks that no number the server has confirmed goes missing. One thread at a time.
#pragma once

#include "platform/mcp/testing/McpClient.h"
#include "workbench/testing/Example.h"

#include <map>
#include <random>

namespace Kelm::Bench {

struct TToolTally
{
    int64_t Done = 0;
    int64_t Refused = 0;
    double LongestSeconds = 0;
};

using TTallies = std::map<std::string, TToolTally>;

/// The to-do in which every client has a criterion, numbered from 1 like the clients.
inline constexpr char SharedTodo[] = "A0001";
/// The stored database connection, and its one database. Its table `soak` has a row (agent, serial) for each client.
inline constexpr char SharedConnection[] = "Soak";
inline std::string SharedDatabase(const Testing::TExample& AExample)
{
    return AExample.Path("Invoice/soak.db");
}

/// Connects the server's one database session for all clients.
Testing::TJsonArgument ConnectDatabase(const Testing::TExample& AExample, const char* AMode);

class TSoakAgent
{
public:
    TSoakAgent(int ANumber, const Testing::TExample& AExample);

    /// Begins a new session. Like `Work`, it throws when the server is away.
    void Connect(int APort) { FClient.emplace(APort); }
    void Disconnect() { FClient.reset(); }
    /// One piece of work, chosen at random.
    void Work();
    /// Fails the running test for each confirmed write that is not on disk.
    void CheckWrites() const;
    /// Fails the running test unless AStored, read from the client's row, reaches its last confirmed update.
    void CheckRow(int64_t AStored) const;

    const TTallies& Tallies() const { return FTallies; }
    /// The unit that the client edits, and now and then opens and closes.
    std::string Unit() const;

private:
    std::optional<TJson> Call(const std::string& ATool, const Testing::TJsonArgument& AArguments = {});
    std::string NextMark();
    void EditUnit();
    void WriteFile();
    void UpdateCriterion();
    void Read();
    void AnswerDialog();
    void CompileOrDebug();
    void UseDatabase();

    const int FNumber;
    const Testing::TExample& FExample;
    std::optional<Testing::TMcpClient> FClient;
    std::mt19937 FRandom;
    int FSerial = 0;
    /// The serial number that each file must have reached.
    std::map<std::string, int> FConfirmed;
    int FConfirmedRow = 0;
    TTallies FTallies;
};

} // namespace Kelm::Bench
