/*
 * Checks the server's stores against their limits: the rotating log file, the session list, the
 * notifications queued for polling clients, and the resources served from disk. The tests about
 * idle time and age put a TFakeClock in place and advance it, so a day passes without waiting. The
 * log tests share the one file at LogFilePath(), whereas the resource tests work in scratch
 * folders. Several expectations depend on the order of earlier calls, because a call on a session
 * or client also renews it.
 */
#include "host/tests/support/TestHost.h"
#include "mcp/core/server/Kelm.MCP.FileLog.h"
#include "mcp/core/server/Kelm.MCP.Notifies.h"
#include "mcp/core/server/Kelm.MCP.Resources.Reg.h"
#include "mcp/core/server/Kelm.MCP.SessionContext.h"
#include "platform/os/Environment.h"
#include "platform/os/WriteGuard.h"
#include "platform/runtime/ScopeGuard.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Kelm::Mcp {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

TEST(McpLog, WritesOneLineAnEntryAndKeepsTwoOlderFiles)
{
    // 2 MiB and one byte, 2097153 in all, is enough that the next line moves the file aside
    // instead of growing it.
    const std::string full(2 * 1024 * 1024 + 1, 'x');
    Testing::WriteBytes(LogFilePath(), full);
    Testing::WriteBytes(LogFilePath() + ".1", "older");
    Testing::WriteBytes(LogFilePath() + ".2", "oldest");
    // The CR LF pair counts as one break and becomes one space, so a message cannot spread over
    // several lines of the log.
    WriteLogLine("info", "a\r\nb\nc");
    // MatchesRegex has to match the whole text, so this also proves that nothing of the old
    // content stayed in front of the line.
    EXPECT_THAT(Testing::ReadBytes(LogFilePath()),
                testing::MatchesRegex("[-0-9]{10} [:.0-9]{12} \\[[0-9]+\\] \\[info\\] a b c\r\n"));
    // Each file moves up one number: the full one becomes .1, "older" becomes .2, and "oldest" is
    // dropped.
    EXPECT_EQ(Testing::ReadBytes(LogFilePath() + ".1").size(), full.size());
    EXPECT_EQ(Testing::ReadBytes(LogFilePath() + ".2"), "older");
}

// The log stays open from line to line; a file that takes its name, or a link there, is looked at before a line goes.
TEST(McpLog, WritesToTheFileItsNameLeadsToAndNeverThroughALinkThatTheGuardRefuses)
{
    const auto log = LogFilePath();
    WriteLogLine("info", "first");
    // An open file can still be written after its name is gone, so "second" would vanish with the
    // removed file if the log did not look at the name again.
    std::filesystem::remove(log);
    WriteLogLine("info", "second");
    EXPECT_THAT(Testing::ReadBytes(log), testing::EndsWith("[info] second\r\n"));

    const Testing::TScratchFolder folder;
    const auto settings = folder.Path("settings.json");
    Testing::WriteBytes(settings, "{}");
    std::filesystem::remove(log);
    std::filesystem::create_symlink(settings, log);
    {
        // A non-empty text refuses the write. The comparison uses equivalent, which follows links,
        // so the settings file is recognised even when the path given is the log's own name.
        const TScopedWriteGuard guard([&](const TWriteTarget& ATarget) {
            return std::filesystem::equivalent(ATarget.Path, settings) ? "a settings file" : "";
        });
        WriteLogLine("info", "third");
    }
    EXPECT_EQ(Testing::ReadBytes(settings), "{}");
    // With the link gone the log has to start a file again: one refused line must not silence it
    // for good.
    std::filesystem::remove(log);
    WriteLogLine("info", "fourth");
    EXPECT_THAT(Testing::ReadBytes(log), testing::EndsWith("[info] fourth\r\n"));
}

TEST(McpLog, ShowsAGermanWindowGermanLinesAndKeepsTheFileAndTheStatusEnglish)
{
    Testing::TTestHost host;
    Loc::SetGerman(true);
    // The language outlives the test, so it is set back even when the test is left early.
    const TScopeGuard english([] { Loc::SetGerman(false); });
    // The port source is itself a text in both languages, so each version of the line gets the
    // matching inner word: "default" in the file, "Vorgabe" in the window.
    LogServerInfo(Loc::FormatBoth("Server.Started", "Server started on %s (port from %s)", "http://127.0.0.1:1/mcp",
                                  Loc::FormatBoth("Server.PortSource.default", "default")));
    LogServerError(Loc::FormatBoth("Server.NoVersion", "The plugin DLL has no version resource"));

    const auto file = Testing::ReadBytes(LogFilePath());
    EXPECT_THAT(file, testing::HasSubstr("[info] Server started on http://127.0.0.1:1/mcp (port from default)\r\n"));
    EXPECT_THAT(file, testing::HasSubstr("[error] The plugin DLL has no version resource"));
    EXPECT_EQ(LastServerError()->Text, "The plugin DLL has no version resource");
    EXPECT_THAT(
        host.Log(),
        ElementsAre(testing::EndsWith("[Info] Server gestartet auf http://127.0.0.1:1/mcp (Port aus der Vorgabe)"),
                    testing::HasSubstr("[Fehler] Die Plugin-DLL hat keine Versionsressource")));
}

TEST(McpSessions, KeepTheirDataUntilADayAfterTheLastCall)
{
    TFakeClock clock(CurrentTime());
    TMCPSessionList sessions;
    // Counts the calls a session has seen in its own data. A session that had been dropped and
    // made anew would start again at 1.
    const auto count = [&](const char* AId) {
        return sessions.GetOrCreate(AId)->WithData<int>("n", [](int& AN) { return ++AN; });
    };
    count("idle");
    count("busy");
    clock.Advance(20h);
    count("busy");
    // It is now 25 hours since the start: "idle" has been unused for all of them, "busy" for only
    // 5, so its third call still finds the count at 2.
    clock.Advance(5h);
    EXPECT_EQ(count("busy"), 3);
    EXPECT_THAT(sessions.GetSessionIds(), ElementsAre("busy"));
}

TEST(McpSessions, AtTheLimitTheLongestIdleMakesRoomButNoneInUse)
{
    TFakeClock clock(CurrentTime());
    TMCPSessionList sessions(3);
    // The handle keeps "busy" in use for the whole test, although it soon is the session idle the
    // longest.
    const auto call = sessions.BeginCall("busy");
    for (auto id : {"older", "old"}) {
        clock.Advance(1s);
        sessions.GetOrCreate(id);
    }
    clock.Advance(1s);
    // This renews "older" at 3 s, which leaves "old", last used at 2 s, as the one to go when
    // "new" arrives as the fourth.
    sessions.GetOrCreate("older");
    sessions.GetOrCreate("new");
    EXPECT_THAT(sessions.GetSessionIds(), ElementsAre("busy", "new", "older"));

    // A hundred new ids put pressure on the limit of 3, and the room has to come from the other
    // two places.
    for (int i = 0; i < 100; ++i)
        sessions.GetOrCreate(std::to_string(i));
    EXPECT_EQ(sessions.Count(), 3);
    EXPECT_THAT(sessions.GetSessionIds(), testing::Contains("busy"));
}

TEST(PullNotifications, AreBoundedInItemsClientsAndTime)
{
    TFakeClock clock(CurrentTime());
    TMCPNotifyManager manager;
    // The clients arrive a second apart, so their age is unambiguous and "0" is the oldest.
    for (size_t i = 0; i < TMCPNotifyManager::MaxClients; ++i, clock.Advance(1s))
        manager.Subscribe(std::to_string(i));
    // A known client pushes nobody out, but it is renewed. That makes "1" the oldest, whose id the
    // next call returns as the one dropped.
    EXPECT_EQ(manager.Subscribe("0"), std::nullopt);
    EXPECT_EQ(manager.Subscribe("new"), "1");

    // Sends 501 messages, 0 to 500. The first one fetched is "1", so the queue holds 500 and gives
    // up its oldest.
    for (int i = 0; i <= 500; ++i)
        manager.Broadcast("m", std::to_string(i));
    EXPECT_EQ(manager.FetchClient("new")->front().Params, "1");
    // Fetching empties the queue, but the client stays known.
    EXPECT_TRUE(manager.FetchClient("new")->empty());

    clock.Advance(25h);
    // No result at all means that the client has expired, unlike the empty list above.
    EXPECT_FALSE(manager.FetchClient("new"));
}

TEST(FileResources, TravelAsTextOrAsABoundedBlob)
{
    const Testing::TScratchFolder base;
    // The four bytes 89 50 4E 47 encode to "iVBORw==" in Base64; the escape ends at P, which is no
    // hex digit.
    base.Write("small", "\x89PNG");
    base.Write("large", std::string(9 * 1024 * 1024, 'x'));
    const auto load = [&](const char* AFile, const char* AType) {
        return TResourceRegistry::LoadContent({{.MimeType = AType}, AFile}, base.Path());
    };
    EXPECT_EQ(load("small", "image/png").Data, "iVBORw==");
    // The type is compared without regard to case or outer blanks, and the 9 MiB that are too
    // large for a blob still pass as text.
    EXPECT_EQ(load("large", " Text/Markdown ").Kind, mrkText);
    EXPECT_EQ(load("large", "image/png").Data, "Resource too large: large (9437184 bytes, limit 8388608)");
    EXPECT_EQ(load("none", "").ErrorCode, McpErrorResourceNotFound);
}

TEST(FileResources, AMissingFolderIsNamedAsThisSystemHasIt)
{
    const Testing::TScratchFolder data;
    // Moves the resource base into the scratch folder for the length of the test.
    const TScopedEnvironmentVariable programData("ProgramData", data.Path());
    EXPECT_EQ(TResourceRegistry::ResourceBaseProblem().English,
              "Resource folder does not exist: " + data.Path() +
                  "/Quarnel Systems/Corvane/ref - no skills or file resources are served (run.sh copies the "
                  "repository's mcp/ref/ there at each start).");
    // Creating a file below the folder is enough to clear the problem, so the answer is worked out
    // afresh rather than remembered.
    data.Write("Quarnel Systems/Corvane/ref/skills/a.md", "");
    EXPECT_EQ(TResourceRegistry::ResourceBaseProblem().English, "");
}

} // namespace
} // namespace Kelm::Mcp
