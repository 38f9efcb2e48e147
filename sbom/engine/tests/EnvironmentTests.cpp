/*
 * Checks what the engine takes from its surroundings: log, data folders, registry, installed
 * tools, child processes, the index of virtual SBOMs and the configuration. Much of this is
 * remembered for the whole process, so the base fixture resets it around each test, and a test
 * that needs a second start or a fresh read from disk resets it again in the middle. Files lie
 * below a temporary folder, to which APPDATA and ProgramData point. Most tests end by comparing
 * the log, which is emptied by reading it.
 */
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Registry.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Regex.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/environment/Tools.global.Identity.h"
#include "sbom/engine/environment/Tools.global.Processes.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"
#include "sbom/engine/tests/EngineFixture.h"
#include "sbom/engine/tests/JsonText.h"
#include "tests/support/TestSupport.h"

namespace Kelm::Sbom {
namespace {

using namespace std::chrono_literals;

class SbomEnvironment : public TEngineTest
{
protected:
    // Relative paths, since they serve both as names below the temporary folder and behind "~/" in
    // expected log lines. They must match the folders that the base fixture puts into APPDATA and
    // ProgramData.
    const std::string FData = "ProgramData/Quarnel Systems/KELM SBOM";
    const std::string FOldTools = "AppData/Quarnel Systems/KELM Delphi Tools";
    const std::string FOldSboms = "AppData/Quarnel Systems/KELM SBOM/VirtualSBOM";
};

// Keeps the order of the members, so a comparison also pins the order in which settings are
// written.
TStringArray MemberNames(const TJson& AObject)
{
    TStringArray names;
    for (const auto& member : AObject.Members())
        names.push_back(member.Name);
    return names;
}

TEST_F(SbomEnvironment, LogGoesToTheCallbackOrElseToTheConsole)
{
    // Static, because the callback is a plain function pointer and its lambda cannot capture a
    // local variable.
    static std::string received;
    LOG.SetCallback(
        [](std::int32_t ALevel, const char16_t* AText) { received = std::to_string(ALevel) + ToUtf8(AText); });
    LOG.Log("größer", llError);
    // The callback gets the level as a number and the text without a prefix; the console line
    // below has time and prefix in front.
    EXPECT_EQ(received, "2größer");

    // A fixed local time makes the console line predictable down to the milliseconds.
    const TFakeClock clock(FromLocal({2026, 1, 31, 9, 5, 3, 7}));
    LOG.SetCallback(nullptr);
    testing::internal::CaptureStdout();
    LOG.Log("text", llWarning);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[SBOM] [09:05:03.007] Warning: text\n");
}

TEST_F(SbomEnvironment, FormerDataIsTakenOverOnceAndNeverOverwrites)
{
    FTemp.Write(FOldTools + "/config.json", "1");
    FTemp.Write(FOldSboms + "/sub/a.cdx.json", "a");
    // Asking for the folder is what sets off the takeover, so the old files have to be in place
    // before this call.
    EXPECT_EQ(GetVirtualSBOMDir(), FTemp / (FData + "/VirtualSBOM"));
    EXPECT_EQ(ReadFileBytes(GetVirtualSBOMDir() + "/sub/a.cdx.json"), "a");
    const auto announcement = "SBOM data folder: ~/" + FData;
    EXPECT_EQ(TakeLog(),
              (TStringArray{
                  announcement,
                  fmt::format("SBOM data: ~/{}/config.json taken over into ~/{}/config.json.", FOldTools, FData),
                  fmt::format("SBOM data: 1 of 1 files of ~/{} taken over into ~/{}/VirtualSBOM.", FOldSboms, FData)}));

    // Acts as a second start. The old config.json now says "2", but the new one exists and wins,
    // so the log merely says that the old file is no longer read.
    ResetEngine();
    FTemp.Write(FOldTools + "/config.json", "2");
    EXPECT_EQ(ReadFileBytes(GetConfigDir() + "/config.json"), "1");
    EXPECT_EQ(TakeLog(),
              (TStringArray{announcement,
                            fmt::format("SBOM data: ~/{}/config.json is no longer read - ~/{}/config.json applies.",
                                        FOldTools, FData)}));
}

TEST_F(SbomEnvironment, TakeoverGoesOnAfterAFailedCopy)
{
    for (const auto* name : {"/a", "/b", "/c"})
        FTemp.Write(FOldSboms + name, "x");
    // Fails each write step for paths that end in "/b", so the copies of "/a" and "/c" succeed and
    // the count is 2. The value returned is an error number, where 0 lets the step go on.
    const TScopedWriteHook fault(
        [](TWriteStep, const std::string& APath) { return APath.ends_with("/b") ? ENOSPC : 0; });
    EXPECT_EQ(MigrateLegacyData(FTemp / FData, FTemp / "AppData"), 2);
    const auto log = TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].starts_with("Error: SBOM data: ~/" + FOldSboms + "/b could not be taken over into ")) << log[0];
}

TEST_F(SbomEnvironment, OverriddenDataFolderIsAnnouncedOnceAndTakesNothingOver)
{
    // Old data is present on purpose: with an override it must stay where it is, and the log must
    // not mention it.
    FTemp.Write(FOldTools + "/config.json", "1");
    SetDataDirOverride(FTemp / "run");
    SetVirtualSBOMDirOverride("elsewhere");
    EXPECT_EQ(GetDataDir(), FTemp / "run");
    EXPECT_EQ(GetExternalModulesDir(), FTemp / "run/ExternalModules");
    EXPECT_EQ(GetVirtualSBOMDir(), "elsewhere");
    // One line for three calls; the override of the virtual SBOM folder is not announced.
    EXPECT_EQ(TakeLog(), TStringArray{"SBOM data folder: ~/run (set for this run)"});
}

TEST_F(SbomEnvironment, FindsTheNewestInstallationThatExists)
{
    const std::string key = R"(Software\Embarcadero\BDS\)";
    // Versions are compared as numbers, since as text "9.0" would come after "37.0". 37.0 is
    // registered but has no folder, so 23.0 wins over 9.0. "Globals" has a folder but is no
    // version.
    for (const std::string version : {"9.0", "23.0", "37.0", "Globals"})
        WriteRegistryString(TRegistryRoot::rrCurrentUser, key + version, "RootDir", FTemp / version + "\\");
    for (const auto* folder : {"9.0", "23.0", "Globals"})
        ForceDirectories(FTemp / folder);
    // Written just for the machine, so the lookup has to go on there after the user's part of the
    // registry has no value.
    WriteRegistryString(TRegistryRoot::rrLocalMachine, key + R"(23.0\Library\Win64)", "Search Path", "src");
    // BDS names a missing folder, which must be reported and passed over. The other variables are
    // cleared or fixed so that the settings of the machine running the test have no influence.
    const TScopedEnvironmentVariable bds("BDS", FTemp / "gone"), lib("BDSLIB", std::nullopt),
        common("BDSCOMMONDIR", std::nullopt), shared("PUBLIC", "/public/");

    EXPECT_EQ(GetBDSLib(), FTemp / "23.0/lib");
    EXPECT_EQ(GetBDSCommonDir(), "/public/Documents/Embarcadero/Studio/23.0");
    EXPECT_EQ(IdeToolName(), "Delphi 23.0");
    const auto value = ReadLibraryRegistryValue("Win64", "Search Path");
    EXPECT_EQ(value.Key + "=" + value.Value, "HKLM\\" + key + R"(23.0\Library\Win64=src)");
    // The order of the lines shows the search: the environment variable, then the newest version,
    // then the next one.
    EXPECT_EQ(TakeLog(), (TStringArray{"BDS root from the environment variable BDS does not exist: ~/gone",
                                       "BDS root ~/37.0 (RootDir in " + key + "37.0) does not exist",
                                       "BDS root: ~/23.0 (HKCU\\" + key + "23.0)"}));
}

TEST_F(SbomEnvironment, TheToolsAreTheIdeThatRegisteredItsProgramAndTheCompilerThatStampedTheBinary)
{
    const std::string key = R"(Software\Embarcadero\BDS\37.0)";
    WriteRegistryString(TRegistryRoot::rrCurrentUser, key, "RootDir", FTemp / "37.0");
    ForceDirectories(FTemp / "37.0");
    EXPECT_EQ(IdeIdentity().Name, "Delphi 37.0") << "no program is registered";
    EXPECT_EQ(IdeIdentity().Publisher, "Embarcadero Technologies");
    // Registers a real program. Name, publisher and version then come from that program and no
    // longer from the version in the registry key, and the call after the change must see it at
    // once.
    WriteRegistryString(TRegistryRoot::rrCurrentUser, key, "App", Testing::BinPath("kelmsbom"));
    const auto ide = IdeIdentity();
    EXPECT_EQ(ide.Name + " " + ide.Publisher, "KELM SBOM Generator Quarnel Systems");
    EXPECT_NE(ide.Version, "");

    // Overwrites the same file with each content and asks for the compiler that the bytes reveal.
    const auto stamp = [&](const std::string& AContent) { return CompilerOf(FTemp.Write("App", AContent)); };
    // The literal is split because a hex escape takes all hex digits that follow: in one piece,
    // the F of "FPC" would become part of "\x01".
    EXPECT_EQ(stamp("\x01"
                    "FPC 3.2.2+dfsg-20 [2023/03/30] for x86_64 - Linux")
                  .value_or(TToolIdentity())
                  .Version,
              "3.2.2+dfsg-20");
    // The first "FPC" does not begin a valid stamp, so the search has to go on to the second.
    EXPECT_EQ(stamp("FPC 1 FPC 3.2.2 [2021/05/16] for x86_64 - Win64").value_or(TToolIdentity()).Name,
              "Free Pascal Compiler");
    // No stamp at all, one without a date, one without a version number, and one with the date in
    // round brackets.
    for (const auto* content : {"", "FPC 3.2.2", "FPC version [2021/05/16] for", "FPC 3.2 (2021) for x86_64"})
        EXPECT_FALSE(stamp(content)) << content;
    // This program carries no stamp, so the name falls back to the installation found above.
    EXPECT_EQ(FrameworkName(CompilerOf("/bin/true")), "Delphi 37.0");

    // A large binary is read in blocks of a mebibyte; a stamp across the seam of two is found too.
    const std::string stampText = "FPC 3.2.2 [2021/05/16] for x86_64 - Linux";
    // The first stamp starts 12 bytes before the end of the first mebibyte, so the seam falls
    // after "FPC 3.2.2 [2". The second starts 5 bytes past the third mebibyte and lies within one
    // block.
    for (const size_t start : {size_t(1 << 20) - 12, size_t(3 << 20) + 5})
        EXPECT_EQ(
            stamp(std::string(start, '\0') + stampText + std::string(100, '\0')).value_or(TToolIdentity()).Version,
            "3.2.2")
            << start;
}

TEST_F(SbomEnvironment, MissingInstallationIsReportedOnce)
{
    EXPECT_EQ(GetBDSRoot(), "");
    EXPECT_EQ(IdeToolName(), "Delphi");
    // Both questions above need the root, yet the warning appears once.
    const auto log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("Warning: BDS root not found"));
}

TEST_F(SbomEnvironment, ProcessGivesItsOutputOnlyWhenItSucceeds)
{
    const auto shell = [](const char* AScript, bool ASeparate = false) {
        return TProcessOptions{.Program = "/bin/sh",
                               .Arguments = {"-c", AScript},
                               .Environment = GitEnvironmentOverrides(),
                               .SeparateErrors = ASeparate};
    };
    // The byte written as \344 is "ä" in the ANSI code page and not valid UTF-8. The expected text
    // shows that the leading space is trimmed, that error output is mixed in by default, and that
    // the Git overrides set the variable to 0.
    EXPECT_EQ(RunProcess(shell(R"(printf ' \344'; echo $GIT_TERMINAL_PROMPT >&2)"), 60s), "ä0");
    EXPECT_EQ(RunProcess(shell("echo out; echo noise >&2", true), 60s), "out");
    // On failure the output is empty and the separated error text goes into the warning. Noise
    // from a successful run, as in the line before, is not logged.
    EXPECT_EQ(RunProcess(shell("echo bad >&2; exit 128", true), 60s), "");
    // Output written before the time limit is discarded as well. The long sleep makes sure that
    // the process is still running when the 50 ms are over.
    EXPECT_EQ(RunProcess(shell("echo early; sleep 600"), 50ms), "");
    EXPECT_EQ(RunProcess({.Program = FTemp / "gone"}, 60s), "");
    EXPECT_EQ(
        TakeLog(),
        (TStringArray{R"(Warning: /bin/sh -c "echo bad >&2; exit 128" ended with exit code 128: bad)",
                      R"(Warning: /bin/sh -c "echo early; sleep 600" did not finish within 50 ms and was terminated)",
                      "Error: Cannot start ~/gone (Win32 error 2)"}));
}

TEST_F(SbomEnvironment, VirtualSbomsAreFoundByNameAndPurl)
{
    // The doubled braces are how fmt writes a single one. The second component is empty, so a
    // single name is expected in the index.
    const auto describing = [](const char* APurl) {
        return Json(fmt::format("{{'metadata':{{'component':{{'purl':'{}'}}}},'components':[{{'name':'u'}},{{}}]}}",
                                APurl))
            .ToString();
    };
    const auto first = FTemp.Write("v/A.CDX.json", describing("pkg:generic/zlib@1.3"));
    FTemp.Write("v/b.cdx.json", describing("pkg:generic/zlib@1.2"));
    const auto unusable = FTemp.Write("v/c.cdx.json", "[]");
    FTemp.Write("v/d.cdx.json", "{");
    FTemp.Write("v/e.json", "{}");
    FTemp.Write("v/sub/f.cdx.json", "{}");

    const TVirtualSBOMIndex index(FTemp / "v");
    // Four entries: e.json has the wrong ending and the subfolder is not searched. The two files
    // that cannot be used still get an entry, so they can be found by name.
    ASSERT_EQ(index.Entries().size(), 4u);
    EXPECT_EQ(index.Entries()[0].ComponentNames, TStringArray{"u"});
    // Case and version are ignored, so both zlib files match and the first one is returned.
    EXPECT_EQ(index.FindByPurl("pkg:generic/ZLIB@9"), first);
    // Must not match the entries that have no purl.
    EXPECT_EQ(index.FindByPurl(""), std::nullopt);
    EXPECT_EQ(index.FindByName("C"), unusable);
    const auto log = TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Warning: [VirtualSBOM] not a JSON object: ~/v/c.cdx.json");
    EXPECT_TRUE(log[1].starts_with("Warning: [VirtualSBOM] cannot read ~/v/d.cdx.json: "));
}

using SbomConfig = SbomEnvironment;

TEST_F(SbomConfig, FirstUseWritesTheDefaults)
{
    // The first call writes the file, so it has to come before the file is read.
    const auto skipDirs = GetConfig().SkipDirs();
    const auto file = *LoadJsonObject(FTemp / (FData + "/config.json"));
    EXPECT_EQ(MemberNames(file), (TStringArray{"licenses", "ecosystems", "gitScanMode", "extRefTypes",
                                               "linuxSystemLibraries", "packageDetection"}));
    EXPECT_EQ(file["extRefTypes"].Count(), 47u);
    ASSERT_EQ(skipDirs.size(), 29u);
    EXPECT_EQ(GetConfig().KnownSkipDirDefaults(), skipDirs);
    // The pattern follows a prefix of three characters, which is cut off before the test.
    EXPECT_TRUE(TRegex("^" + skipDirs.back().substr(3) + "$").IsMatch("delphixe2_win64-release"));
}

TEST_F(SbomConfig, RepairsWhatIsWrongAndKeepsTheRest)
{
    // Mixes wrong types, duplicates, blanks and a setting of the user's own. The getters must
    // return clean values, such as "libx" for " LibX ", while the file keeps the user's spelling
    // and gets just the necessary repairs.
    const auto path = FTemp.Write("config.json", Json(R"({'licenses':'MIT','own':1.50,'ecosystems':['RadStudio'],
        'extRefTypes':['sbom','vcs','sbom'],'gitScanMode':'ACTIVE','linuxSystemLibraries':[' LibX ',''],
        'packageDetection':{'skipDirs':[' a ',7]}})")
                                                     .ToString());
    const TConfig config(path);
    EXPECT_EQ(config.GitScanMode(), gmActive);
    EXPECT_EQ(config.PEScanMethod(), "memmap");
    EXPECT_EQ(config.SkipDirs(), (TStringArray{"a", "7"}));
    EXPECT_EQ(config.LinuxSystemLibraries(), TStringArray{"libx"});

    auto file = *LoadJsonObject(path);
    EXPECT_EQ(file["licenses"].Count(), 25u);
    // The default list is checked by its count and taken out, so the rest can be compared as a
    // whole.
    file.Remove("licenses");
    EXPECT_EQ(file,
              Json(R"({'own':1.50,'ecosystems':['RadStudio','radstudio'],'extRefTypes':['vcs'],'gitScanMode':'ACTIVE',
        'linuxSystemLibraries':[' LibX ',''],'packageDetection':{'skipDirs':[' a ',7],'ceilings':[]}})"));

    // Would make the first write fail. That it does not fire proves that loading a complete file
    // writes nothing, so a repair is not repeated at each start.
    const TWriteFault anyWrite(1);
    const TConfig complete(path);
    EXPECT_FALSE(anyWrite.Fired());
}

TEST_F(SbomConfig, SettingsSurviveSavingInTheirCleanForm)
{
    GetConfig().SetProjectDefaults({.Supplier = {.Name = "Acme"},
                                    .License = " ",
                                    .Configurations = "Debug; ;Release",
                                    .SecurityEmail = " MAILTO: sec@example.org"});
    GetConfig().SetPackageDetection({" x ", ""}, {}, {"$(BDS)"});
    ASSERT_TRUE(GetConfig().TrySaveConfig());
    // Forces the next call to read from disk; otherwise the checks below would see the values
    // still in memory.
    ResetConfig();
    // The blank licence is left out, the configurations become an array without the blank one, and
    // the address loses "MAILTO:" and its spaces. The getter joins the configurations again.
    EXPECT_EQ(GetConfig().CfgJson()["projectDefaults"], Json(R"({'supplier':{'name':'Acme'},
        'configurations':['Debug','Release'],'bsiProfile':false,'securityEmail':'sec@example.org'})"));
    EXPECT_EQ(GetConfig().ProjectDefaults().Configurations, "Debug;Release");
    EXPECT_EQ(GetConfig().SkipDirs(), TStringArray{"x"});
    EXPECT_EQ(GetConfig().Ceilings(), TStringArray{"$(BDS)"});
}

TEST_F(SbomConfig, DamagedFileIsOverwrittenOnlyAfterItsBackup)
{
    // The name of the backup contains the time, so the clock is fixed.
    const TFakeClock clock(FromLocal({2026, 1, 31, 9, 5, 3}));
    const auto path = FTemp.Write("config.json", "{broken");
    bool diskFull = true;
    // Captures diskFull by reference, so that changing the variable later ends the fault without a
    // new hook.
    const TScopedWriteHook fault(
        [&](TWriteStep, const std::string& AFile) { return diskFull && Contains(AFile, ".bak.") ? ENOSPC : 0; });
    TConfig config(path);
    std::string error;
    // Until a backup exists, the damaged file is the sole copy of the user's settings. Saving is
    // therefore refused, with the defaults in use in the meantime.
    EXPECT_FALSE(config.TrySaveConfig(&error));
    EXPECT_EQ(error, "the unreadable config.json could not be backed up and is not overwritten");
    EXPECT_EQ(ReadFileBytes(path), "{broken");
    EXPECT_EQ(config.SkipDirs(), DefaultSkipDirs());

    diskFull = false;
    EXPECT_TRUE(config.TrySaveConfig(&error));
    EXPECT_EQ(ReadFileBytes(path + ".bak.20260131-090503"), "{broken");
    EXPECT_EQ(LoadJsonObject(path), config.CfgJson());
}

} // namespace
} // namespace Kelm::Sbom
