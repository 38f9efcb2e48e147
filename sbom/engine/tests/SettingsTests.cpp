/*
 * Checks that settings can be exported to a zip or a folder and imported again by merging or
 * replacing, and that bad packages and failed writes do no harm beyond stated limits. Every test
 * starts with Ours in the data folder and Theirs in a second one. Most export Theirs as a package,
 * import it through FData and compare the whole data folder with what is expected. The later tests
 * use write hooks to fail or kill the work at chosen write steps.
 */
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/os/WriteSeam.h"
#include "platform/os/Zip.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Hash.h"
#include "sbom/engine/settings/SettingsBundle.h"
#include "sbom/engine/tests/EngineFixture.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>

namespace Kelm::Sbom {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;
using TFiles = std::map<std::string, std::string>;

// The values are picked to collide with Theirs in all but spelling: mit and MIT, src and SRC,
// C:\Lib\A and c:/lib/a, Shared and shared. The "own" members occur on this side only, to show
// what a merge or a partial import keeps.
const TFiles Ours = {
    {"config.json",
     R"({"licenses":["mit","GPL-3.0-only"],"own":1,"ecosystems":["npm"],"gitScanMode":"passive","packageDetection":{"skipDirs":["src"],"ceilings":[]}})"},
    {"package-map.json",
     R"({"packages":[{"root":"C:\\Lib\\A","version":"1"},{"name":"B"},{"note":"nameless"}],"own":1})"},
    {"VirtualSBOM/ours.cdx.json", "1"},
    {"VirtualSBOM/Shared.cdx.json", "2"},
    {"ExternalModules/m.cdx.json", "3"},
    {"ExternalModules/m.meta.json", "4"},
};

// The ceilings name a macro without a value and a folder that does not exist, and a URL carries
// user info, each of which must cause a warning. One file name has letters outside ASCII to test
// the path through the zip.
const TFiles Theirs = {
    {"config.json",
     R"j({"packageDetection":{"skipDirs":["SRC","lib"],"ceilings":["$(NOWHERE)\\x","/no/such/folder"]},"licenses":["MIT","Apache-2.0"],"gitScanMode":"active"})j"},
    {"package-map.json",
     R"({"packages":[{"name":"C","url":"https://me:pw@example.org"},{"root":"c:/lib/a","version":"2"}]})"},
    {"VirtualSBOM/shared.cdx.json", "5"},
    {"VirtualSBOM/größe.cdx.json", "6"},
    {"ExternalModules/m.cdx.json", "7"},
};

class Settings : public TEngineTest
{
protected:
    Settings()
    {
        Fill("data", Ours);
        Fill("theirs", Theirs);
    }

    void Fill(const std::string& AFolder, const TFiles& AFiles)
    {
        // Clearing the folder first removes what an earlier round left, including backups, so the
        // loops below can refill it and start from the same state.
        DeleteTree(FTemp / AFolder);
        for (const auto& [name, bytes] : AFiles)
            FTemp.Write(CombinePath(AFolder, name), bytes);
    }

    /// JSON files in their compact form.
    TFiles Content(const std::string& AFolder = "data") const
    {
        TFiles files;
        for (const auto& path : ListFiles(FTemp / AFolder, "*", TSearchDepth::sdRecursive)) {
            // Reprinting JSON in compact form keeps layout out of the comparison. Whatever does
            // not parse is compared byte for byte.
            const auto json = TJson::TryParse(ReadFileBytes(path));
            files[ExtractRelativePath(FTemp / AFolder, path)] = json ? json->ToString() : ReadFileBytes(path);
        }
        return files;
    }

    /// A file of the data folder, or the files in one of its folders.
    static TFiles PartOf(const TFiles& AFiles, const std::string& APart)
    {
        TFiles part;
        // The added slash keeps a folder name from matching a longer name that merely begins with
        // it.
        for (const auto& [path, bytes] : AFiles)
            if (path == APart || path.starts_with(APart + "/"))
                part.emplace(path, bytes);
        return part;
    }

    std::string ExportTheirs(const std::string& AName, const TSettingsParts& AParts = {})
    {
        TSettingsBundle(FTemp / "theirs").ExportTo(FTemp / AName, AParts);
        return FTemp / AName;
    }

    TSettingsBundle FData{FTemp / "data"};
};

TEST_F(Settings, SurviveExportAndImportInBothForms)
{
    // The ending decides the form in any case, so .ZIP makes an archive and a name without it a
    // folder.
    for (auto name : {"out/Package.ZIP", "out/folder"}) {
        const auto package = ExportTheirs(name);
        // With the data folder gone, the import has to create it, and nothing of Ours can hide a
        // file that failed to arrive.
        DeleteTree(FTemp / "data");
        FData.ImportFrom(package, {}, simReplace, false);
        EXPECT_EQ(Content(), Theirs) << name;
    }
    const auto manifest = TJson::Parse(Content("out/folder")["manifest.json"]);
    // The manifest lists paths in byte order, capitals first: one file in ExternalModules, two in
    // VirtualSBOM, then config.json at index 3.
    EXPECT_EQ(manifest["files"][0]["path"], "ExternalModules/m.cdx.json");
    EXPECT_EQ(manifest["files"][3]["path"], "config.json");
    EXPECT_EQ(TZipReader(FTemp / "out/Package.ZIP").Entries().back().Name, "manifest.json");
}

TEST_F(Settings, ExportWarnsOfWhatItLeavesOutOrGivesAway)
{
    // The first name has an ending that this folder does not take, the second the right ending but
    // a leading dot. Both are reported and left out.
    for (auto stranger : {"a.meta.json", "._a.cdx.json"})
        FTemp.Write(CombinePath("theirs/VirtualSBOM", stranger), "");
    // Exporting over an existing folder removes a stale file that an import would read, but keeps
    // unrelated files.
    Fill("out", {{"VirtualSBOM/stale.cdx.json", ""}, {"VirtualSBOM/notes.txt", ""}});
    ExportTheirs("out", {stScanner, stPackageMap, stVirtualSboms});

    const auto files = Content("out");
    EXPECT_EQ(files.at("config.json"), R"({"gitScanMode":"active"})");
    EXPECT_FALSE(files.contains("VirtualSBOM/stale.cdx.json"));
    EXPECT_TRUE(files.contains("VirtualSBOM/notes.txt"));
    // The four files are config.json, package-map.json and two virtual SBOMs; the manifest is not
    // counted.
    EXPECT_THAT(
        TakeLog(),
        ElementsAre(HasSubstr("does not read it: ~/theirs/VirtualSBOM/._a.cdx.json"), HasSubstr("a.meta.json"),
                    "Warning: Settings export: package-map.json contains a URL with user info at $.packages[0].url",
                    "Settings exported from ~/theirs to ~/out: scanner, packagemap, virtualsboms, 4 file(s)"));

    // The link and the trailing slash spell the data folder differently. Exporting into the folder
    // being exported must still be refused.
    std::filesystem::create_symlink("data", FTemp / "alias");
    EXPECT_THROW(FData.ExportTo(FTemp / "alias/", {}), ESettingsBundleWrite);
}

TEST_F(Settings, MergeKeepsOursAndTakesTheirsWhereBothHaveOne)
{
    FData.ImportFrom(ExportTheirs("p.zip"), {}, simMerge, false);
    // Lists keep our spelling and gain only what is new: SRC and MIT are known already, lib and
    // Apache-2.0 are added. The package at c:/lib/a takes the place of ours, and C goes to the
    // end. In ExternalModules the imported m.cdx.json also removes our m.meta.json, which belonged
    // to the replaced module.
    const TFiles expected = {
        {"config.json",
         R"j({"own":1,"ecosystems":["npm"],"packageDetection":{"skipDirs":["src","lib"],"ceilings":["$(NOWHERE)\\x","/no/such/folder"]},"licenses":["mit","GPL-3.0-only","Apache-2.0"],"gitScanMode":"active"})j"},
        {"package-map.json",
         R"({"own":1,"packages":[{"root":"c:/lib/a","version":"2"},{"name":"B"},{"note":"nameless"},{"name":"C","url":"https://me:pw@example.org"}]})"},
        {"VirtualSBOM/ours.cdx.json", "1"},
        {"VirtualSBOM/shared.cdx.json", "5"},
        {"VirtualSBOM/größe.cdx.json", "6"},
        {"ExternalModules/m.cdx.json", "7"},
    };
    EXPECT_EQ(Content(), expected);
    EXPECT_THAT(
        TakeLog(),
        IsSupersetOf(
            {"Settings import detection: skipDirs: 1 added, 0 removed; ceilings: 2 added, 0 removed",
             "Settings import lists: licenses: 1 added, 0 removed", "Settings import defaults: unchanged",
             "Settings import scanner: gitScanMode replaced", "Settings import packagemap: 1 added, 1 replaced",
             "Settings import virtualsboms: 1 added, 1 replaced, 0 removed",
             "Settings import externalmodules: 0 added, 1 replaced, 1 removed",
             "Warning: Settings import: the macro $(NOWHERE) of the ceiling $(NOWHERE)\\x has no value on this computer",
             "Warning: Settings import: the ceiling /no/such/folder does not exist on this computer"}));
}

TEST_F(Settings, ReplaceTouchesOnlyTheChosenPartsAndTheBackupUndoesIt)
{
    // The fixed time makes the backup name predictable: 17:05:09 on 31 January gives
    // 20260131T170509Z.
    const TFakeClock clock(FromUtc({2026, 1, 31, 17, 5, 9}));
    // The package covers the package map but has no file for it, so replacing that part must
    // delete ours.
    DeleteFile(FTemp / "theirs/package-map.json");
    const auto package = ExportTheirs("p.zip");
    FData.ImportFrom(package, {stLists, stPackageMap, stVirtualSboms}, simReplace, true);
    auto files = Content();
    // Lists cover licenses and ecosystems. Theirs has no ecosystems, so ours vanish, while members
    // of parts not chosen stay.
    EXPECT_EQ(
        files["config.json"],
        R"({"own":1,"gitScanMode":"passive","packageDetection":{"skipDirs":["src"],"ceilings":[]},"licenses":["MIT","Apache-2.0"]})");
    EXPECT_FALSE(files.contains("package-map.json") || files.contains("VirtualSBOM/ours.cdx.json"));
    EXPECT_EQ(files["ExternalModules/m.cdx.json"], "3");

    // The name is copied because this import makes a backup of its own, after which BackupFile()
    // names the new one.
    FData.ImportFrom(std::string(FData.BackupFile()), {}, simReplace, true);
    // The clock stands still, so the second backup meets a taken name and gets "-2".
    EXPECT_EQ(FData.BackupFile(), FTemp / "data/Backups/settings-20260131T170509Z-2.zip");
    files = Content();
    // Members of config.json may come back in another order, so only its licence list is compared.
    for (const auto& [name, bytes] : Ours)
        EXPECT_THAT(files[name], name == "config.json" ? HasSubstr("[\"mit\",\"GPL-3.0-only\"]") : HasSubstr(bytes));
}

TEST_F(Settings, ABadPackageChangesNothing)
{
    // Builds a manifest for one file. The upper-case checksum and the two part names in one string
    // with mixed case must be accepted, or the later cases would fail for another reason than the
    // one expected.
    const auto listing = [](const std::string& path, const std::string& bytes) {
        const auto file = TJson::Object({{"path", path}, {"sha256", UpperCase(HashHex(haSha256, bytes))}});
        return R"({"format":1,"parts":["lists, VIRTUALSBOMS"],"files":[)" + file.ToString() + "]}";
    };
    // The cases run from the outer form inwards: object, version, parts, paths, presence, checksum
    // and content. The package map is refused because the manifest does not name its part, and the
    // paths with ".." because they would leave their folder.
    const std::pair<std::string, const char*> cases[] = {
        {"[]", "is no JSON object"},
        {R"({"format":"1"})", "names no format version"},
        {R"({"format":2})", "has format version 2; this version reads 1"},
        {R"({"format":1})", "names no part"},
        {R"({"format":1,"parts":[" , "]})", "bad.zip: "},
        {R"({"format":1,"parts":["colours"]})", "unknown part \"colours\""},
        {R"({"format":1,"parts":["lists"],"files":[1]})", "is no object"},
        {listing("VirtualSBOM/../a.cdx.json", "x"), "does not belong"},
        {listing("VirtualSBOM/..\\..\\a.cdx.json", "x"), "does not belong"},
        {listing("package-map.json", "x"), "does not belong"},
        {listing("VirtualSBOM/b.cdx.json", "x"), "is missing"},
        {listing("VirtualSBOM/a.cdx.json", "y"), "checksum of"},
        {listing("config.json", "x"), "\"config.json\" is no JSON object"},
    };
    for (const auto& [manifest, reason] : cases) {
        const auto package = FTemp.Write(
            "bad.zip", BuildZip({{"VirtualSBOM/a.cdx.json", "x"}, {"config.json", "x"}, {"manifest.json", manifest}}));
        EXPECT_THAT([&] { FData.ImportFrom(package, {}, simReplace, true); },
                    testing::ThrowsMessage<ESettingsBundleInvalid>(HasSubstr(reason)))
            << manifest;
    }
    // A folder without a manifest and a file that is no zip are invalid packages. Asking for a
    // part that a sound package does not hold is an argument error instead.
    EXPECT_THROW(FData.ImportFrom(FTemp / "theirs", {}, simReplace, true), ESettingsBundleInvalid);
    EXPECT_THROW(FData.ImportFrom(FTemp.Write("text.zip", "text"), {}, simReplace, true), ESettingsBundleInvalid);
    EXPECT_THROW(FData.ImportFrom(ExportTheirs("lists", {stLists}), {stScanner}, simReplace, true), EArgumentException);

    // Growing the file to 8 GiB takes hardly any disk space where sparse files are supported. It
    // needs the lists folder exported just above, and the import must stop at its limit of 256
    // MiB.
    std::filesystem::resize_file(FTemp / "lists/config.json", std::uint64_t{8} << 30);
    EXPECT_THAT([&] { FData.ImportFrom(FTemp / "lists", {}, simReplace, true); },
                testing::ThrowsMessage<ESettingsBundleInvalid>(HasSubstr("more than 256 MiB")));
    // Backups were asked for, yet not even a backup folder may appear, since the listing covers
    // all subfolders.
    EXPECT_EQ(Content(), Ours);
}

TEST_F(Settings, AFailedImportLeavesThePartItFailedInAndTheLaterOnesAsTheyWere)
{
    const auto package = ExportTheirs("p.zip");
    FData.ImportFrom(package, {}, simReplace, false);
    const auto imported = Content();
    // In the order of the import.
    const std::string parts[] = {"config.json", "package-map.json", "VirtualSBOM", "ExternalModules"};
    // Fails the first write step, then the second, and so on. The loop ends once the number lies
    // beyond the last step of the import and the fault never fires.
    for (int step = 1;; ++step) {
        // Refilling comes before the fault is set up, so these writes are not the ones that fail.
        Fill("data", Ours);
        const TWriteFault fault(step);
        std::string failure;
        try {
            FData.ImportFrom(package, {}, simReplace, false);
        } catch (const ESettingsBundleWrite& error) {
            failure = error.what();
        }
        if (!fault.Fired()) {
            EXPECT_EQ(failure, "");
            break;
        }
        const auto files = Content();
        EXPECT_THAT(files, testing::Not(Contains(testing::Key(HasSubstr(".tmp"))))) << step;
        // The import may survive a failed step and report success. Then the new settings must be
        // there in full.
        if (failure.empty()) {
            EXPECT_EQ(files, imported) << "step " << step << " failed, and the import answered success";
            continue;
        }
        // The message holds the path that failed, which tells the part. Parts before it may be
        // imported already; it and the later ones must equal Ours.
        const auto failedIn =
            std::ranges::find_if(parts, [&](auto& APart) { return failure.find("/" + APart) != std::string::npos; });
        ASSERT_NE(failedIn, std::end(parts)) << failure;
        for (auto part = failedIn; part != std::end(parts); ++part)
            EXPECT_EQ(PartOf(files, *part), PartOf(Ours, *part)) << "step " << step << ": " << failure;
    }
}

TEST_F(Settings, AKilledImportLeavesEachFolderPartOldOrNewAndTheNextImportTidiesUp)
{
    const auto package = ExportTheirs("p.zip");
    int steps = 0;
    {
        // This run only counts the write steps: the hook answers 0, which lets each step go on.
        // The block ends the hook before anything else is written.
        const TScopedWriteHook count([&](TWriteStep, const std::string&) { return ++steps, 0; });
        FData.ImportFrom(package, {}, simReplace, false);
    }
    const auto imported = Content();
    for (int kill = 1; kill <= steps; ++kill) {
        Fill("data", Ours);
        {
            int step = 0;
            const TScopedWriteHook fatal(
                [&](TWriteStep, const std::string&) { return ++step == kill ? raise(SIGKILL) : 0; });
            // The import runs in a child process, so the signal ends only that child, and its
            // half-done work stays on disk for the parent to examine.
            EXPECT_EXIT(FData.ImportFrom(package, {}, simReplace, false), testing::KilledBySignal(SIGKILL), "");
        }
        const auto left = Content();
        for (const std::string folder : {"VirtualSBOM", "ExternalModules"})
            EXPECT_THAT(PartOf(left, folder), testing::AnyOf(PartOf(Ours, folder), PartOf(imported, folder)))
                << folder << " after a kill at step " << kill;
        // Temporary files left by the kill would show up in the recursive listing, so equality
        // also proves the tidying up.
        FData.ImportFrom(package, {}, simReplace, false);
        EXPECT_EQ(Content(), imported) << "after a kill at step " << kill;
    }
}

TEST_F(Settings, AFullDiskLeavesAnEarlierPackageAsItWas)
{
    for (auto name : {"out/p.zip", "out/folder"}) {
        // The package holds Theirs while the failing export below writes Ours, so even one
        // replaced file would show.
        const auto package = ExportTheirs(name);
        const auto before = Content("out");
        // A full disk is reported only when the zip or the manifest is flushed. In the folder form
        // the other files therefore get through, and the export has to leave the old ones in place
        // all the same.
        const TScopedWriteHook full([](TWriteStep step, const std::string& path) {
            return step == TWriteStep::wsFlush && (path.ends_with(".zip") || path.ends_with("manifest.json")) ? ENOSPC
                                                                                                              : 0;
        });
        EXPECT_THROW(FData.ExportTo(package, {}), ESettingsBundleWrite) << name;
        EXPECT_EQ(Content("out"), before) << name;
    }
}

} // namespace
} // namespace Kelm::Sbom
