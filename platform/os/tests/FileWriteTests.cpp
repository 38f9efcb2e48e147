/*
 * Checks that a change to files or folders either takes effect or leaves what was there, and that
 * a write guard is asked about it beforehand. Tests make a step fail with TWriteFault, or watch
 * the steps through TScopedWriteHook, whose function returns 0 to let a step pass or an error
 * number to fail it. Kills happen in a forked child, so that the parent can inspect what the dead
 * writer left. Then the tests compare listings, contents, modes and identities. Those that change
 * owners, user ids or mounts need the superuser's rights.
 */
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/FolderReplacement.h"
#include "platform/os/OsErrorTexts.h"
#include "platform/os/OwnerTag.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"
#include "platform/os/WriteGuard.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/Failure.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <csignal>
#include <filesystem>
#include <map>

namespace Kelm {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using Testing::ReadBytes;
using Testing::WriteBytes;

/// A German window reads the same as the English message says, whether it has the error or only its text.
void ExpectGermanForm(const EOSError& AError)
{
    EXPECT_THAT(AError.GermanMessage, testing::HasSubstr("Auf dem Gerät ist kein Speicherplatz mehr verfügbar"));
    EXPECT_THAT(AError.GermanMessage, testing::Not(testing::HasSubstr("Cannot"))) << AError.what();
    EXPECT_EQ(GermanOsText(AError.what()), AError.GermanMessage);
}

struct FileWrite : testing::Test
{
    TTempFolder Folder;
    // Written by its initializer, so Folder has to be declared before it.
    std::string Target = Folder.Write("target", "old");

    /// Fails each step in turn, expecting the folder as it was, and then lets AWrite succeed. Counts the steps.
    int FailEachStep(const std::function<void()>& AWrite) const
    {
        const auto before = ListFiles(Folder.Path());
        // For a write of four steps the rounds 1 to 4 throw; in round 5 the fault is not reached,
        // the write succeeds and 4 is returned.
        for (int step = 1;; ++step) {
            const TWriteFault fault(step);
            try {
                AWrite();
                // A normal return although the fault fired means that the write swallowed an
                // error.
                EXPECT_FALSE(fault.Fired()) << "step " << step << " failed unreported";
                return step - 1;
            } catch (const EOSError& error) {
                EXPECT_EQ(error.ErrorCode, ErrorDiskFull);
                ExpectGermanForm(error);
                // This holds AWrite to leaving Target alone until it succeeds, and the caller to
                // handing it over with the content "old".
                EXPECT_EQ(ReadBytes(Target), "old") << "step " << step;
                EXPECT_EQ(ListFiles(Folder.Path()), before) << "step " << step;
                // An error that the fault did not cause would come back in each further round and
                // the loop would not end. No caller expects -1, so its comparison fails.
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
    // The number of steps depends on how the 150,000 bytes are divided, so only a lower bound is
    // checked here; the scratch copy below is measured against it.
    const int steps = FailEachStep([&] { CopyFile(Folder / "source", Target, TIfExists::ieReplace); });
    EXPECT_GT(steps, 4);
    EXPECT_EQ(ReadBytes(Target), content);

    // The copy above has changed Target, and FailEachStep expects "old" after each failure.
    Testing::WriteBytes(Target, "old");
    const auto scratch = [&] {
        CopyFile(Folder / "source", Target, TIfExists::ieReplace, TFileAccess::faDefault, TCopyKind::ckScratch);
    };
    EXPECT_EQ(FailEachStep(scratch), steps - 1) << "a scratch copy is not forced to disk";
    EXPECT_EQ(ReadBytes(Target), content);
}

TEST_F(FileWrite, AKilledWriterLeavesTheOldFile)
{
    for (const auto fatal : {TWriteStep::wsWrite, TWriteStep::wsFlush, TWriteStep::wsRename}) {
        // raise does not return from SIGKILL, so the int is needed only for the other steps.
        // EXPECT_EXIT runs the write in a child, and the parent looks at the folder afterwards.
        const TScopedWriteHook hook([&](TWriteStep step, auto&) { return step == fatal ? raise(SIGKILL) : 0; });
        EXPECT_EXIT(ReplaceFileBytes(Target, "new"), testing::KilledBySignal(SIGKILL), "");
        EXPECT_EQ(ReadBytes(Target), "old");
    }
}

TEST_F(FileWrite, ReplacingKeepsModeAndLink)
{
    fs::permissions(Target, fs::perms{0751});
    // The link is relative and named as the destination; the content must go to the file behind it
    // and the link must stay a link.
    fs::create_symlink("target", Folder / "link");
    ReplaceFileBytes(Folder / "link", "new");
    EXPECT_TRUE(fs::is_symlink(Folder / "link"));
    EXPECT_EQ(ReadBytes(Target), "new");
    EXPECT_EQ(fs::status(Target).permissions(), fs::perms{0751});

    // Target is 0600 from here, and a copy with default access takes that mode over. After the
    // change to 0755 only faOwnerOnly can give the second copy its 0600.
    ReplaceFileBytes(Target, "secret", TFileAccess::faOwnerOnly);
    CopyFile(Target, Folder / "copy");
    EXPECT_EQ(fs::status(Folder / "copy").permissions(), fs::perms{0600});
    fs::permissions(Target, fs::perms{0755});
    CopyFile(Target, Folder / "private copy", TIfExists::ieFail, TFileAccess::faOwnerOnly);
    EXPECT_EQ(fs::status(Folder / "private copy").permissions(), fs::perms{0600});
    // The same call as before, but now the destination exists, which ieFail turns into an error.
    EXPECT_THROW(CopyFile(Target, Folder / "private copy", TIfExists::ieFail, TFileAccess::faOwnerOnly), EFCreateError);

    // 255 bytes is the usual limit for a name on Linux, so a temporary name made by adding to this
    // one would not fit.
    ReplaceFileBytes(Folder / std::string(255, 'n'), "the longest name");
}

/// Runs AWork in a child process, after APrepare, and tells whether both succeeded: neither returned false nor threw.
template <typename TPrepare, typename TWork>
bool SucceedsInChild(const TPrepare& APrepare, const TWork& AWork)
{
    const pid_t child = fork();
    if (child == 0) {
        bool succeeded = false;
        // An exception must not leave this block, or the child would go on as a second copy of the
        // test.
        const bool failed = CatchFailure([&] { succeeded = APrepare() && AWork(); }).has_value();
        // _exit runs no destructors or exit handlers, so the child does not delete the temporary
        // folder that the parent still uses.
        _exit(succeeded && !failed ? 0 : 1);
    }
    int status = 0;
    // The test for child > 0 comes first because waitpid(-1) would wait for some other child. A
    // child that a signal ended counts as failed. Expectations that fail in the child do not reach
    // the parent by themselves.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// As a user without the superuser's rights: leaving the superuser's ids drops the rights that read any folder.
template <typename TWork>
bool SucceedsAsNobody(const TWork& AWork)
{
    constexpr uid_t nobody = 65534;
    return SucceedsInChild(
        [] {
            // The groups go first and the user id last: once the user id is given up, the process
            // may no longer change its groups.
            return setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0 &&
                   setresuid(nobody, nobody, nobody) == 0;
        },
        [&] { return AWork(), true; });
}

// A folder that others may write into but not list, as a drop box is: the replacement holds it by a handle that
// needs no right to read it.
TEST_F(FileWrite, AUserWhoMayWriteButNotReadAFolderReplacesAndCreatesFilesInIt)
{
    // The other user has to pass through this folder to reach the drop box; 0711 lets it enter but
    // not list.
    fs::permissions(Folder.Path(), fs::perms{0711});
    const auto dropBox = Folder / "drop box";
    ForceDirectories(dropBox);
    const auto old = dropBox + "/old";
    WriteBytes(old, "old");
    // With the mode 0644 only the owner may write the file, so it is given to the user that
    // replaces it.
    ASSERT_EQ(chown(old.c_str(), 65534, 65534), 0);
    // The last digit 3 is write (2) and enter (1) without read (4).
    fs::permissions(dropBox, fs::perms{0733});

    EXPECT_TRUE(SucceedsAsNobody([&] {
        ReplaceFileBytes(old, "replaced");
        ReplaceFileBytes(dropBox + "/new", "new");
        if (!CreateFileExclusive(dropBox + "/exclusive", "exclusive"))
            throw EInOutError("taken", 0);
    }));
    // The counter-check to the run above: a child that had kept the superuser's rights could list
    // the folder, and its success would prove nothing.
    EXPECT_FALSE(SucceedsAsNobody([&] {
        if (!TryListDirectory(dropBox))
            throw EInOutError("not listed", 0);
    })) << "the user may not read the folder";
    EXPECT_EQ(ReadBytes(old), "replaced");
    EXPECT_EQ(ReadBytes(dropBox + "/new"), "new");
    EXPECT_EQ(ReadBytes(dropBox + "/exclusive"), "exclusive");
    EXPECT_EQ(fs::status(old).permissions(), fs::perms{0644}) << "its mode is kept";
}

// A bind mount gives a folder a second real path: a file that is not there yet is known by its folder's identity and
// its name. In a mount namespace of the child's own, so that the machine's mounts stay as they are.
TEST_F(FileWrite, ANameThroughABindMountOfItsFolderNamesTheSameFileBeforeItExists)
{
    const auto settings = Folder / "settings", bound = Folder / "bound";
    ForceDirectories(settings);
    ForceDirectories(bound);
    const auto guarded = settings + "/absent.json";
    EXPECT_TRUE(SucceedsInChild(
        [&] {
            // The order counts. The new namespace starts with a copy of the mounts, which may
            // still pass changes on to the machine; making them private stops that, and only then
            // is the folder bound a second time.
            return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount(settings.c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) == 0;
        },
        [&] {
            // An absent file has no identity to compare, so the guard goes by SameFile on the
            // path.
            const TScopedWriteGuard guard([&](const TWriteTarget& ATarget) {
                return SameFile(ATarget.Path, guarded) ? "refused: " + ATarget.Name : std::string();
            });
            EXPECT_TRUE(SameFile(bound + "/absent.json", guarded));
            EXPECT_FALSE(SameFile(bound + "/other.json", guarded));
            EXPECT_THROW(ReplaceFileBytes(bound + "/absent.json", "new"), EFCreateError);
            EXPECT_THROW(AppendFileBytes(bound + "/absent.json", "new"), EFCreateError);
            ReplaceFileBytes(bound + "/other.json", "other");
            // The file written through the bound name must appear in the original folder.
            // HasFailure turns failed expectations into the exit code, the one thing that the
            // parent sees.
            return !PathExists(guarded) && PathExists(settings + "/other.json") && !testing::Test::HasFailure();
        }));
}

TEST_F(FileWrite, AFinishedFileTakesTheTargetsPlaceModeAndLink)
{
    fs::permissions(Target, fs::perms{0751});
    fs::create_symlink("target", Folder / "link");
    // Made inside the target's folder, so both are on one file system and the finished file can be
    // renamed into place.
    const TTempFolder beside("signed", Folder.Path());
    EXPECT_EQ(ExtractFileDir(beside.Path()), Folder.Path());
    const auto finished = beside.Write("finished", "new");
    ReplaceFileWith(Folder / "link", finished);
    EXPECT_TRUE(fs::is_symlink(Folder / "link"));
    EXPECT_EQ(ReadBytes(Target), "new");
    EXPECT_EQ(fs::status(Target).permissions(), fs::perms{0751});
    // The finished file is moved, not copied, so its own name is gone.
    EXPECT_FALSE(fs::exists(finished));
    // There has to be a file to replace; a missing target is an error and is not created.
    EXPECT_THROW(ReplaceFileWith(Folder / "missing", beside.Write("other", "x")), EInOutError);
}

TEST_F(FileWrite, RefusesWhatMustNotBeReplaced)
{
    // A rename needs rights on the folder alone and would replace a read-only file, so the refusal
    // has to come from a check of the file itself.
    SetFileReadOnly(Target, true);
    // The folder, the missing parent, the drive letter, the network shares and the empty name must
    // all fail; on Linux the names with C: or backslashes would otherwise pass as ordinary
    // relative names.
    for (const auto& path : {Target, Folder.Path(), Folder / "missing/file", std::string("C:\\file"),
                             std::string("\\\\kelm-share\\file"), std::string("//kelm-share/file"), std::string()})
        EXPECT_THROW(ReplaceFileBytes(path, "new"), EFCreateError) << path;
    for (const auto* folder : {"C:\\Output", "\\\\kelm-share\\Output", "//kelm-share/Output"})
        EXPECT_THROW(ForceDirectories(folder), EInOutError) << folder;
    EXPECT_FALSE(fs::exists("/kelm-share")) << "a share of another machine is no folder of this one";
    EXPECT_THAT([&] { ReplaceFileBytes(Folder.Path(), "new"); },
                testing::ThrowsMessage<EFCreateError>(testing::EndsWith("\". Is a directory")));
    EXPECT_THAT([&] { ReplaceFileBytes(Target, "new"); },
                testing::ThrowsMessage<EFCreateError>(testing::EndsWith("\". Permission denied")));
    EXPECT_THROW(ForceDirectories(Target + "/below"), EInOutError);

    const auto other = Folder.Write("other", "other");
    // Without TIfExists::ieReplace an existing destination is an error, for a copy as for a move.
    EXPECT_THROW(CopyFile(Target, other), EFCreateError);
    EXPECT_THROW(MoveFile(Target, other), EInOutError);
    EXPECT_EQ(ReadBytes(Target), "old");
    EXPECT_EQ(ReadBytes(other), "other");
}

// The guard gets each name as the caller gave it, before any link along it is followed, and nothing changes when it
// refuses.
TEST_F(FileWrite, EveryChangeAsksTheWriteGuardFirst)
{
    const auto other = Folder.Write("other", "other");
    const auto finished = Folder.Write("finished", "finished");
    const auto emptyFolder = Folder / "empty";
    ForceDirectories(emptyFolder);
    // These names are refused. The file "finished" is not among them, so a change that takes it as
    // its source is refused because of its destination.
    const std::vector<std::string> asked{Target, Folder / "missing", other, emptyFolder};
    std::vector<std::string> named;
    const TScopedWriteGuard guard([&](const TWriteTarget& ATarget) {
        named.push_back(ATarget.Name);
        return std::ranges::find(asked, ATarget.Name) != asked.end() ? "refused: " + ATarget.Name : std::string();
    });
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"replace", [&] { ReplaceFileBytes(Target, "new"); }},
        {"create", [&] { EXPECT_FALSE(CreateFileExclusive(Folder / "missing", "new")); }},
        {"append", [&] { AppendFileBytes(Target, "new"); }},
        {"copy", [&] { CopyFile(finished, other, TIfExists::ieReplace); }},
        {"move away", [&] { MoveFile(Target, Folder / "moved"); }},
        {"move over", [&] { MoveFile(finished, other, TIfExists::ieReplace); }},
        {"replace with", [&] { ReplaceFileWith(Target, finished); }},
        {"delete", [&] { DeleteFile(Target); }},
        {"delete tree", [&] { DeleteTree(Target); }},
        {"mode", [&] { SetFileReadOnly(Target, true); }},
        {"time", [&] { SetFileModified(Target, TFileTime{}); }},
        {"folder", [&] { ForceDirectories(Folder / "missing/deeper"); }},
        {"empty folder", [&] { RemoveEmptyDirectory(emptyFolder); }}};
    for (const auto& [change, run] : changes) {
        named.clear();
        EXPECT_THAT(run, testing::ThrowsMessage<EInOutError>(testing::StartsWith("refused: "))) << change;
        // Shows that the refusal came from asking the guard in this very change, as the list was
        // cleared before it.
        EXPECT_FALSE(named.empty()) << change;
    }
    const auto before = ListFiles(Folder.Path());
    EXPECT_EQ(ReadBytes(Target), "old");
    EXPECT_EQ(ReadBytes(other), "other");
    EXPECT_FALSE(PathExists(Folder / "missing"));
    EXPECT_TRUE(DirectoryExists(emptyFolder));
    // Both files were made in the same way, so a mode that went through would make them differ.
    EXPECT_TRUE(fs::status(Target).permissions() == fs::status(other).permissions());
    // TFileTime{} is the time that the refused change would have set.
    EXPECT_NE(GetFileFacts(Target)->Modified, TFileTime{});

    // The guard hears a link's name, and what it lets pass is written as before.
    const auto link = Folder / "link";
    fs::create_symlink(Target, link);
    named.clear();
    ReplaceFileBytes(link, "new");
    // Only the link's name was asked about. Target is on the list of refused names, but the guard
    // was not given it.
    EXPECT_THAT(named, ElementsAre(link));
    EXPECT_EQ(ReadBytes(Target), "new");
    // One entry more than before, which is the link; no temporary file stays behind.
    EXPECT_EQ(ListFiles(Folder.Path()).size(), before.size() + 1);
}

// A tree goes whole or not at all: the guard hears of every entry before the first goes.
TEST_F(FileWrite, ATreeOfWhichTheGuardRefusesAnEntryStaysWhole)
{
    const auto tree = Folder / "tree";
    ForceDirectories(tree + "/inner");
    const auto files = {"/a", "/inner/b", "/z"};
    for (const auto* name : files)
        WriteBytes(tree + name, name);
    int asked = 0;
    // Whichever file the listing gives second is refused.
    const TScopedWriteGuard guard([&](const TWriteTarget& ATarget) {
        // FileExists leaves folders out of the count. If the listing gives /a, /inner/b and /z,
        // then /inner/b is refused and /a must still be there.
        return FileExists(ATarget.Name) && ++asked == 2 ? "refused: " + ATarget.Name : std::string();
    });
    EXPECT_THROW(DeleteTree(tree), EInOutError);
    for (const auto* name : files)
        EXPECT_TRUE(FileExists(tree + name)) << name;
}

// What was checked before the replacement began stays true: the content goes to the folder that was there then.
TEST_F(FileWrite, AFolderSwappedForALinkWhileAReplacementRunsChangesNothingOfWhereItGoes)
{
    const auto folder = Folder / "folder";
    ForceDirectories(folder);
    WriteBytes(folder + "/file", "old");
    const auto elsewhere = Folder / "elsewhere";
    ForceDirectories(elsewhere);
    WriteBytes(elsewhere + "/file", "guarded");
    for (const bool absent : {false, true}) {
        // The replacement is bound to the folder here, before the swap; the second round does the
        // same for a name that does not exist yet.
        TFileReplacement replacement(folder + (absent ? "/new" : "/file"));
        replacement.Write("new");
        fs::rename(folder, Folder / "moved");
        // The old name now leads elsewhere, so a commit that looked the path up again would write
        // over the guarded file.
        fs::create_directory_symlink(elsewhere, folder);
        if (absent)
            EXPECT_TRUE(replacement.CommitIfAbsent());
        else
            replacement.Commit();
        // Takes away the link alone and gives the folder its name back for the next round.
        fs::remove(folder);
        fs::rename(Folder / "moved", folder);
    }
    EXPECT_EQ(ReadBytes(folder + "/file"), "new");
    EXPECT_EQ(ReadBytes(folder + "/new"), "new");
    EXPECT_THAT(ListFiles(elsewhere), ElementsAre(elsewhere + "/file"));
    EXPECT_EQ(ReadBytes(elsewhere + "/file"), "guarded");
}

// A replacement may be written for long after the guard has looked at its target: another name of a guarded file
// that another process renames into the target meanwhile is judged before the rename would take it away.
TEST_F(FileWrite, AnotherNameOfAGuardedFileSwappedInWhileAReplacementIsWrittenIsNotReplaced)
{
    const auto guarded = Folder.Write("settings/file", "guarded");
    // The guard compares identities, so it recognizes each hard link to the file, whatever its
    // name.
    const auto identity = GetFileFacts(guarded)->Identity;
    const TScopedWriteGuard guard([&](const TWriteTarget& ATarget) {
        return ATarget.Identity == identity ? "refused: " + ATarget.Name : std::string();
    });
    const auto swapIn = [&] {
        fs::create_hard_link(guarded, Folder / "link");
        // The rename puts the second name of the guarded file in Target's place in one step.
        fs::rename(Folder / "link", Target);
    };
    const auto finished = Folder / "finished";
    const std::pair<const char*, std::function<void()>> replacements[] = {
        {"replacement",
         [&] {
             TFileReplacement replacement(Target);
             replacement.Write("new");
             swapIn();
             replacement.Commit();
         }},
        {"new file",
         [&] {
             // Target has to be absent for this case; the guarded file then appears under the name
             // before the commit.
             fs::remove(Target);
             TFileReplacement replacement(Target);
             swapIn();
             replacement.CommitIfAbsent();
         }},
        {"replace with", [&] {
             WriteBytes(finished, "new");
             // ReplaceFileWith is a single call with no place to step in, so the swap is made from
             // the hook when the flush is reached. The std::filesystem calls in swapIn do not go
             // through the hook.
             const TScopedWriteHook whileFlushed([&](TWriteStep AStep, const std::string&) {
                 if (AStep == TWriteStep::wsFlush)
                     swapIn();
                 return 0;
             });
             ReplaceFileWith(Target, finished);
         }}};
    for (const auto& [kind, replace] : replacements) {
        EXPECT_THROW(replace(), EOSError) << kind;
        // Target must still be the swapped-in name; a replacement would have given it another
        // identity.
        EXPECT_EQ(GetFileFacts(Target)->Identity, identity) << kind;
        EXPECT_EQ(ReadBytes(guarded), "guarded") << kind;
        // Target is a name of the guarded file now. It is removed before the next round, since
        // writing to it in place would change the guarded content.
        fs::remove(Target);
        WriteBytes(Target, "old");
    }
}

// The guard judges the object that the call acts on: a folder along the name swapped for a link to the settings'
// folder right after the guard has looked leads no change there.
TEST_F(FileWrite, AFolderSwappedForALinkAfterTheGuardHasLookedLeadsNoChangeElsewhere)
{
    const auto work = Folder / "work", settings = Folder / "settings";
    for (const auto& folder : {work, settings}) {
        // Both folders get the same entries, so that a change led astray would find something to
        // act on in the settings too.
        WriteBytes(folder + "/file", "old");
        ForceDirectories(folder + "/dir/inner");
    }
    const auto guarded = GetFileFacts(settings + "/file")->Identity;
    bool swapped = false;
    const TScopedWriteGuard guard([&](const TWriteTarget& ATarget) {
        if (ATarget.Identity == guarded || RealPath(ATarget.Path).starts_with(settings + "/"))
            return "refused: " + ATarget.Name;
        // Swaps once per change, on the first question, after the target has been judged and
        // before the change goes on. From then on the name under work leads to settings.
        if (!std::exchange(swapped, true)) {
            fs::rename(work, Folder / "moved");
            fs::create_directory_symlink(settings, work);
        }
        return std::string();
    });
    const auto finished = Folder / "finished";
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"append", [&] { AppendFileBytes(work + "/file", "new"); }},
        {"mode", [&] { SetFileReadOnly(work + "/file", true); }},
        {"time", [&] { SetFileModified(work + "/file", TFileTime{}); }},
        {"delete", [&] { EXPECT_TRUE(DeleteFile(work + "/file")); }},
        {"empty folder", [&] { EXPECT_TRUE(RemoveEmptyDirectory(work + "/dir/inner")); }},
        {"tree", [&] { DeleteTree(work + "/dir"); }},
        {"move away", [&] { MoveFile(work + "/file", Folder / "away", TIfExists::ieReplace); }},
        {"move over", [&] { MoveFile(finished, work + "/file", TIfExists::ieReplace); }},
        {"replace with", [&] { ReplaceFileWith(work + "/file", finished); }},
        {"folders", [&] { ForceDirectories(work + "/dir/new/deeper"); }}};
    for (const auto& [change, run] : changes) {
        WriteBytes(finished, "finished");
        // Set back so that each change meets a swap of its own; the check after the run shows that
        // the guard was asked.
        swapped = false;
        run();
        EXPECT_TRUE(swapped) << change;
        // Removes the link and not what it points to; then the real folder gets its name back.
        fs::remove(work);
        fs::rename(Folder / "moved", work);
        EXPECT_EQ(ReadBytes(settings + "/file"), "old") << change;
        EXPECT_EQ(GetFileFacts(settings + "/file")->Identity, guarded) << change;
        EXPECT_FALSE(GetFileFacts(settings + "/file")->IsReadOnly) << change;
        EXPECT_NE(GetFileFacts(settings + "/file")->Modified, TFileTime{}) << change;
        EXPECT_TRUE(DirectoryExists(settings + "/dir/inner")) << change;
        EXPECT_FALSE(PathExists(settings + "/dir/new")) << change;
        // The change went where the name led when it began.
        fs::remove_all(work);
        // Each change has altered the work folder in its own way, so it is built anew for the next
        // one.
        WriteBytes(work + "/file", "old");
        ForceDirectories(work + "/dir/inner");
    }
}

TEST_F(FileWrite, AMoveToAnotherDiskWhoseSourceCannotGoLeavesNoCopy)
{
    bool firstRename = true;
    // EXDEV on the first rename makes the move fall back on copying. Later renames pass, so the
    // copy can be completed.
    const TScopedWriteHook otherDisk([&](TWriteStep AStep, const std::string& APath) {
        if (AStep == TWriteStep::wsRename && std::exchange(firstRename, false))
            return EXDEV;
        // Only the source cannot be deleted. The copy still can, and it has to go when the move
        // fails.
        return AStep == TWriteStep::wsDelete && APath == Target ? EIO : 0;
    });
    EXPECT_THROW(MoveFile(Target, Folder / "moved"), EInOutError);
    // Shows that the first rename was really turned away and the test took the way over a copy.
    EXPECT_FALSE(firstRename);
    EXPECT_EQ(ReadBytes(Target), "old");
    EXPECT_EQ(ListFiles(Folder.Path()), std::vector{Target});
}

TEST_F(FileWrite, AFailureSaysInGermanWhatItSaysInEnglish)
{
    const auto moved = Folder / "moved";
    struct TCase
    {
        std::function<void()> Write;
        int ErrorNumber;
        std::string German;
    };
    const TCase cases[] = {
        {[&] { ReplaceFileBytes(Target, "new"); }, EBUSY,
         "Die Datei \"" + Target + "\" lässt sich nicht anlegen. Gerät oder Ressource belegt"},
        {[&] { DeleteTree(Target); }, EROFS,
         "\"" + Target + "\" lässt sich nicht löschen. Das Dateisystem ist nur lesbar"},
        {[&] { MoveFile(Target, moved); }, EACCES,
         "\"" + Target + "\" lässt sich nicht nach \"" + moved + "\" verschieben. Zugriff verweigert"},
    };
    for (const auto& test : cases) {
        // Fails whichever step comes first, so the sentence names the operation and the reason is
        // that of the error number.
        const TScopedWriteHook hook([&](TWriteStep, auto&) { return test.ErrorNumber; });
        try {
            test.Write();
            ADD_FAILURE() << test.German;
        } catch (const EOSError& error) {
            EXPECT_EQ(error.GermanMessage, test.German) << error.what();
            EXPECT_EQ(GermanOsText(error.what()), test.German);
        }
    }
    EXPECT_EQ(GermanOsText("Permission denied"), "Zugriff verweigert");
    // The start of the sentence is not one that the layer words, but the reason after the colon is
    // known and is translated alone.
    EXPECT_EQ(GermanOsText("Cannot replace a.json: Permission denied"), "Cannot replace a.json: Zugriff verweigert");
    // A prefix before the sentence is kept. The colon inside the quotes belongs to the name and
    // must not be taken for the end of a prefix.
    EXPECT_EQ(GermanOsText("SetStatus: Cannot delete \"a: b\". Device or resource busy"),
              "SetStatus: \"a: b\" lässt sich nicht löschen. Gerät oder Ressource belegt");
    EXPECT_EQ(GermanSysErrorMessage(ErrorModuleNotFound), "Das angegebene Modul wurde nicht gefunden");
    // The portable code and the system's error number for a full disk have to give the same text.
    EXPECT_EQ(GermanSysErrorMessage(ErrorDiskFull), GermanReason(ENOSPC));
    EXPECT_EQ(GermanOsText("Cannot frobnicate \"x\". No such file or directory"),
              "Cannot frobnicate \"x\". No such file or directory")
        << "a sentence that the layer does not word stays whole";
}

TEST_F(FileWrite, FoldersMadeForAWriteGoAgainUnlessKept)
{
    const auto deep = Folder / "a/b/c";
    // Each round fails one step later, until a round meets no failure. If c cannot be made, a and
    // a/b, which were made for it, have to go again.
    for (int step = 1;; ++step) {
        const TWriteFault fault(step);
        if (!CatchFailure([&] { ForceDirectories(deep); }))
            break;
        EXPECT_FALSE(fs::exists(Folder / "a")) << "step " << step;
    }
    EXPECT_TRUE(fs::is_directory(deep));

    {
        // Makes the missing folders at once and takes them away when the object goes, unless Keep
        // was called.
        const TNewFolders unkept(Folder / "d/e");
        EXPECT_TRUE(fs::is_directory(Folder / "d/e"));
    }
    EXPECT_FALSE(fs::exists(Folder / "d"));
    {
        // The folder a is there from the loop above, so only f and g are new here.
        TNewFolders kept(Folder / "a/f/g");
        kept.Keep();
    }
    EXPECT_TRUE(fs::is_directory(Folder / "a/f/g"));
}

TEST_F(FileWrite, ExclusiveCreationLosesARaceWithoutHarm)
{
    const auto path = Folder / "raced";
    // The hook runs before the step itself, so the rival's file appears at the last moment before
    // ours would get its name.
    const TScopedWriteHook rival([&](TWriteStep step, auto&) {
        if (step == TWriteStep::wsRename)
            Testing::WriteBytes(path, "rival");
        return 0;
    });
    EXPECT_FALSE(CreateFileExclusive(path, "ours"));
    EXPECT_EQ(ReadBytes(path), "rival");
    // Only the rival's file and Target remain; the content written for the lost attempt is cleared
    // away.
    EXPECT_THAT(ListFiles(Folder.Path()), ElementsAre(path, Target));
}

TEST_F(FileWrite, ACommitCanBeRetried)
{
    TFileReplacement replacement(Target);
    replacement.Write("new");
    replacement.Flush();
    // Counts from here, after the writing and flushing, so the first step that it meets is in
    // Commit. It fails that one only, and the second Commit passes while it is still in scope.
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
    // The destination lies inside the source, where the copy would go on to find its own output.
    EXPECT_THROW(CopyTree(Folder / "tree", Folder / "tree/a/inner"), EInOutError);

    // On Linux the backslash is an ordinary character, so this is a file named "..\target" within
    // the tree. Taken for a separator, it would lead to Target.
    Testing::WriteBytes(Folder.Path() + "/tree/..\\target", "a name with a backslash");
    fs::create_symlink("../copy", Folder / "tree/link");
    fs::create_symlink("copy", Folder / "link");
    // A folder that is not empty gives false and stays.
    EXPECT_FALSE(RemoveEmptyDirectory(Folder / "tree"));
    DeleteTree(Folder / "tree");
    // The slash at the end would make the system follow the link; the link has to go and the
    // folder copy behind it has to stay.
    DeleteTree(Folder / "link/");
    // A tree that is not there is no error.
    DeleteTree(Folder / "missing");
    EXPECT_THAT(ListFiles(Folder.Path(), "*", TSearchDepth::sdRecursive),
                ElementsAre(Folder / "copy/deep/a/b", Target));
}

// A device or pipe of the name, such as a build's output path may name, is no file to remove.
TEST_F(FileWrite, DeletesAFileOrALinkButNoPipe)
{
    const auto pipe = Folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(pipe, Folder / "link");
    EXPECT_TRUE(DeleteFile(Target));
    // The link is removed as a link, although it leads to a pipe that must not be removed.
    EXPECT_TRUE(DeleteFile(Folder / "link"));
    EXPECT_THROW(DeleteFile(pipe), EInOutError);
    EXPECT_FALSE(DeleteFile(Folder / "missing"));
    EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo);
    EXPECT_FALSE(PathExists(Target) || PathExists(Folder / "link"));
}

/// The id that a process had which has ended.
int EndedProcessId()
{
    const auto child = fork();
    if (child == 0)
        _exit(0);
    // Waiting for the child releases its id; until then it would still belong to an ended process
    // that is in the table. The system may give the id to a new process later.
    waitpid(child, nullptr, 0);
    return child;
}

/// Every file below the folder by its relative path, with its content.
std::map<std::string, std::string> Tree(const std::string& AFolder)
{
    // Two trees can be compared with one ==. Empty folders do not show, as only files are listed.
    std::map<std::string, std::string> tree;
    for (const auto& file : ListFiles(AFolder, "*", TSearchDepth::sdRecursive))
        tree[ExtractRelativePath(AFolder + "/", file)] = ReadBytes(file);
    return tree;
}

TEST(OwnerTag, ReadsTheProcessOnlyFromANameOfOurs)
{
    for (auto [name, head, tail, process] : {std::tuple{"replacing-123.txt", "replacing-", ".txt", 123},
                                             {"kelm-insight-42-aZ09xy", "kelm-insight-", "-??????", 42},
                                             {"replacing-.txt", "replacing-", ".txt", 0},
                                             {"replacing-12a.txt", "replacing-", ".txt", 0},
                                             {"replacing--1.txt", "replacing-", ".txt", 0},
                                             {"replacing-+1.txt", "replacing-", ".txt", 0},
                                             {"replacing-99999999999.txt", "replacing-", ".txt", 0},
                                             {"replacing-7.txt.bak", "replacing-", ".txt", 0},
                                             {"kelm-insight-42-short", "kelm-insight-", "-??????", 0},
                                             {"kelm-insight-42x123456", "kelm-insight-", "-??????", 0},
                                             {"kelm-insights-42-aZ09xy", "kelm-insight-", "-??????", 0}})
        EXPECT_EQ(ProcessInName(name, head, tail), process) << name;
}

TEST_F(FileWrite, WhatAKilledWriterLeftGoesWithTheNextWriteAndOnlyThat)
{
    // Names close to those of temporary files, one even with a GUID, but without the tag that
    // marks ours.
    const auto lookAlikes = {"target.tmp", "target.1B4E28BA-2FA1-11D2-883F-0016D3CCA427.tmp", "target.x.tmp"};
    for (const auto* name : lookAlikes)
        Folder.Write(name, "the user's");
    Folder.Write("target." + NewOwnerTag() + ".tmp", "being written by another thread of ours");
    // The process in this tag has ended, but the file belongs to another target, so a write to
    // Target leaves it alone.
    Folder.Write("other." + NewOwnerTag(EndedProcessId()) + ".tmp", "a leftover of another file");
    const TScopedWriteHook hook(
        [&](TWriteStep step, auto&) { return step == TWriteStep::wsRename ? raise(SIGKILL) : 0; });
    EXPECT_EXIT(ReplaceFileBytes(Target, "new"), testing::KilledBySignal(SIGKILL), "");
    // Seven entries: Target, three look-alikes, our own tagged file, the leftover of the other
    // file and that of the killed writer. The next write brings them to six, the clean-up of the
    // whole folder to five.
    const auto after = ListDirectory(Folder.Path()).size();

    // Takes the place of the killing hook for the rest of the test, which writes in this process.
    const TScopedWriteHook passes([](TWriteStep, auto&) { return 0; });
    ReplaceFileBytes(Target, "new");
    EXPECT_EQ(ListDirectory(Folder.Path()).size(), after - 1);
    RemoveReplacementLeftovers(Folder.Path());
    EXPECT_EQ(ListDirectory(Folder.Path()).size(), after - 2);
    for (const auto* name : lookAlikes)
        EXPECT_EQ(ReadBytes(Folder / name), "the user's");
    // The one tagged file left is that of this process, which is still running.
    EXPECT_EQ(ListFiles(Folder.Path(), "target.4B454C4D-*").size(), 1U);
}

TEST_F(FileWrite, AStartFindsWhatAKilledWriterLeftInAFolderThatItDoesNotOpen)
{
    Folder.Write("target.tmp", "the user's");
    const TScopedWriteHook hook(
        [&](TWriteStep step, auto&) { return step == TWriteStep::wsRename ? raise(SIGKILL) : 0; });
    EXPECT_EXIT(ReplaceFileBytes(Target, "new"), testing::KilledBySignal(SIGKILL), "");
    ASSERT_EQ(ListFiles(Folder.Path(), "target.4B454C4D-*").size(), 1U);

    // It is given no folder, so the place of the leftover has to be found from a note that the
    // writer left.
    RemoveAbandonedReplacements();
    EXPECT_TRUE(ListFiles(Folder.Path(), "target.4B454C4D-*").empty());
    EXPECT_EQ(ReadBytes(Folder / "target.tmp"), "the user's");
    // Notes carry the id of their writer. This process may have one of its own; one with another
    // id would be the killed writer's.
    const auto ownNote = fmt::format("replacing-{}.txt", CurrentProcessId());
    for (const auto& note : ListFiles(UserTemporaryFolder(), "replacing-*"))
        EXPECT_EQ(ExtractFileName(note), ownNote) << "the killed writer's note stays";
}

struct FolderReplacement : testing::Test
{
    TTempFolder Parent;
    std::string Part = Parent / "Part";
    const std::map<std::string, std::string> Old{
        {"a.json", "A"}, {"b.json", "B"}, {"notes.txt", "kept"}, {"sub/x", "inside"}};
    // Compared with Old, a.json changes, b.json goes and c.json is new; the text file and the
    // subfolder, which Replace does not mention, have to be carried over.
    const std::map<std::string, std::string> New{
        {"a.json", "A2"}, {"c.json", "C"}, {"notes.txt", "kept"}, {"sub/x", "inside"}};

    FolderReplacement()
    {
        for (const auto& [name, bytes] : Old)
            Parent.Write("Part/" + name, bytes);
    }

    void Replace() const
    {
        TFolderReplacement replacement(Part);
        replacement.Write("a.json", "A2");
        replacement.Write("c.json", "C");
        replacement.Drop("b.json");
        replacement.Commit();
    }
};

TEST_F(FolderReplacement, AKillLeavesTheOldFilesOrTheNewOnesAndTheNextReplacementTidiesUp)
{
    // Each row gives the step, which occurrence of it is fatal and whether the new folder is in
    // place by then. The first rename puts it there, so a kill before it leaves the old files and
    // one before the second rename the new.
    const struct
    {
        TWriteStep Step;
        int Occurrence;
        bool Swapped;
    } kills[] = {{TWriteStep::wsCreate, 1, false}, {TWriteStep::wsWrite, 2, false}, {TWriteStep::wsFlush, 1, false},
                 {TWriteStep::wsRename, 1, false}, {TWriteStep::wsRename, 2, true}, {TWriteStep::wsDelete, 1, true}};
    for (const auto& [step, occurrence, swapped] : kills) {
        int seen = 0;
        // Only steps of the wanted kind are counted, as && stops before ++seen for others. The
        // count rises in the child; the parent's stays 0.
        const TScopedWriteHook hook(
            [&](TWriteStep AStep, auto&) { return AStep == step && ++seen == occurrence ? raise(SIGKILL) : 0; });
        EXPECT_EXIT(Replace(), testing::KilledBySignal(SIGKILL), "");
        const TScopedWriteHook passes([](TWriteStep, auto&) { return 0; });
        // The folder itself and one entry that the killed writer left beside it.
        EXPECT_EQ(ListDirectory(Parent.Path()).size(), 2U);
        // A folder that was to move back after the swap is still in what the kill left.
        if (step != TWriteStep::wsRename || !swapped) {
            EXPECT_EQ(Tree(Part), swapped ? New : Old) << static_cast<int>(step);
        }
        {
            // Nothing is written or committed; making a replacement for the folder is enough to
            // finish or clear what the dead one left.
            const TFolderReplacement tidy(Part);
        }
        EXPECT_EQ(ListDirectory(Parent.Path()).size(), 1U);
        EXPECT_EQ(Tree(Part), swapped ? New : Old) << static_cast<int>(step);
        // Back to the old files for the next kill, whichever side the last one ended on.
        DeleteTree(Part);
        for (const auto& [name, bytes] : Old)
            Parent.Write("Part/" + name, bytes);
    }
    Replace();
    EXPECT_EQ(Tree(Part), New);
    EXPECT_EQ(ListDirectory(Parent.Path()).size(), 1U);
}

TEST_F(FolderReplacement, FailsWithTheOldFilesOrSucceedsWithTheNewAndLeavesNothingBesideTheFolderOnceItHasGone)
{
    for (int step = 1;; ++step) {
        {
            // The fault ends with this block, so the clean-up below it cannot fail by it.
            const TWriteFault fault(step);
            const bool failed = CatchFailure([&] { Replace(); }).has_value();
            // Not each failed step fails the replacement: one that passes despite the fault must
            // have all of the new files, and one that throws all of the old.
            EXPECT_EQ(Tree(Part), failed ? Old : New) << "step " << step << (failed ? " failed" : " passed");
            if (!fault.Fired())
                break;
        }
        EXPECT_EQ(ListDirectory(Parent.Path()).size(), 1U) << "after a failure at step " << step;
        DeleteTree(Part);
        for (const auto& [name, bytes] : Old)
            Parent.Write("Part/" + name, bytes);
    }
    EXPECT_EQ(Tree(Part), New);
}

TEST_F(FolderReplacement, OldContentThatCannotGoYetStaysForTheNextReplacementOnceItsWriterHasGone)
{
    const auto replaceWhereNothingCanBeDeleted = [&] {
        const TScopedWriteHook undeletable(
            [](TWriteStep AStep, auto&) { return AStep == TWriteStep::wsDelete ? EIO : 0; });
        // Runs in the child of EXPECT_EXIT and reports success as 0. _Exit skips the destructors,
        // which would otherwise clear away the fixture's folder.
        std::_Exit(CatchFailure([&] { Replace(); }) ? 1 : 0);
    };
    EXPECT_EXIT(replaceWhereNothingCanBeDeleted(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(Tree(Part), New);
    // The replacement succeeded although the old content could not be deleted, so that content
    // still lies beside the folder.
    EXPECT_EQ(ListDirectory(Parent.Path()).size(), 2U);
    {
        // Deleting works again here and the writer has ended, so its remains may go.
        const TFolderReplacement tidy(Part);
    }
    EXPECT_EQ(ListDirectory(Parent.Path()).size(), 1U);
    EXPECT_EQ(Tree(Part), New);
}

TEST_F(FolderReplacement, RefusesAFileInTheWayOfAFolderAndRemovesADroppedLink)
{
    {
        TFolderReplacement replacement(Part);
        // sub is a folder with a file in it. Write accepts the name, and the conflict is found by
        // Commit, before anything has changed.
        replacement.Write("sub", "a file where a folder is");
        EXPECT_THROW(replacement.Commit(), EFCreateError);
    }
    EXPECT_EQ(Tree(Part), Old);
    EXPECT_EQ(ListDirectory(Parent.Path()).size(), 1U);

    fs::create_symlink("a.json", Part + "/link.json");
    fs::create_symlink("a.json", Part + "/relinked.json");
    {
        TFolderReplacement replacement(Part);
        // Dropping a link takes the link and leaves the file it points to out of it.
        replacement.Drop("link.json");
        replacement.Drop("relinked.json");
        // A write after a drop of the same name counts: the new folder has an ordinary file where
        // the link was.
        replacement.Write("relinked.json", "R");
        replacement.Commit();
    }
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(Part + "/link.json")));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(Part + "/relinked.json")));
    EXPECT_EQ(ReadBytes(Part + "/relinked.json"), "R");
    EXPECT_EQ(ListDirectory(Parent.Path()).size(), 1U);
}

// The folder may be a link to the folder of a guarded file, or hold another name of one, which the replacement would
// write over, take away or carry over as a name of its new folder.
TEST_F(FolderReplacement, WritesDropsAndCarriesOverNoFileThatTheGuardRefuses)
{
    const auto guarded = Parent.Write("settings/settings.json", "guarded");
    const auto identity = GetFileFacts(guarded)->Identity;
    const TScopedWriteGuard guard([&](const TWriteTarget& ATarget) {
        return ATarget.Identity == identity ? "refused: " + ATarget.Name : std::string();
    });
    const auto linked = Parent / "Linked";
    fs::create_directory_symlink(ExtractFileDir(guarded), linked);
    // The second way to the guarded file: an entry of Part that is the same file under another
    // name.
    fs::create_hard_link(guarded, Part + "/other.json");
    // The third and the last case do not name the guarded file at all. It lies in the folder,
    // though, and would be carried over into the new one, so the commit has to refuse these too.
    const std::pair<std::string, std::function<void(TFolderReplacement&)>> cases[] = {
        {linked, [](TFolderReplacement& AReplacement) { AReplacement.Write("settings.json", "new"); }},
        {linked, [](TFolderReplacement& AReplacement) { AReplacement.Drop("settings.json"); }},
        {linked, [](TFolderReplacement& AReplacement) { AReplacement.Write("more.json", "new"); }},
        {Part, [](TFolderReplacement& AReplacement) { AReplacement.Write("other.json", "new"); }},
        {Part, [](TFolderReplacement& AReplacement) { AReplacement.Write("a.json", "A2"); }}};
    for (const auto& [folder, change] : cases) {
        TFolderReplacement replacement(folder);
        change(replacement);
        EXPECT_THROW(replacement.Commit(), EFCreateError) << folder;
        // The link to the folder must not have been replaced by a folder of its own.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(linked))) << folder;
        EXPECT_EQ(ReadBytes(guarded), "guarded") << folder;
        EXPECT_EQ(GetFileFacts(Part + "/other.json")->Identity, identity) << folder;
    }
}

TEST_F(FolderReplacement, MakesAMissingFolderAndKeepsTheModeOfAnExistingOne)
{
    TFolderReplacement fresh(Parent / "Fresh");
    fresh.Write("one", "1");
    fresh.Commit();
    EXPECT_EQ(Tree(Parent / "Fresh"), (std::map<std::string, std::string>{{"one", "1"}}));

    // This is the mode 0750. The commit puts a new folder in the old one's place, so the mode has
    // to be carried over to it.
    fs::permissions(Part, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    Replace();
    EXPECT_EQ(fs::status(Part).permissions(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

} // namespace
} // namespace Kelm
