/*
 * Exercises path, listing, reading and lookup helpers on a real temporary folder, where links,
 * pipes and names that differ only in case are genuine. The tests fill Folder with a small tree,
 * call a helper and compare paths, bytes or error codes. Answers of a cache are set against those
 * of the uncached function, and then the tree is changed to show what the cache keeps. The file
 * system must be case-sensitive, as several trees hold pairs such as a.pas and A.pas.
 */
#include "platform/os/CaseBlind.h"
#include "platform/os/Directory.h"
#include "platform/os/FileReader.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>

namespace Kelm {
namespace {

using std::filesystem::create_symlink;
using testing::ElementsAre;

struct Files : testing::Test
{
    TTempFolder Folder;

    std::vector<std::string> Relative(std::vector<std::string> APaths) const
    {
        for (auto& path : APaths)
            path = ExtractRelativePath(Folder.Path(), path);
        return APaths;
    }

    /// A folder "project" whose links lead out of it, nowhere, and round in a circle.
    void WriteLinkedProject() const
    {
        Folder.Write("project/a", "");
        Folder.Write("outside/deep/b", "");
        create_symlink("../outside/deep", Folder / "project/escape");
        create_symlink("../outside/missing", Folder / "project/dangling");
        create_symlink("loop", Folder / "project/loop");
    }
};

TEST_F(Files, AreTheSameByIdentityNeverByFoldedName)
{
    const auto file = Folder.Write("src/a.pas", "1");
    Folder.Write("src/A.pas", "2");
    create_symlink("src", Folder / "link");
    std::filesystem::create_hard_link(file, Folder / "hard");

    EXPECT_TRUE(SameFile(file, Folder.Path() + "\\link\\a.pas"));
    EXPECT_TRUE(SameFile(file, Folder / "hard"));
    // Neither path exists, so they can only match through their folder, which link and src share,
    // together with the equal last name.
    EXPECT_TRUE(SameFile(Folder / "src/new.pas", Folder / "link/new.pas"));
    EXPECT_FALSE(SameFile(file, Folder / "src/A.pas"));
    // The explicit length 5 keeps the leading zero byte in the string. A check that stopped at
    // that byte would see only the existing a.pas and answer true.
    EXPECT_FALSE(FileExists(file + std::string("\0.txt", 5)));
}

TEST_F(Files, ContainmentSeesThroughLinks)
{
    WriteLinkedProject();

    for (auto path : {"project/a", "project/new/file", "project/loop/x"})
        EXPECT_TRUE(IsRealPathInside(Folder / path, Folder / "project")) << path;
    // Links are followed before ".." is applied: project/escape/../c becomes outside/deep/../c,
    // thus outside/c, while cancelling the text would give project/c. In the last path the folder
    // "no" is missing, yet the link after it must still be followed.
    for (auto path : {"project/escape/new", "project/dangling", "project/escape/../c", "project/no/../escape/b"})
        EXPECT_FALSE(IsRealPathInside(Folder / path, Folder / "project")) << path;
}

TEST_F(Files, RealPathsOfOnePassAreThoseOfEachPathAlone)
{
    WriteLinkedProject();
    create_symlink("a", Folder / "project/to-a");

    TRealPathCache cache;
    const auto paths = {Folder / "project/a",        Folder / "project/to-a",
                        Folder / "project/escape/b", Folder / "project/escape/../c",
                        Folder / "project/dangling", Folder / "project/loop/x",
                        Folder / "project/new/file", Folder.Path() + "\\project\\escape\\b",
                        Folder / "project/escape/",  Folder / "project/C:",
                        std::string("project/a"),    std::string("C:\\Windows")};
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& path : paths)
            EXPECT_EQ(cache.RealPath(path), RealPath(path)) << path;

    // Removes the link alone, not its target; the cache goes on answering with outside/deep for
    // the replaced link.
    std::filesystem::remove(Folder / "project/escape");
    create_symlink("a", Folder / "project/escape");
    EXPECT_EQ(cache.RealPath(Folder / "project/escape/b"), Folder / "outside/deep/b") << "a folder's links are kept";
}

TEST_F(Files, AreReadWholeInPiecesAndMapped)
{
    const auto content = std::string(200'000, 'x') + "end";
    const auto path = Folder.Write("big", content);
    EXPECT_EQ(ReadFileBytes(path), content);
    EXPECT_EQ(TMappedFile(path).Bytes(), content);
    EXPECT_EQ(TMappedFile(Folder.Write("empty", "")).Bytes(), "");
    // Offset 200,000 is just past the last x, which leaves three bytes. The huge count must be cut
    // to these, and adding it to the offset would overflow.
    EXPECT_EQ(TFileReader(path).ReadAt(200'000, SIZE_MAX), "end");
    EXPECT_EQ(TFileReader(path).ReadAt(UINT64_MAX, 1), "");
    // F6 and DF do not form valid UTF-8; read as single-byte ANSI characters they are ö and ß.
    EXPECT_EQ(ReadAllText(Folder.Write("ansi", "Gr\xF6\xDF")), "Größ");
}

TEST_F(Files, OnlyRegularFilesOpen)
{
    // A plain open of a pipe for reading waits for a writer, and /dev/zero never ends, so a helper
    // that did not refuse them would hang here.
    ASSERT_EQ(mkfifo((Folder / "pipe").c_str(), 0600), 0);
    for (const auto& [path, code] : {std::pair{Folder / "pipe", ErrorAccessDenied},
                                     {Folder.Path(), ErrorAccessDenied},
                                     {"/dev/zero", ErrorAccessDenied},
                                     {Folder / "missing", ErrorFileNotFound}}) {
        EXPECT_THAT([&] { ReadFileBytes(path); },
                    testing::Throws<EFOpenError>(testing::Field(&EOSError::ErrorCode, code)))
            << path;
    }
}

TEST_F(Files, AreListedByUpperCasedName)
{
    for (auto name : {"_x.pas", "b.PAS", "a.pas", "A.pas", "Z.pas", "c.txt", "d.pas/inner.pas"})
        Folder.Write(name, "");
    // Upper-casing decides where "_" goes: it follows Z but precedes a, so _x.pas comes last here
    // and would come first after lower-casing.
    EXPECT_THAT(Relative(ListFiles(Folder.Path(), "*.pas")), ElementsAre("A.pas", "a.pas", "b.PAS", "Z.pas", "_x.pas"));
    EXPECT_THAT(Relative(ListDirectories(Folder.Path())), ElementsAre("d.pas"));
    EXPECT_THAT(ListFiles(Folder / "missing"), testing::IsEmpty());
    EXPECT_THROW(ListDirectory(Folder / "missing"), EInOutError);
    EXPECT_FALSE(TryListDirectory(""));
}

TEST_F(Files, WalksEndDespiteCyclesAndPreferRealNames)
{
    Folder.Write("root/real/a", "");
    Folder.Write("outside/b", "");
    // alias sorts before real, so taking the first name that reaches the folder would list
    // root/alias/a. The links up and self lead back to folders already being walked, while out is
    // the only way from root to b, so its name is used.
    create_symlink("real", Folder / "root/alias");
    create_symlink("..", Folder / "root/real/up");
    create_symlink("../outside", Folder / "root/out");
    create_symlink(".", Folder / "outside/self");
    EXPECT_THAT(Relative(ListFiles(Folder / "root", "*", TSearchDepth::sdRecursive)),
                ElementsAre("root/out/b", "root/real/a"));

    int visits = 0;
    EXPECT_FALSE(WalkDirectory(Folder.Path(),
                               [&](auto&) { return ++visits == 2 ? TWalkAction::waStop : TWalkAction::waContinue; }));
    EXPECT_EQ(visits, 2);
}

TEST_F(Files, AreNamedByTheirLinksAndOtherSpellingsAlone)
{
    for (auto name : {"keys/Key.bin", "keys/KEY.BIN", "keys/MISSING.bin", "keys/other.bin", "keys/sub/x", "plain.txt"})
        Folder.Write(name, "");
    std::filesystem::create_hard_link(Folder / "keys/Key.bin", Folder / "hard.bin");
    create_symlink("keys/Key.bin", Folder / "soft.bin");
    create_symlink("keys", Folder / "linked");
    // Other spellings count even when they are separate files, as KEY.BIN is, unlike in SameFile.
    // Missing.bin does not exist itself, so it can match only by its name, ignoring case, within
    // the same folder.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"keys/Key.bin",
         {"keys/Key.bin", "keys/KEY.BIN", "hard.bin", "soft.bin", "linked/Key.bin", "keys/sub/../Key.bin",
          "keys\\Key.bin"}},
        {"keys/Missing.bin", {"keys/MISSING.bin", "linked/missing.bin", "keys/Missing.bin"}},
    };
    for (const auto& [file, names] : cases) {
        const TNamedFile named(Folder / file);
        for (const auto& name : names)
            EXPECT_TRUE(named.IsNamedBy(Folder / name)) << file << " by " << name;
        for (auto name : {"keys/other.bin", "plain.txt", "keys", "keys/sub/..", "linked", "keys/sub/x"})
            EXPECT_FALSE(named.IsNamedBy(Folder / name)) << file << " by " << name;
    }
}

TEST_F(Files, AreFoundExactlyElseInTheirOnlyOtherSpelling)
{
    for (auto name : {"Src/Größe.pas", "Src/twin", "Src/TWIN", "Lib/x"})
        Folder.Write(name, "");
    TCaseBlindCache cache;
    // An exact spelling wins, so src/TWIN is found beside twin; Twin fits both and neither
    // exactly, so it yields nothing. src is a folder and therefore no file.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"SRC\\grÖße.PAS", Folder / "Src/Größe.pas"},
        {"src/TWIN", Folder / "Src/TWIN"},
        {"src/../LIB/X", Folder / "Src/../Lib/x"},
        {"src/Twin", std::nullopt},
        {"src", std::nullopt},
        {"none/x", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(LocateFile(Folder.Path() + '\\' + name), expected) << name;
        EXPECT_EQ(cache.LocateFile(Folder.Path() + '\\' + name), expected) << name;
        EXPECT_EQ(cache.ResolvePathCase(Folder.Path() + '\\' + name), ResolvePathCase(Folder.Path() + '\\' + name))
            << name;
    }
    EXPECT_EQ(LocateDirectory(Folder / "src/"), Folder / "Src/");
    EXPECT_EQ(cache.LocateDirectory(Folder / "src/"), Folder / "Src/");
    EXPECT_EQ(ResolvePathCase(Folder / "src/New/FILE"), Folder / "Src/New/FILE");
    EXPECT_EQ(ExpandFileNameCase("src/./lib/../New", Folder.Path()), Folder / "Src/New");
    EXPECT_EQ(cache.ExpandFileNameCase("src/./lib/../New", Folder.Path()), Folder / "Src/New");
    EXPECT_FALSE(cache.LocateFile("C:\\Windows\\x"));
    EXPECT_EQ(ResolvePathCase("\\\\server\\share\\x"), "//server/share/x");
    EXPECT_EQ(cache.ResolvePathCase("\\\\server\\share\\x"), "//server/share/x");

    // The cache looked into Src before this file was made, so LocateFile misses it until Clear.
    Folder.Write("Src/late", "");
    EXPECT_FALSE(cache.LocateFile(Folder / "src/late"));
    EXPECT_EQ(cache.ResolvePathCase(Folder / "src/late"), Folder / "Src/late") << "what exists is asked anew";
    cache.Clear();
    EXPECT_TRUE(cache.LocateFile(Folder / "src/late"));
}

} // namespace
} // namespace Kelm
