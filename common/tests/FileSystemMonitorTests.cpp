/*
 * Runs a file system monitor on a scratch folder and compares what its handlers heard with what
 * was done on disk. The fixture's two listeners, First and Second, append each change to Heard and
 * can then run a callback in the middle of the delivery. Changes arrive some time after the disk
 * operation, so a test waits with WaitFor or Settle before it reads Heard.
 */
#include "common/monitor/KelmLib.FileSystemMonitor.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

namespace Kelm {
namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using Testing::WaitUntil;

/// Notes each change as a sign (+ - * < >) and the path below the root.
struct TListener
{
    void Changed(IFileSystemMonitor&, const std::string& APath, TFileChangeType AChangeType)
    {
        // The change type is the index of its sign, and the + 1 drops the separator after Root:
        // with Root "/t", an added "/t/dir/a" becomes "+dir/a". APath must therefore lie below
        // Root.
        Heard.push_back("+-*<>"[AChangeType] + APath.substr(Root.size() + 1));
        // Runs after the change is noted, so a callback that throws or releases the monitor still
        // leaves its entry in Heard.
        if (Then)
            Then();
    }

    TMonitorChangeHandler Handler() { return TMonitorChangeHandler::Of<&TListener::Changed>(this); }
    bool WaitFor(const std::string& AChange)
    {
        return WaitUntil([&] { return std::ranges::count(Heard, AChange) > 0; });
    }

    std::string Root;
    std::function<void()> Then;
    std::vector<std::string> Heard;
};

class FileSystemMonitor : public testing::Test
{
protected:
    FileSystemMonitor() { fs::create_directory(Dir); }

    /// Changes arrive in order, so once this one has, all earlier ones have too.
    void Settle()
    {
        TListener marker{Root.Path()};
        // A new name each time, "marker/1", then "marker/2": the write must create a file, since
        // the handler asks for nfFileName only. The folder lies beside Dir, so handlers on Dir
        // hear nothing of it.
        const auto name = "marker/" + std::to_string(++FMarkers);
        fs::create_directory(Root.Path("marker"));
        ASSERT_TRUE(Monitor->AddFile(Root.Path(name), marker.Handler(), nfFileName));
        Root.Write(name, "");
        ASSERT_TRUE(WaitUntil([&] { return !marker.Heard.empty(); }));
        // The handler points to the local marker, so it has to go before marker does.
        Monitor->RemoveFile(Root.Path(name), marker.Handler());
    }

    // Root comes first because Dir and both listeners take their paths from it. Monitor follows
    // the listeners and is thus released before the objects that its handlers point to.
    Testing::TScratchFolder Root;
    const std::string Dir = Root.Path("dir");
    TListener First{Root.Path()}, Second{Root.Path()};
    TRef<IFileSystemMonitor> Monitor = NewFileSystemMonitor();

private:
    int FMarkers = 0;
};

TEST_F(FileSystemMonitor, RefusesMissingFoldersAndHandlers)
{
    EXPECT_FALSE(Monitor->AddDirectory(Root.Path("none"), false, First.Handler(), nfFileName));
    // Here the folder of the file is missing. A missing file in an existing folder is accepted,
    // which Settle relies on.
    EXPECT_FALSE(Monitor->AddFile(Root.Path("none/a"), First.Handler(), nfFileName));
    EXPECT_FALSE(Monitor->AddDirectory(Dir, false, {}, nfFileName));
    EXPECT_FALSE(Monitor->RemoveDirectory(Dir, First.Handler()));
    EXPECT_FALSE(Monitor->IsActive());
    EXPECT_TRUE(Monitor->AddDirectory(Dir, false, First.Handler(), nfFileName));
    EXPECT_TRUE(Monitor->IsActive());
}

TEST_F(FileSystemMonitor, AFileHandlerHearsOnlyOfItsFileHoweverItIsSaved)
{
    // Written before the registration, so its creation is not among the expected entries.
    const auto file = Root.Write("dir/a.pas", "1");
    Monitor->AddFile(file, First.Handler(), nfFileName | nfLastWrite);

    Root.Write("dir/a.pas", "2");
    // A save by way of a temporary file: the handler hears the arrival at its own name as ">" and
    // nothing of a.tmp.
    fs::rename(Root.Write("dir/a.tmp", "3"), file);
    fs::rename(file, Root.Path("dir/a.bak"));
    Root.Write("dir/a.pas", "");
    fs::remove(file);
    Settle();
    EXPECT_THAT(First.Heard, ElementsAre("*dir/a.pas", ">dir/a.pas", "<dir/a.pas", "+dir/a.pas", "-dir/a.pas"));
}

TEST_F(FileSystemMonitor, OnlySubtreeHandlersFollowNewSubfolders)
{
    Monitor->AddDirectory(Dir, false, First.Handler(), nfFileName);
    Monitor->AddDirectory(Dir, true, Second.Handler(), nfFileName);

    // Neither "new" nor "deeper" existed at registration, so the subtree handler has to pick them
    // up on its own.
    Root.Write("dir/new/deeper/a", "1");
    ASSERT_TRUE(Second.WaitFor("+dir/new/deeper/a"));
    Root.Write("dir/b", "1");
    Settle();
    EXPECT_THAT(First.Heard, ElementsAre("+dir/b"));
    EXPECT_THAT(Second.Heard, Contains("+dir/b"));
}

TEST_F(FileSystemMonitor, EachRegistrationCountsAndKeepsItsSpelling)
{
    fs::create_directory_symlink(Dir, Root.Path("link"));
    // Throws after the change is noted; the other registrations must be served all the same.
    First.Then = [] { throw Exception("does not stop the delivery"); };
    for (const auto name : {"dir", "DIR/", "link"})
        ASSERT_TRUE(Monitor->AddDirectory(Root.Path(name), false, First.Handler(), nfFileName));
    Root.Write("dir/a", "1");
    Settle();
    // Ends one of the three registrations, so the next write is heard twice instead of three
    // times.
    EXPECT_TRUE(Monitor->RemoveDirectory(Dir, First.Handler()));
    Root.Write("dir/b", "1");
    Settle();
    EXPECT_THAT(First.Heard, ElementsAre("+dir/a", "+dir/a", "+link/a", "+dir/b", "+dir/b"));
}

TEST_F(FileSystemMonitor, AVanishedFolderEndsItsRegistrations)
{
    Monitor->AddDirectory(Dir, false, First.Handler(), nfFileName);
    Monitor->AddFile(Root.Path("dir/a"), Second.Handler(), nfFileName);
    EXPECT_TRUE(Monitor->WatchesFile(Root.Path("dir/a"), Second.Handler()));
    EXPECT_FALSE(Monitor->WatchesFile(Root.Path("dir/a"), First.Handler()));
    fs::remove(Dir);
    // The file never existed; its handler is told of a removal because the folder around it has
    // gone.
    ASSERT_TRUE(Second.WaitFor("-dir/a"));
    EXPECT_FALSE(Monitor->WatchesFile(Root.Path("dir/a"), Second.Handler()));

    // A new folder of the same name does not bring the ended registrations back, so neither
    // listener hears of this file.
    Root.Write("dir/a", "1");
    Settle();
    EXPECT_THAT(First.Heard, ElementsAre("-dir"));
    EXPECT_THAT(Second.Heard, ElementsAre("-dir/a"));
    EXPECT_FALSE(Monitor->RemoveDirectory(Dir, First.Handler()));
}

TEST_F(FileSystemMonitor, AHandlerRemovedDuringADeliveryIsNotCalled)
{
    const std::function<void()> changes[]{[&] { fs::create_directory(Root.Path("dir/a")); },
                                          [&] { fs::rename(Dir, Root.Path("moved")); }};
    // First is registered earlier and called first, so Second's registration ends while the same
    // change is still being delivered.
    First.Then = [&] { Monitor->RemoveDirectory(Dir, Second.Handler()); };
    Monitor->AddDirectory(Dir, false, First.Handler(), nfDirName);
    Monitor->AddFile(Root.Path("elsewhere"), Second.Handler(), nfDirName);
    for (const auto& change : changes) {
        // Needed in each round, since First's callback removed it in the round before.
        Monitor->AddDirectory(Dir, false, Second.Handler(), nfDirName);
        change();
        Settle();
    }
    // To those who watch it, a folder that is renamed counts as removed.
    EXPECT_THAT(First.Heard, ElementsAre("+dir/a", "-dir"));
    EXPECT_THAT(Second.Heard, IsEmpty());
}

TEST_F(FileSystemMonitor, AHandlerMayReleaseTheMonitor)
{
    First.Then = [&] { Monitor = nullptr; };
    Monitor->AddDirectory(Dir, false, First.Handler(), nfFileName);
    Monitor->AddDirectory(Dir, false, Second.Handler(), nfFileName);
    Root.Write("dir/a", "1");
    // Settle cannot be used here: it needs the monitor that the callback has just released.
    ASSERT_TRUE(First.WaitFor("+dir/a"));
    EXPECT_THAT(Second.Heard, IsEmpty());
}

TEST_F(FileSystemMonitor, AnOverflowIsMadeUpForByARescan)
{
    Root.Write("dir/changed", "1");
    Root.Write("dir/removed", "1");
    Monitor->SetBufferSize(1);
    Monitor->AddDirectory(Dir, true, First.Handler(), nfFileName | nfLastWrite);
    // Set back before the changes, so that only the registration above is made with the tiny
    // buffer and Settle's marker gets a normal one.
    Monitor->SetBufferSize(65536);

    Root.Write("dir/changed", "2");
    Root.Write("dir/sub/added", "1");
    fs::remove(Root.Path("dir/removed"));
    Settle();
    // A rescan may report more than these three and in another order, so neither is checked.
    EXPECT_THAT(First.Heard, IsSupersetOf({"*dir/changed", "+dir/sub/added", "-dir/removed"}));
}

} // namespace
} // namespace Kelm
