// kelmsbom and kelmreport as a build script sees them: exit codes, the two streams and the files left behind.
#include "platform/os/CommandLine.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Process.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace Kelm {
namespace {

using testing::HasSubstr;

// An empty Output is part of any text, so a row with "" leaves the standard output unchecked,
// whereas the empty default of Errors demands that the error stream stays silent.
struct TRun
{
    const char* CommandLine;
    int ExitCode;
    const char* Output;      ///< A part of it; "~" is the working folder.
    const char* Errors = ""; ///< All of them.
};

// GoogleTest makes a new fixture for each test, so a test starts with a folder that holds only
// Stock.cdx.json and with an unchanged FSbom. Tests edit FSbom in memory and write it under other
// names; the stock file keeps what the constructor wrote.
class SbomTools : public testing::Test
{
protected:
    // The members are ready before this body runs. The file is written from FSbom.ToString()
    // rather than copied from the fixture, so a test can later compare it byte for byte with
    // FSbom.ToString().
    SbomTools() { FFolder.Write("Stock.cdx.json", FSbom.ToString()); }

    // The first word picks the program among the built binaries and the rest become its arguments,
    // so the command line must hold at least one word. The tool runs inside FFolder, which is why
    // the rows can use relative paths.
    TProcessResult Start(std::string_view ACommandLine) const
    {
        const auto words = SplitCommandLine(ACommandLine);
        return RunAndCapture({.Program = Testing::BinPath(words.front()),
                              .Arguments = {words.begin() + 1, words.end()},
                              .WorkingFolder = FFolder.Path(),
                              .SeparateErrors = true});
    }

    // Runs the rows in their order in one folder, so a row may use what an earlier one left
    // behind. The checks are EXPECTs: a row that fails does not keep the later ones from running.
    void Expect(std::initializer_list<TRun> ARuns) const
    {
        for (const auto& run : ARuns) {
            // All rows fail at the same source lines; the trace tells which command line it was.
            SCOPED_TRACE(run.CommandLine);
            const auto result = Start(run.CommandLine);
            EXPECT_EQ(result.ExitCode, run.ExitCode);
            // The folder's path differs from run to run, so it is replaced by "~" before the texts
            // are compared.
            EXPECT_THAT(ReplaceAll(result.Output, FFolder.Path(), "~"), HasSubstr(run.Output));
            // Trimming takes off the final line break; apart from that the whole stream must
            // match, so one unexpected warning fails the row.
            EXPECT_EQ(Trim(ReplaceAll(result.Errors, FFolder.Path(), "~")), run.Errors);
        }
    }

    TTempFolder FFolder;
    TJson FSbom = TJson::Parse(ReadFileBytes(Testing::SourcePath("sbom/engine/tests/fixtures/Stock.cdx.json")));
};

TEST_F(SbomTools, ExplainThemselvesAndRefuseWrongCommandLines)
{
    // An empty project file is enough: the rows that name it must get past the check that the file
    // exists and fail at a later one, such as the one for -datadir.
    FFolder.Write("App.dproj", "");
    // Help wins over a conflict: -project with -validate gives 0 after /? and 1 without it. An
    // unknown option still beats -help. In /PROJECT:a:b only the first colon separates name and
    // value, and the first of two -project options counts, because App.dproj exists and would not
    // have been reported as missing. Backslashes in a path come out as slashes.
    Expect({
        {"kelmsbom", 0, "Usage:\n  kelmsbom -project="},
        {"kelmsbom /? -project=a -validate=b", 0, "Exit codes:"},
        {"kelmreport -HELP", 0, "Usage:\n  kelmreport -sbom="},
        {"kelmsbom -project= -strict", 1, "\nkelmsbom v", "Error: missing required option -project=<file>"},
        {"kelmreport -out=a", 1, "\nkelmreport v", "Error: missing required option -sbom=<file>"},
        {"kelmsbom -project App.dproj", 1, "", "Error: unknown option \"App.dproj\" - see kelmsbom -help"},
        {"kelmsbom -help \"\"", 1, "", "Error: unknown option \"\"\"\" - see kelmsbom -help"},
        {"kelmreport --sbom=a", 1, "", "Error: unknown option \"--sbom=a\" - see kelmreport -help"},
        {"kelmsbom -project=a -validate=b", 1, "",
         "Error: use only one of -project, -validate, -export-settings and -import-settings - see kelmsbom -help"},
        {"kelmsbom -project=a -parts=lists", 1, "",
         "Error: -parts needs -export-settings or -import-settings - see kelmsbom -help"},
        {"kelmsbom -export-settings=a -import-mode=merge", 1, "",
         "Error: -import-mode needs -import-settings - see kelmsbom -help"},
        {"kelmsbom -export-settings=a -backup", 1, "", "Error: -backup needs -import-settings - see kelmsbom -help"},
        {"kelmsbom /PROJECT:a:b -project=App.dproj", 1, "", "Error: Project file not found: ~/a:b"},
        {"kelmsbom -project=App.dproj -datadir=.\\sbom\\data", 1, "",
         "Error: -datadir directory not found: ~/sbom/data"},
        {"kelmsbom -project=App.dproj -envoptions=.", 1, "", "Error: -envoptions file not found: ~"},
        {"kelmsbom -validate=\" \"", 1, "", "Error: -validate names no path"},
    });
}

// Writing to /dev/full fails with "no space left on device". A run that would have ended in 0 must
// then end in 1, while a run that already has a worse verdict keeps its own code.
TEST_F(SbomTools, OutputThatCannotBeWrittenFailsTheRun)
{
    // An object that is never closed, so validation fails by itself with 2 and the lost output
    // must not turn that into 1.
    FFolder.Write("Broken.cdx.json", "{");
    const std::pair<const char*, int> runs[] = {
        {"kelmsbom -validate=Stock.cdx.json", 1},
        {"kelmsbom -help", 1},
        {"kelmreport -sbom=Stock.cdx.json -format=spdx", 1},
        {"kelmsbom -validate=Broken.cdx.json", 2},
    };
    for (const auto& [commandLine, exitCode] : runs) {
        SCOPED_TRACE(commandLine);
        const auto words = SplitCommandLine(commandLine);
        // The shell is needed only for the redirection. With exec the tool takes the shell's
        // place, so the exit code is the tool's own, and the quotes keep a path with spaces in one
        // piece.
        const auto result =
            RunAndCapture({.Program = "sh",
                           .Arguments = {"-c", "exec \"$0\" \"$1\" >/dev/full", Testing::BinPath(words[0]), words[1]},
                           .WorkingFolder = FFolder.Path(),
                           .SeparateErrors = true});
        EXPECT_EQ(result.ExitCode, exitCode);
        EXPECT_THAT(result.Errors, HasSubstr("Error: cannot write to the standard output: "));
    }
}

// One tree of files serves all rows, and the platform, the configuration or the project's
// extension decides how far a run gets. A negative result of the library becomes the exit code 100
// minus that result: -2 gives 102 and -11 gives 111. A gap alone ends in 0, or in 4 with -strict.
TEST_F(SbomTools, GenerationEndsInTheCodeOfItsOutcome)
{
    // Platform falls back to Linux64 only when the command line sets none. DCC_ExeOutput is the
    // platform's name, so -platform=Win32 leads to App/Win32. SBOM_Configurations lists Release
    // alone, which is what makes -config=Debug end in 107.
    FFolder.Write("App/App.dproj", R"(<Project><PropertyGroup><Platform Condition="'$(Platform)'==''">Linux64</Platform>
        </PropertyGroup><PropertyGroup Condition="'$(Base)'!=''"><SBOM_Enabled>True</SBOM_Enabled>
        <SBOM_Configurations>Release</SBOM_Configurations><DCC_ExeOutput>$(Platform)</DCC_ExeOutput></PropertyGroup></Project>)");
    // A real Linux executable, since the runs for Linux64 must succeed.
    FFolder.Write("App/Linux64/App", ReadFileBytes("/bin/true"));
    // Two bytes are no complete program: the row for Win32 ends in 111, "too small".
    FFolder.Write("App/Win32/App.exe", "MZ");
    FFolder.Write("App/Win64x/App.exe", "MZ");
    // Each map names one unit, Json. Win64 gets no folder here, so its run finds no map and ends
    // in 102.
    for (const std::string platform : {"Linux64", "Win32", "Win64x"})
        FFolder.Write("App/" + platform + "/App.map", "Detailed map of segments\n 0001:0 M=Json\n");
    // The map gets a default time while the App.exe beside it has just been written, so the two
    // count as different builds. This has to follow the loop, as writing the map again would renew
    // its time. The program is as small as the one for Win32, yet the run ends in 110 and not in
    // 111.
    SetFileModified(FFolder / "App/Win64x/App.map", {});
    // The file is empty, so only its extension, here in capitals, can lead to the refusal with
    // 106.
    FFolder.Write("App/App.CBPROJ", "");
    // The source that closes the gap. The library path below spells the folder "json" with a
    // backslash, so finding it also takes a look-up that ignores case and accepts both separators.
    FFolder.Write("Json/Json.pas", "unit Json;");
    FFolder.Write("ide/EnvOptions.proj", R"(<Project><PropertyGroup Condition="'$(Platform)'=='Linux64'">
        <DelphiLibraryPath>$(Libs)\json</DelphiLibraryPath></PropertyGroup></Project>)");
    // EnvOptions.proj uses $(Libs) without defining it; the value comes from this file in the same
    // folder.
    FFolder.Write("ide/environment.proj",
                  "<Project><PropertyGroup><Libs>" + FFolder.Path() + "</Libs></PropertyGroup></Project>");
    // The first row passes with -strict because -envoptions leads to Json.pas. Without that option
    // the same project has one gap, which the second row tolerates and the fourth turns into 4.
    Expect({
        {"kelmsbom -project=app\\app.dproj -envoptions=ide/EnvOptions.proj -strict", 0,
         "SBOM file: ~/App/Linux64/App.cdx.json\nDone.\n"},
        {"kelmsbom -project=App/App.dproj", 0, "Done, with 1 gap(s)"},
        {"kelmsbom -project=App/App.dproj \"-platform=Linux64 \" \"-config= \"", 0,
         "Platform : Linux64\nConfig   : Release\n"},
        {"kelmsbom -project=App/App.dproj -strict", 4, "SBOM written",
         "Gap: unresolved-unit: Json (no source or DCU file in the search or browsing path, listed by name only)\nError: 1 gap(s) (strict) - the SBOM is written but incomplete."},
        {"kelmsbom -project=App/App.dproj -platform=Win64", 102, "no MAP file",
         "Error: SBOM_GenerateFromProject returned -2"},
        {"kelmsbom -project=App/App.CBPROJ", 106, "not supported yet", "Error: SBOM_GenerateFromProject returned -6"},
        {"kelmsbom -project=App/App.dproj -config=Debug", 107, "disabled for configuration \"Debug\"",
         "Error: SBOM_GenerateFromProject returned -7"},
        {"kelmsbom -project=App/App.dproj -platform=OSX64", 109, "platform OSX64",
         "Error: SBOM_GenerateFromProject returned -9"},
        {"kelmsbom -project=App/App.dproj -platform=Win64x", 110, "different builds",
         "Error: SBOM_GenerateFromProject returned -10"},
        {"kelmsbom -project=App/App.dproj -platform=Win32", 111, "too small",
         "Error: SBOM_GenerateFromProject returned -11"},
    });
    EXPECT_TRUE(FileExists(FFolder / "App/Linux64/App.cdx.pdf"));
}

TEST_F(SbomTools, AMapFileWithoutUnitsIsRefusedAndTheEarlierFilesStay)
{
    // The project sets no output folder, so App and App.map are expected right beside it.
    FFolder.Write("App.dproj", R"(<Project><PropertyGroup Condition="'$(Base)'!=''"><SBOM_Enabled>True</SBOM_Enabled>
        </PropertyGroup></Project>)");
    FFolder.Write("App", ReadFileBytes("/bin/true"));
    FFolder.Write("App.map", "Detailed map of segments\n 0001:0 M=System\n");
    // This run makes the files that the refused runs must leave alone. Without them there would be
    // nothing to compare, hence the ASSERT.
    ASSERT_EQ(Start("kelmsbom -project=App.dproj -platform=Linux64").ExitCode, 0);
    const auto files = {"App.cdx.json", "App.cdx.pdf", "App.sbomdata"};
    std::map<std::string, std::string> before;
    for (const auto* name : files)
        before[name] = ReadFileBytes(FFolder / name);

    std::string random(4096, '\0');
    // Scrambled bytes that are the same in every run, so a failure can be repeated: index 0 gives
    // 0, index 1 gives 187 and index 2 gives 119.
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 2654435761u) >> 13);
    // Three ways to hold no unit: binary data, a line of plain text, and a single line of 8 MiB
    // without a line break.
    for (const auto& map : {random, std::string("a text, but no map\n"), std::string(8 << 20, 'x')}) {
        FFolder.Write("App.map", map);
        Expect({{"kelmsbom -project=App.dproj -platform=Linux64", 114,
                 "SBOM NOT written: no linked unit could be read from the MAP file ~/App.map",
                 "Error: SBOM_GenerateFromProject returned -14"}});
        // The comparison follows each refused run, so a failure shows which map led to the damage.
        for (const auto* name : files)
            EXPECT_EQ(ReadFileBytes(FFolder / name), before[name]) << name;
    }
}

TEST_F(SbomTools, AnSbomDeepDownInTheFoldersIsFoundWhereItWasWritten)
{
    // Six levels of 201 characters make 1206. That is far beyond the 260 of a classic Windows path
    // but within Linux's 4096, and each name stays below the usual limit of 255.
    std::string folder;
    for (int level = 0; level < 6; ++level)
        folder += std::string(200, 'd') + "/";
    FFolder.Write(folder + "App.dproj", R"(<Project><PropertyGroup Condition="'$(Base)'!=''">
        <SBOM_Enabled>True</SBOM_Enabled></PropertyGroup></Project>)");
    FFolder.Write(folder + "App", ReadFileBytes("/bin/true"));
    FFolder.Write(folder + "App.map", "Detailed map of segments\n 0001:0 M=System\n");
    // The command line is put together at run time, so the test calls Start itself and compares
    // with the full path instead of "~".
    const auto result = Start("kelmsbom -project=" + folder + "App.dproj -platform=Linux64");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_THAT(result.Output, HasSubstr("SBOM file: " + FFolder / folder + "App.cdx.json\nDone"));
}

TEST_F(SbomTools, ValidationEndsInTheCodeOfItsVerdict)
{
    // FSbom changes step by step and each file is a snapshot. Earlier.cdx.json must be written
    // before the tools are replaced, or it would carry the warning too and fail its strict run.
    FSbom.Set("specVersion", "1.6");
    FFolder.Write("Earlier.cdx.json", FSbom.ToString());
    // CycloneDX has deprecated the plain array form of metadata.tools, which gives a warning and
    // not an error.
    FSbom.Find("metadata")->Set("tools", TJson::Array());
    FFolder.Write("Deprecated.cdx.json", FSbom.ToString());
    FFolder.Write("Broken.cdx.json", "{");
    // Deprecated.cdx.json passes with -strict=yes and ends in 3 with /STRICT, so only the bare
    // switch turns strictness on. CDX005 appears for the earlier version without counting as a
    // warning. Errors end in 2 whether the run is strict or not.
    Expect({
        {"kelmsbom -validate=STOCK.cdx.json -strict", 0, "}\nValidation: no errors.\n"},
        {"kelmsbom -validate=Earlier.cdx.json -strict", 0, "CDX005"},
        {"kelmsbom -validate=Deprecated.cdx.json -strict=yes", 0, "Validation: no errors."},
        {"kelmsbom -validate=Deprecated.cdx.json /STRICT", 3, "", "Error: Validation: 1 warning(s) (strict)."},
        {"kelmsbom -validate=Broken.cdx.json -strict", 2, "CDX001", "Error: Validation: 1 error(s)."},
        {"kelmsbom -validate=Stock.cdx.json -profile=foo", 1, "Profile  : foo",
         "Error: unknown profile \"foo\" - use cyclonedx, bsi or cisa-2026"},
        {"kelmsbom -validate=missing", 1, "", "Error: SBOM file not found: ~/missing"},
    });
}

TEST_F(SbomTools, ALongValidationResultIsPrintedWhole)
{
    // Components without a single field give the validator something to report 300 times over,
    // which makes the result long.
    FSbom.Find("components")->EditItems().resize(300, TJson::Object());
    FFolder.Write("Many.cdx.json", FSbom.ToString());
    const auto result = Start("kelmsbom -validate=Many.cdx.json -profile=bsi");
    EXPECT_EQ(result.ExitCode, 2);
    // The JSON starts at the first line that opens with a brace. If there is none, substr throws
    // and the test fails here.
    const auto json = result.Output.substr(result.Output.find("\n{"));
    // 65536 bytes is what a Linux pipe holds by default, so the result cannot pass through in one
    // go.
    EXPECT_GT(json.size(), 0x10000u);
    // A result that was cut off would no longer parse.
    EXPECT_TRUE(TJson::TryParse(json));
    const auto log = result.Output.substr(0, result.Output.find("\n{"));
    const std::string summary = "SBOM_ValidateFile: Many.cdx.json -> ";
    // Needed before the next check: if the summary were missing, find and rfind would both return
    // npos and count as equal.
    ASSERT_NE(log.find(summary), log.npos) << log;
    EXPECT_EQ(log.find(summary), log.rfind(summary)) << "once:\n" << log;
    EXPECT_THAT(log, Not(HasSubstr("truncated")));
}

TEST_F(SbomTools, SettingsTravelAndEachFailureHasItsCode)
{
    FFolder.Write("from/VirtualSBOM/a.cdx.json", "{}");
    // The damaged file stops the default import with 6, whereas the import with MERGE gets
    // through.
    FFolder.Write("to/config.json", "{ damaged");
    // The order counts: the first two rows make the packages p.zip and p that the imports read. A
    // package name without .zip stands for a folder, which the test uses below to alter a file in
    // it.
    Expect({
        {"kelmsbom -datadir=from -export-settings=p.zip", 0, "Export   : ~/p.zip"},
        {"kelmsbom -datadir=from -export-settings=p -parts=VirtualSboms", 0, "Settings exported."},
        {"kelmsbom -datadir=from -export-settings=from", 6, "is the data folder itself",
         "Error: Settings NOT exported: settings could not be read or written - see the log above."},
        {"kelmsbom -export-settings=q -parts=colours", 1, "unknown part",
         "Error: Settings NOT exported: invalid arguments - see the log above."},
        {"kelmsbom -import-settings=p.zip -import-mode=mix", 1, "unknown import mode",
         "Error: Settings NOT imported: invalid arguments - see the log above."},
        {"kelmsbom -import-settings=p -parts=lists", 1, "does not contain the part(s) lists",
         "Error: Settings NOT imported: invalid arguments - see the log above."},
        {"kelmsbom -import-settings=missing", 1, "", "Error: -import-settings package not found: ~/missing"},
        {"kelmsbom -datadir=to -import-settings=p.zip", 6, "Cannot read ~/to/config.json",
         "Error: Settings NOT imported: settings could not be read or written - see the log above."},
        {"kelmsbom -datadir=to -import-settings=p -import-mode=MERGE", 0, "Settings imported."},
        {"kelmsbom -import-settings=p.zip -backup", 0, "Settings backup written: "},
    });
    // Spoils the exported package with an array where an object belongs. It must come after the
    // rows above, whose MERGE import needs the package intact.
    FFolder.Write("p/VirtualSBOM/a.cdx.json", "[]");
    Expect({{"kelmsbom -datadir=to -import-settings=p", 5, "the data folder is unchanged",
             "Error: Settings NOT imported: settings package invalid - see the log above."}});
    // The "{}" came with the earlier MERGE import; "[]" here would mean that the refused package
    // was copied in part.
    EXPECT_EQ(ReadFileBytes(FFolder / "to/VirtualSBOM/a.cdx.json"), "{}");
}

TEST_F(SbomTools, KelmreportWritesBothFormats)
{
    // Valid JSON, but no object: the export gets as far as reading it and ends in 103.
    FFolder.Write("List.json", "[]");
    // The default name of the report is the SBOM's with the extension .pdf, so for this SBOM it is
    // the input itself.
    FFolder.Write("Stock.pdf", FSbom.ToString());
    // The input is recognised behind another spelling too: stock.CDX.json and
    // ./x/../Stock.cdx.json are one file. Wrong options end in 1, and failures inside the library
    // follow 100 minus the result, so -3 gives 103.
    Expect({
        {"kelmreport -sbom=Stock.cdx.json", 0, "Created ~/Stock.cdx.pdf\nDone.\n"},
        {"kelmreport -sbom=Stock.cdx.json -out=r.pdf -profile=cisa-2026", 0, "Profile: cisa-2026\nOutput: ~/r.pdf\n"},
        {"kelmreport -sbom=Stock.cdx.json -format=\" SPDX \" -profile=", 0, "SPDX written: ~/Stock.spdx.json"},
        {"kelmreport -sbom=Stock.cdx.json -format=XML", 1, "", "Error: unknown format \"xml\" - use pdf or spdx"},
        {"kelmreport -sbom=Stock.cdx.json -format=spdx -profile=bsi", 1, "",
         "Error: -profile applies to -format=pdf only"},
        {"kelmreport -sbom=Stock.cdx.json -profile=foo", 1, "",
         "Error: unknown profile \"foo\" - use cyclonedx, bsi or cisa-2026"},
        {"kelmreport -sbom=missing", 1, "", "Error: File not found: ~/missing"},
        {"kelmreport -sbom=Stock.cdx.json -out=Stock.cdx.json", 1, "",
         "Error: -out names the input file ~/Stock.cdx.json - choose another output file"},
        {"kelmreport -sbom=stock.CDX.json -format=spdx -out=./x/../Stock.cdx.json", 1, "",
         "Error: -out names the input file ~/Stock.cdx.json - choose another output file"},
        {"kelmreport -sbom=Stock.cdx.json -out=reports/", 1, "",
         "Error: -out names a folder: ~/reports - give the file to write"},
        {"kelmreport -sbom=Stock.cdx.json -format=spdx -out=reports\\", 1, "",
         "Error: -out names a folder: ~/reports - give the file to write"},
        {"kelmreport -sbom=Stock.cdx.json -out=no/folder.pdf", 103, "SBOMReport: ",
         "Error: SBOM_GenerateReport returned -3: SBOM_GenerateReport: EFCreateError - Cannot create file "
         "\"~/no/folder.pdf\". No such file or directory"},
        {"kelmreport -sbom=List.json -format=spdx", 103, "SPDX NOT written: ",
         "Error: SBOM_ExportSpdx returned -3: SPDX NOT written: EJSONException - ~/List.json is no JSON object"},
        {"kelmreport -sbom=Stock.pdf", 103, "(EArgumentException: the report would replace the SBOM ~/Stock.pdf",
         "Error: SBOM_GenerateReport returned -3: SBOM_GenerateReport: EArgumentException - the report would replace "
         "the SBOM ~/Stock.pdf - name another output file"},
    });
    EXPECT_THAT(ReadFileBytes(FFolder / "r.pdf"), testing::StartsWith("%PDF-"));
    // Several rows named this file as their output; it must have survived them all.
    EXPECT_EQ(ReadFileBytes(FFolder / "Stock.cdx.json"), FSbom.ToString());
    EXPECT_TRUE(ReadFileBytes(FFolder / "Stock.pdf") == FSbom.ToString()) << "the report replaced the SBOM";
    // The closing slash alone marked "reports/" as a folder, and the refusal must not have created
    // it.
    EXPECT_FALSE(PathExists(FFolder / "reports"));
    // Now that the folder exists, its name is refused without a slash as well.
    ForceDirectories(FFolder / "reports");
    Expect({{"kelmreport -sbom=Stock.cdx.json -out=reports", 1, "",
             "Error: -out names a folder: ~/reports - give the file to write"}});
}

TEST_F(SbomTools, KelmreportNamesTheTextsThatNoFontCanDraw)
{
    // U+10FFFD is a private-use character, for which fonts have no agreed shape. The name appears
    // in the report's title and by itself, which makes the two texts of the warning; the run still
    // ends in 0.
    FSbom.Find("metadata")->Find("component")->Set("name", "山田 \U0010FFFD");
    FFolder.Write("Odd.cdx.json", FSbom.ToString());
    Expect({{"kelmreport -sbom=Odd.cdx.json", 0, "Created ~/Odd.cdx.pdf",
             "Warning: SBOMReport: no installed font has every character of 2 text(s), which show empty boxes in the "
             "report: \"CycloneDX 1.7 SBOM - 山田 \U0010FFFD v4.2.0\", \"山田 \U0010FFFD\""}});
}

} // namespace
} // namespace Kelm
