#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"
#include "platform/os/WriteSeam.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>

namespace Kelm {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using Testing::ReadBytes;

struct FileWrite : testing::Test
{
    TTempFolder Folder;
    std::string Target = Folder.Write("target", "old");

    /// Fails each step in turn, expecting the folder as it was, and then lets AWrite succeed. Counts the steps.
    int FailEachStep(const std::function<void()>& AWrite) const
    {
        const auto before = ListFiles(Folder.Path());
        for (int step = 1;; ++step) {
            const TWriteFault fault(step);
            try {
                AWrite();
                EXPECT_FALSE(fault.Fired()) << "step " << step << " failed unreported";
                return step - 1;
            } catch (const EOSError& error) {
                EXPECT_EQ(error.ErrorCode, ErrorDiskFull);
                EXPECT_EQ(ReadBytes(Target), "old") << "step " << step;
                EXPECT_EQ(ListFiles(Folder.Path()), before) << "step " << step;
                if (!fault.Fired())
                    return -1;
            }
        }
    }
};

TEST_F(FileWrite, AFailedReplacementLeavesTheOldFileAndNothingElse)
{
    EXPECT_EQ(FailEachStep([&] { ReplaceFileBytes(Target, "new"); }), 4);
    EXPECT_EQ(ReadBytes(Target), "new");
}

TEST_F(FileWrite, AFailedCopyOrCreationLeavesNoPartialFile)
{
    const std::string content(150'000, 'x');
    EXPECT_EQ(FailEachStep([&] { EXPECT_TRUE(CreateFileExclusive(Folder / "source", content)); }), 4);
    EXPECT_GT(FailEachStep([&] { CopyFile(Folder / "source", Target, TIfExists::ieReplace); }), 4);
    EXPECT_EQ(ReadBytes(Target), content);
}

TEST_F(FileWrite, AKilledWriterLeavesTheOldFile)
{
    for (const auto fatal : {TWriteStep::wsWrite, TWriteStep::wsFlush, TWriteStep::wsRename}) {
        const TScopedWriteHook hook([&](TWriteStep step, auto&) { return step == fatal ? raise(SIGKILL) : 0; });
        EXPECT_EXIT(ReplaceFileBytes(Target, "new"), testing::KilledBySignal(SIGKILL), "");
        EXPECT_EQ(ReadBytes(Target), "old");
    }
}

TEST_F(FileWrite, ReplacingKeepsModeAndLink)
{
    fs::permissions(Target, fs::perms{0751});
    fs::create_symlink("target", Folder / "link");
    ReplaceFileBytes(Folder / "link", "new");
    EXPECT_TRUE(fs::is_symlink(Folder / "link"));
    EXPECT_EQ(ReadBytes(Target), "new");
    EXPECT_EQ(fs::status(Target).permissions(), fs::perms{0751});

    ReplaceFileBytes(Target, "secret", TFileAccess::faOwnerOnly);
    CopyFile(Target, Folder / "copy");
    EXPECT_EQ(fs::status(Folder / "copy").permissions(), fs::perms{0600});
    fs::permissions(Target, fs::perms{0755});
    CopyFile(Target, Folder / "private copy", TIfExists::ieFail, TFileAccess::faOwnerOnly);
    EXPECT_EQ(fs::status(Folder / "private copy").permissions(), fs::perms{0600});
    EXPECT_THROW(CopyFile(Target, Folder / "private copy", TIfExists::ieFail, TFileAccess::faOwnerOnly), EFCreateError);

    ReplaceFileBytes(Folder / std::string(255, 'n'), "the longest name");
}

TEST_F(FileWrite, AFinishedFileTakesTheTargetsPlaceModeAndLink)
{
    fs::permissions(Target, fs::perms{0751});
    fs::create_symlink("target", Folder / "link");
    const TTempFolder beside("signed", Folder.Path());
    EXPECT_EQ(ExtractFileDir(beside.Path()), Folder.Path());
    const auto finished = beside.Write("finished", "new");
    ReplaceFileWith(Folder / "link", finished);
    EXPECT_TRUE(fs::is_symlink(Folder / "link"));
    EXPECT_EQ(ReadBytes(Target), "new");
    EXPECT_EQ(fs::status(Target).permissions(), fs::perms{0751});
    EXPECT_FALSE(fs::exists(finished));
    EXPECT_THROW(ReplaceFileWith(Folder / "missing", beside.Write("other", "x")), EInOutError);
}

TEST_F(FileWrite, RefusesWhatMustNotBeReplaced)
{
    SetFileReadOnly(Target, true);
    for (const auto& path : {Target, Folder.Path(), Folder / "missing/file", std::string("C:\\file"),
                             std::string("\\\\kelm-share\\file"), std::string("//kelm-share/file"), std::string()})
        EXPECT_THROW(ReplaceFileBytes(path, "new"), EFCreateError) << path;
    for (const auto* folder : {"C:\\Output", "\\\\kelm-share\\Output", "//kelm-share/Output"})
        EXPECT_THROW(ForceDirectories(folder), EInOutError) << folder;
    EXPECT_FALSE(fs::exists("/kelm-share")) << "a share of another machine is no folder of this one";
    EXPECT_THROW(ForceDirectories(Target + "/below"), EInOutError);

    const auto other = Folder.Write("other", "other");
    EXPECT_THROW(CopyFile(Target, other), EFCreateError);
    EXPECT_THROW(MoveFile(Target, other), EInOutError);
    EXPECT_EQ(ReadBytes(Target), "old");
    EXPECT_EQ(ReadBytes(other), "other");
}

TEST_F(FileWrite, ExclusiveCreationLosesARaceWithoutHarm)
{
    const auto path = Folder / "raced";
    const TScopedWriteHook rival([&](TWriteStep step, auto&) {
        if (step == TWriteStep::wsRename)
            Testing::WriteBytes(path, "rival");
        return 0;
    });
    EXPECT_FALSE(CreateFileExclusive(path, "ours"));
    EXPECT_EQ(ReadBytes(path), "rival");
    EXPECT_THAT(ListFiles(Folder.Path()), ElementsAre(path, Target));
}

TEST_F(FileWrite, ACommitCanBeRetried)
{
    TFileReplacement replacement(Target);
    replacement.Write("new");
    replacement.Flush();
    const TWriteFault fault(1);
    EXPECT_THROW(replacement.Commit(), EInOutError);
    replacement.Commit();
    AppendFileBytes(Target, "er");
    EXPECT_EQ(ReadBytes(Target), "newer");
}

TEST_F(FileWrite, TreesAreCopiedAndDeletedWithoutFollowingLinksOut)
{
    Folder.Write("tree/a/b", "b");
    SetFileExecutable(Folder / "tree/a/b");
    CopyTree(Folder / "tree", Folder / "copy/deep");
    EXPECT_TRUE(GetFileFacts(Folder / "copy/deep/a/b")->IsExecutable);
    EXPECT_THROW(CopyTree(Folder / "tree", Folder / "tree/a/inner"), EInOutError);

    Testing::WriteBytes(Folder.Path() + "/tree/..\\target", "a name with a backslash");
    fs::create_symlink("../copy", Folder / "tree/link");
    fs::create_symlink("copy", Folder / "link");
    EXPECT_FALSE(RemoveEmptyDirectory(Folder / "tree"));
    DeleteTree(Folder / "tree");
    DeleteTree(Folder / "link/");
    DeleteTree(Folder / "missing");
    EXPECT_THAT(ListFiles(Folder.Path(), "*", TSearchDepth::sdRecursive),
                ElementsAre(Folder / "copy/deep/a/b", Target));
}

} // namespace
} // namespace Kelm
