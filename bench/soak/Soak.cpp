// The soak: 16 clients call a mix of tools while files change on disk, dialogs open and the server restarts. Beside
// them one client begins a new session for each call and never ends one, and one sends large bodies. It fails on a
// crash, a hang, a lost write to a file or a database row, or growth of memory, descriptors or windows. Then eight
// readers beside a loop of build-profile runs (ReaderSoak.h). The argument is the length of each in seconds.
//
// The workbench runs in this process, because only a person can start a stopped server.
#include "bench/soak/ReaderSoak.h"
#include "bench/soak/Rounds.h"
#include "bench/soak/SoakAgent.h"
#include "bench/support/Bench.h"
#include "mcp/tests/support/McpWorkbench.h"
#include "platform/db/Connection.h"
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Timer.h"
#include "workbench/messages/MessageList.h"

#include <fmt/format.h>

#include <filesystem>
#include <future>
#include <list>

namespace Kelm::Bench {
namespace {

using namespace Testing;
using namespace std::chrono_literals;
using TSteadyClock = std::chrono::steady_clock;

constexpr int AgentCount = 16;
/// Memory and descriptors are counted between rounds, when no call runs. The first half fills the caches.
constexpr int RoundCount = 10;
constexpr int AllowedDescriptorGrowth = 2;
constexpr size_t LargeBodyMiB = 40;

std::chrono::milliseconds Duration = 5min;

size_t CountWindows()
{
    size_t count = 0;
    for (const auto& window : WindowRegistry::TopLevelWindows())
        count += 1 + WindowRegistry::Descendants(window.Handle).size();
    return count;
}

/// A pipe or a socket without its number, which differs from round to round.
std::string KindOf(std::string ATarget)
{
    const auto number = ATarget.find(":[");
    if (number != ATarget.npos && std::isdigit(static_cast<unsigned char>(ATarget[number + 2])))
        ATarget.resize(number);
    return ATarget;
}

/// What the open descriptors refer to, sorted.
std::vector<std::string> OpenDescriptors()
{
    std::vector<std::string> open;
    for (const auto& entry : ListDirectory("/proc/self/fd")) {
        std::error_code gone; // The descriptor of the listing itself.
        open.push_back(KindOf(std::filesystem::read_symlink(entry.Path, gone).string()));
    }
    std::ranges::sort(open);
    return open;
}

/// Processes that this one has started and that have not ended: compilers, debuggers.
bool HasChildProcesses()
{
    for (const auto& thread : ListDirectory("/proc/self/task"))
        if (!Trim(ReadBytes(thread.Path + "/children")).empty())
            return true;
    return false;
}

std::string NewDescriptors(const std::vector<std::string>& ABefore, const std::vector<std::string>& AAfter)
{
    std::vector<std::string> added;
    std::ranges::set_difference(AAfter, ABefore, std::back_inserter(added));
    return Join(added, ", ");
}

struct TUsage
{
    double HeapMiB = Bench::HeapMiB();
    double ResidentMiB = Bench::ResidentMiB();
    std::vector<std::string> Descriptors = OpenDescriptors();
    size_t Windows = CountWindows();
    int64_t Sessions = 0;
};

class Soak : public TMcpWorkbenchTest
{
protected:
    Soak()
    {
        const auto connection = TJson::Object({{"id", "soak"},
                                               {"name", SharedConnection},
                                               {"enabled", true},
                                               {"driverId", "SQLite"},
                                               {"databases", TJson::Array({SharedDatabase(Example)})}});
        Example.Write("Invoice/Invoice.db.json",
                      TJson::Object({{"version", 1}, {"connections", TJson::Array({connection})}}).Format());
        // The to-do list watches a folder that appears later only from its next poll, half a minute on, and that
        // watch brings two descriptors, which a short soak would count as growth.
        ForceDirectories(Example.Path("Invoice/.todo"));
        Ide.Open(Example.Project());
        Ide.OpenEditor(Example.Unit());
        auto criteria = TJson::Array();
        for (int number = 1; number <= AgentCount; ++number) {
            FAgents.emplace_back(number, Example);
            criteria.Append(TJson::Object({{"text", "Nothing yet"}, {"kind", "review"}}));
        }
        Succeed("drav_add", TJson::Object({{"project", "Invoice"}, {"title", "Shared"}, {"criteria", criteria}}));
        CreateRows();
    }

    TUsage RunRound()
    {
        const auto end = TSteadyClock::now() + Duration / RoundCount;
        TTimer files, dialogs, restarts;
        Repeat(files, 300ms, [this] { ChangeFiles(); });
        Repeat(dialogs, 1100ms, [this, end] { AskQuestion(end); });
        Repeat(restarts, 2900ms, [this] { RestartServer(); });

        std::vector<std::future<void>> threads;
        for (auto& agent : FAgents)
            threads.push_back(std::async(std::launch::async, [&] { Drive(agent, end); }));
        threads.push_back(std::async(std::launch::async, [&] { CallOnNewSessions(end); }));
        threads.push_back(std::async(std::launch::async, [&] { SendLargeBodies(end); }));
        const auto isOver = [](const auto& AThread) { return AThread.wait_for(0s) == std::future_status::ready; };
        EXPECT_TRUE(PumpUntil([&] { return std::ranges::all_of(threads, isOver); }, Duration + 5min));

        restarts.SetEnabled(false);
        files.SetEnabled(false);
        CloseAgentsWork();
        RestartServer(); // Drops the sessions.
        Pump();
        const auto sessions = SessionCount();
        LetADayPass();
        EmptyBoundedStores();
        CheckRows();
        AwaitBackgroundChecks();
        TUsage usage;
        usage.Sessions = sessions;
        return usage;
    }

    void CheckAndReport() const
    {
        TTallies total;
        for (const auto& agent : FAgents) {
            agent.CheckWrites();
            for (const auto& [tool, tally] : agent.Tallies()) {
                auto& sum = total[tool];
                sum = {sum.Done + tally.Done, sum.Refused + tally.Refused,
                       std::max(sum.LongestSeconds, tally.LongestSeconds)};
            }
        }
        for (const auto& [tool, sum] : total) {
            fmt::print("{:26} {:8} done {:8} refused, longest {:.1f} s\n", tool, sum.Done, sum.Refused,
                       sum.LongestSeconds);
            EXPECT_GT(sum.Done, 0) << tool << " never got through";
        }
        fmt::print("{} file changes, {} dialogs, {} restarts\n", FFileChanges, FDialogs, FServerChanges / 2);
        fmt::print("{} calls on sessions of their own, {} bodies of {} MiB\n", FCallsOnNewSessions.load(),
                   FLargeBodies.load(), LargeBodyMiB);
        EXPECT_GT(FCallsOnNewSessions, 0);
        EXPECT_GT(FLargeBodies, 0);
    }

private:
    int64_t SessionCount() const { return Connect().CallTool("mcp_server_status").Json()["activeSessions"].AsInt(); }

    /// The tools keep what they know of a session for a day after its last call, and each restart leaves 16 behind.
    /// The next call after a day forgets them; that one's session stays, as it lives in the future.
    void LetADayPass()
    {
        FDaysPassed += 1;
        const TFakeClock clock(CurrentTime() + FDaysPassed * std::chrono::hours(25));
        EXPECT_EQ(SessionCount(), 1) << "the sessions outlived their day";
    }

    /// What is kept up to a bound of its own, which would take far longer than the soak to reach, and would hide a leak
    /// until then. The add-ons' log swings between half its bound and all of it; the program output grows to 4,000
    /// lines; Qt's cache of drawn buttons holds 1 MiB, and each dialog adds to it; Qt's pool of threads grows to one
    /// a core, and lets a thread go after 30 s.
    void EmptyBoundedStores()
    {
        auto& messages = Ide.Messages();
        messages.ClearMessageGroup(messages.GetGroup("Kelm"));
        messages.Clear(messages.OutputGroup());
        EmptyDrawingCache();
        Pump();
        EXPECT_TRUE(EndPooledThreads());
    }

    /// The last edits and file changes start a check of their sources once typing pauses. Its compiler holds a process
    /// descriptor and three pipes while it runs, which are no growth.
    static void AwaitBackgroundChecks()
    {
        const auto paused = TSteadyClock::now() + TimeLimits::Insight::TypingPause.Value();
        EXPECT_TRUE(PumpUntil([&] { return TSteadyClock::now() > paused && !HasChildProcesses(); },
                              TimeLimits::Insight::Check.Value() + 5s));
    }

    /// So that each round ends with the same windows. Edits that were not saved were not confirmed either.
    void CloseAgentsWork() const
    {
        auto client = Connect();
        client.CallTool("debug_stop");
        for (const auto& agent : FAgents)
            client.CallTool("editor_close_file", TJson::Object({{"fileName", agent.Unit()}, {"forceSave", false}}));
    }

    void CreateRows()
    {
        Succeed("db_connect", ConnectDatabase(Example, "full"));
        Succeed("db_sql",
                TJson::Object({{"sql", "CREATE TABLE soak (agent INTEGER PRIMARY KEY, serial INTEGER NOT NULL)"}}));
        for (int number = 1; number <= AgentCount; ++number)
            Succeed("db_sql", TJson::Object({{"sql", "INSERT INTO soak VALUES (:agent, 0)"},
                                             {"params", TJson::Object({{"agent", number}})}}));
    }

    /// Reads the rows past the server.
    void CheckRows() const
    {
        TConnectionParams params;
        params.Set("Database", SharedDatabase(Example));
        TFDConnection database("SQLite", params, TDbAccess::ReadOnly);
        const auto rows = database.QueryAll("SELECT agent, serial FROM soak ORDER BY agent").Rows;
        ASSERT_EQ(rows.size(), FAgents.size());
        auto agent = FAgents.begin();
        for (const auto& row : rows)
            (agent++)->CheckRow(std::get<int64_t>(row[1]));
    }

    static void Repeat(TTimer& ATimer, std::chrono::milliseconds AInterval, TNotifyEvent AWork)
    {
        ATimer.OnTimer = std::move(AWork);
        ATimer.SetInterval(static_cast<int>(AInterval.count()));
        ATimer.SetEnabled(true);
    }

    /// Only a restart excuses a broken connection. An agent stays on while a question waits for its answer.
    void Drive(TSoakAgent& AAgent, TSteadyClock::time_point AEnd)
    {
        const auto goesOn = [&] { return TSteadyClock::now() < AEnd || FIsAsking; };
        while (goesOn()) {
            const int changes = FServerChanges;
            try {
                for (AAgent.Connect(Port); goesOn(); std::this_thread::sleep_for(10ms))
                    AAgent.Work();
            } catch (const std::exception& error) {
                EXPECT_TRUE(changes % 2 == 1 || changes != FServerChanges) << error.what();
                std::this_thread::sleep_for(20ms);
            }
        }
        AAgent.Disconnect();
    }

    /// Calls until the end, excused only by a restart, as `Drive` is.
    void CallUntil(TSteadyClock::time_point AEnd, const std::function<void()>& ACall)
    {
        while (TSteadyClock::now() < AEnd) {
            const int changes = FServerChanges;
            try {
                ACall();
            } catch (const std::exception& error) {
                EXPECT_TRUE(changes % 2 == 1 || changes != FServerChanges) << error.what();
                std::this_thread::sleep_for(20ms);
            }
        }
    }

    /// Each of its sessions is left to the server's bounds.
    void CallOnNewSessions(TSteadyClock::time_point AEnd)
    {
        CallUntil(AEnd, [this] {
            TMcpClient(Port).CallTool("ide_list_dialogs");
            ++FCallsOnNewSessions;
        });
    }

    /// The tool refuses the filler, once the server has read, parsed and handed on all of it.
    void SendLargeBodies(TSteadyClock::time_point AEnd)
    {
        const auto filler = TJson::Object({{"filler", std::string(LargeBodyMiB << 20, 'x')}});
        CallUntil(AEnd, [&] {
            EXPECT_THAT(TMcpClient(Port).CallTool("ide_list_dialogs", filler).Text, testing::HasSubstr("filler"));
            ++FLargeBodies;
            std::this_thread::sleep_for(100ms);
        });
    }

    void ChangeFiles()
    {
        const int serial = ++FFileChanges;
        ReplaceFileBytes(Example.Unit(), fmt::format("{}// {}\r\n", FUnitText, serial));
        const auto todo = Example.Path(fmt::format("Invoice/.todo/Outside{}.json", serial % 5));
        if (!DeleteFile(todo))
            WriteBytes(todo, fmt::format(R"({{"title": "From outside {}"}})", serial));
    }

    void AskQuestion(TSteadyClock::time_point AEnd)
    {
        FIsAsking = true; // Before the look at the clock, or the last agent could leave in between.
        if (Application().ModalLevel() == 0 && TSteadyClock::now() < AEnd) {
            ++FDialogs;
            EXPECT_TRUE(Confirm("Go on?"));
        }
        FIsAsking = false;
    }

    void RestartServer()
    {
        if (Application().ModalLevel() > 0)
            return;
        ++FServerChanges;
        FStartStop.OnClick();
        FStartStop.OnClick();
        ++FServerChanges;
    }

    const std::string FUnitText = ReadBytes(Example.Unit());
    TButton& FStartStop = Named<TButton>(ServerWindow(), "btnStartStop");
    std::list<TSoakAgent> FAgents;
    /// Odd during a restart.
    std::atomic<int> FServerChanges = 0;
    std::atomic<bool> FIsAsking = false;
    int FFileChanges = 0;
    int FDialogs = 0;
    std::atomic<int64_t> FCallsOnNewSessions = 0;
    std::atomic<int64_t> FLargeBodies = 0;
    int FDaysPassed = 0;
};

TEST_F(Soak, NothingHangsGetsLostOrGrows)
{
    std::vector<TUsage> usages;
    for (int round = 1; round <= RoundCount; ++round) {
        const auto& usage = usages.emplace_back(RunRound());
        fmt::print("Round {:2}: heap {:.1f} MiB, resident {:.1f} MiB, {} descriptors, {} windows, {} sessions\n", round,
                   usage.HeapMiB, usage.ResidentMiB, usage.Descriptors.size(), usage.Windows, usage.Sessions);
        std::fflush(stdout);
    }
    CheckAndReport();
    const auto& warm = WarmRound(usages);
    const auto& last = usages.back();
    EXPECT_LE(last.HeapMiB - warm.HeapMiB, AllowedGrowthMiB);
    EXPECT_LE(std::ssize(last.Descriptors) - std::ssize(warm.Descriptors), AllowedDescriptorGrowth)
        << "new: " << NewDescriptors(warm.Descriptors, last.Descriptors);
    EXPECT_LE(last.Windows, warm.Windows);
}

TEST(ReaderSoak, ResidentMemoryComesBackAfterReadersBesideBuildProfileRuns)
{
    RunReaderSoak(Duration);
}

} // namespace
} // namespace Kelm::Bench

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1)
        Kelm::Bench::Duration = std::chrono::seconds(std::stoi(argv[1]));
    const Kelm::Testing::TScratchFolder user;
    Kelm::Testing::UsePrivateUserFolders(user);
    const int result = RUN_ALL_TESTS();
    // The application object goes before static destruction, as in every test program and benchmark.
    Kelm::Testing::RunProgramEndHandlers();
    return result;
}
