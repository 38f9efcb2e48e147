/*
 * Checks that changes in the to-do folder reach the service as announcements, whether the folder
 * monitor reports them or the poll finds them. The tests switch one of the two off to show which
 * one did the work. An announcement arrives through the message loop, so a test acts first and
 * then pumps until the event counter rises. The rest checks which file names count, how a folder
 * is condensed into a signature, and how an error is read from a reply.
 */
#include "platform/os/FileWrite.h"
#include "platform/ui/testing/UiTest.h"
#include "todo/plugin/Kelm.Drav.Lookup.h"
#include "todo/plugin/Kelm.Drav.Watcher.h"
#include "todo/storage/Kelm.Drav.Signature.h"
#include "todo/tests/ServiceFixture.h"

namespace Kelm::Drav {
namespace {

// Far longer than a test runs: as Poll it leaves the work to the monitor, as Debounce it leaves it
// to the poll.
constexpr int Never = 3'600'000;

class TodoWatcher : public TServiceFixture
{
protected:
    TodoWatcher() { Testing::TestApplication(); }

    /// Does something and waits for the announcement.
    [[nodiscard]] bool Announces(const std::function<void()>& AAction)
    {
        // Counted before the action, so an announcement made while the action still runs is not
        // missed.
        const int before = Events;
        AAction();
        return Testing::PumpUntil([&] { return Events > before; });
    }
};

TEST_F(TodoWatcher, FollowsTheActiveProject)
{
    const TDravWatcher watcher(Service, {.Debounce = 1, .Poll = Never});
    Project.Write("other/.todo/A0001.json", "{}");
    ActiveProject = Project.Path("other/Other.dproj");
    // With polling off, this call is what makes the watcher follow the switch to the other folder.
    Service->InvalidateProjectDir();
    EXPECT_TRUE(Announces([&] { Project.Write("other/.todo/A0001.md", "notes"); }));
}

TEST_F(TodoWatcher, WatchesAFolderAgainThatWasReplaced)
{
    Put("A0001.json", "{}");
    const TDravWatcher watcher(Service, {.Debounce = 1, .Poll = Never});
    MoveFile(Project.Path(".todo"), Project.Path("old"));
    ForceDirectories(Project.Path(".todo"));
    // Each try renews the watch, as a poll would; it can succeed once the monitor has reported the old folder gone.
    EXPECT_TRUE(Testing::PumpUntil([&] {
        Service->InvalidateProjectDir();
        const int before = Events;
        Put("A0002.json", "{}");
        return Testing::PumpUntil([&] { return Events > before; }, std::chrono::milliseconds(200));
    }));
}

TEST_F(TodoWatcher, AFolderReplacedByACheckoutIsAnnouncedAndWatchedWithoutAPoll)
{
    Put("A0001.json", "{}");
    const TDravWatcher watcher(Service, {.Debounce = 1, .Poll = Never});
    // Unlike the test above, nothing renews the watch by hand. The second announcement proves that
    // the new folder is already being watched.
    EXPECT_TRUE(Announces([&] {
        MoveFile(Project.Path(".todo"), Project.Path("old"));
        ForceDirectories(Project.Path(".todo"));
    }));
    EXPECT_TRUE(Announces([&] { Put("A0002.json", "{}"); }));
}

TEST_F(TodoWatcher, ThePollFindsANewFolderAndAnUnreportedProject)
{
    const TDravWatcher watcher(Service, {.Debounce = Never, .Poll = 5});
    // The first poll announces without any change. After that, one announcement per change makes
    // three in all, so polls that find nothing new stay silent.
    EXPECT_TRUE(Announces([] {}));
    EXPECT_TRUE(Announces([&] { Put("A0001.json", "{}"); }));
    EXPECT_TRUE(Announces([&] { ActiveProject = Project.Path("other/Other.dproj"); }));
    EXPECT_EQ(Events, 3);
}

TEST_F(TodoWatcher, OnlyTodosNotesAndRulesCount)
{
    for (const auto* name : {"A0001.JSON", "A0001.md", "_Workflow.json"})
        EXPECT_TRUE(AffectsTodoList(name)) << name;
    for (const auto* name : {"_kanban.json", "_notes.md", "A0001.md~", "A0001~.json", "A0001.json.4711.tmp"})
        EXPECT_FALSE(AffectsTodoList(name)) << name;

    // The time of 7900 ms is cut to 7 whole seconds, not rounded to 8. Neither _kanban.json nor
    // c.txt appears by name in the signature.
    for (const auto* name : {"A.md", "B.json", "_kanban.json", "c.txt"})
        SetFileModified(Project.Write(std::string(".todo/") + name, ""), TFileTime(std::chrono::milliseconds(7'900)));
    EXPECT_EQ(FolderSignature(Project.Path(".todo")), "3|B.json:7|A.md:7");
}

TEST(ServiceErrorText, IsEmptyUnlessTheReplyHasAnError)
{
    EXPECT_EQ(ServiceErrorText(R"({"error":"no"})"), "no");
    EXPECT_EQ(ServiceErrorText(R"({"error":{"code":1}})"), R"({"code":1})");
    // An object without an error, an array and text that is not JSON all count as no error.
    for (const auto* reply : {R"({"items":[]})", "[]", "error"})
        EXPECT_EQ(ServiceErrorText(reply), "") << reply;
}

} // namespace
} // namespace Kelm::Drav
