/*
 * Makes real changes under a temporary folder and checks the events that arrive, in places their
 * exact order too. The watcher calls back with a change, the fixture stores it in Seen as watch,
 * kind and path, for example "1 added w/a", and Until waits for one such line and takes everything
 * up to it. Lock guards Seen between the two sides. Watch ids count from 1, which the expected
 * texts rely on.
 */
#include "platform/os/FileWrite.h"
#include "platform/os/FolderWatcher.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/TimeLimits.h"
#include "tests/support/TestSupport.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <mutex>

namespace Kelm {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

struct FolderWatcher : testing::Test
{
    const TScopedTimeLimit FrequentChecks{TimeLimits::Os::FolderVanishedCheck, std::chrono::milliseconds(50)};
    TTempFolder Folder;
    std::mutex Lock;
    std::vector<std::string> Seen;
    // Must stay the last member: the callback uses Lock, Seen and Folder, so the watcher has to be
    // built after them and destroyed before them.
    TFolderWatcher Watcher{[this](const TFolderEvent& event) {
        constexpr const char* kinds[] = {"added", "removed", "modified", "attributes",
                                         "from",  "to",      "overflow", "gone"};
        const std::lock_guard lock(Lock);
        Seen.push_back(fmt::format("{} {} {}", event.Watch, kinds[static_cast<int>(event.Kind)],
                                   ExtractRelativePath(Folder.Path(), event.Path)));
        // Thrown for every event, so a test that sees a second one shows that the watcher outlives
        // a failing callback.
        throw Exception("must not end the watcher");
    }};

    /// Takes the events up to and including ALast.
    std::vector<std::string> Until(const std::string& ALast)
    {
        std::vector<std::string> taken;
        const auto arrived = [&] {
            const std::lock_guard lock(Lock);
            const auto last = std::ranges::find(Seen, ALast);
            if (last == Seen.end())
                return false;
            taken.assign(Seen.begin(), last + 1);
            Seen.erase(Seen.begin(), last + 1);
            return true;
        };
        EXPECT_TRUE(Testing::WaitUntil(arrived)) << ALast;
        return taken;
    }
};

TEST_F(FolderWatcher, ReportsAFilesLifeInOrder)
{
    ForceDirectories(Folder / "w/sub");
    ASSERT_EQ(Watcher.Add(Folder / "w", false), 1u);
    EXPECT_EQ(Watcher.Add(Folder / "missing", false), std::nullopt);

    Folder.Write("w/sub/unseen", "x");
    AppendFileBytes(Folder / "w/a", "x");
    // A rename inside w gives a pair of from and to; a move across its border is a plain removal
    // or addition.
    MoveFile(Folder / "w/a", Folder / "w/b");
    MoveFile(Folder / "w/b", Folder / "away");
    MoveFile(Folder / "away", Folder / "w/c");
    DeleteFile(Folder / "w/c");
    EXPECT_THAT(Until("1 removed w/c"), ElementsAre("1 added w/a", "1 modified w/a", "1 from w/a", "1 to w/b",
                                                    "1 removed w/b", "1 added w/c", "1 removed w/c"));
}

TEST_F(FolderWatcher, FollowsSubfoldersThatComeMoveAndGo)
{
    ForceDirectories(Folder / "w");
    ASSERT_TRUE(Watcher.Add(Folder / "w", true));
    Folder.Write("w/a/b/early", "");
    Until("1 added w/a/b/early");

    MoveFile(Folder / "w/a", Folder / "w/z");
    Until("1 to w/z");
    Folder.Write("w/z/b/late", "");
    Until("1 added w/z/b/late");

    MoveFile(Folder / "w/z", Folder / "away");
    Until("1 removed w/z");
    Folder.Write("away/b/unseen", "");
    // mark is written after unseen, so once its event arrives, a report of unseen would already be
    // in the list.
    Folder.Write("w/mark", "");
    EXPECT_THAT(Until("1 added w/mark"), Not(Contains(HasSubstr("unseen"))));
}

TEST_F(FolderWatcher, WatchesOfOneFolderAreIndependent)
{
    ForceDirectories(Folder / "sub");
    const auto outer = Watcher.Add(Folder.Path(), false).value();
    const auto inner = Watcher.Add(Folder / "sub", false).value();
    // The outer watch must now cover sub as well, and keep doing so after the other watch on that
    // folder is removed.
    Watcher.SetSubtree(outer, true);
    Watcher.Remove(inner);
    Folder.Write("sub/a", "");
    Folder.Write("mark", "");
    EXPECT_THAT(Until("1 added mark"), ElementsAre("1 added sub/a", "1 added mark"));
}

TEST_F(FolderWatcher, SaysWhenTheFolderIsGone)
{
    for (auto name : {"deleted", "parent/moved"}) {
        ForceDirectories(Folder / name);
        ASSERT_TRUE(Watcher.Add(Folder / name, false));
    }
    DeleteTree(Folder / "deleted");
    Until("1 gone deleted");
    // Only a folder above is renamed; the watched one keeps its content, and the loss shows in its
    // old path no longer leading there.
    MoveFile(Folder / "parent", Folder / "elsewhere");
    Until("2 gone parent/moved");
}

} // namespace
} // namespace Kelm
