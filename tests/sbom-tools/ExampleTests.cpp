// The example project from its sources to its SBOM: the workbench builds it, kelmsbom describes the build, and
// programs that are not ours check what it says.
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Regex.h"
#include "tests/support/FreePascalSource.h"
#include "workbench/builder/IdeInstallation.h"
#include "workbench/compiler/Toolchain.h"
#include "workbench/tests/ExampleProject.h"

namespace Kelm::Workbench {
namespace {

using namespace testing;

// BuildAndGenerate makes the binary and its SBOM, and the checks then compare the SBOM with what
// independent programs say about the same binary. The file names come from the selected build's
// options, so they are asked for after the build is selected.
class ExampleSbom : public TExampleProjectTest
{
protected:
    // A nonzero exit code is recorded as a failure here, so a caller that drops the output is
    // still a check of its own.
    static std::string OutputOf(const std::string& AProgram, const TStringArray& AArguments)
    {
        const auto result = RunAndCapture({AProgram, AArguments});
        EXPECT_EQ(result.ExitCode, 0) << AProgram << ":\n" << result.Output;
        return result.Output;
    }

    // Returns the first group of each match, in the order of the text. APattern therefore needs a
    // group.
    static TStringArray Captures(std::string_view APattern, const std::string& AText)
    {
        TStringArray texts;
        for (const auto& match : TRegex(APattern).Matches(AText))
            texts.push_back(match.Group(1));
        return texts;
    }

    // Returns one text per item, in the array's order, so that ElementsAre can check the order as
    // well.
    static TStringArray MembersOf(const TJson& AArray, std::string_view AName)
    {
        TStringArray texts;
        for (const auto& item : AArray.Items())
            texts.push_back(item[AName].Text());
        return texts;
    }

    std::string Binary() const { return Options().GetTargetName(); }
    // The SBOM's extension replaces the binary's, while ".sbomdata" is appended to the full name.
    // A target Invoice.exe thus has Invoice.cdx.json and Invoice.exe.sbomdata beside it.
    std::string SbomFile() const { return ChangeFileExt(Binary(), ".cdx.json"); }
    static TJson Load(const std::string& AFile) { return TJson::Parse(ReadFileBytes(AFile)); }
    TStringArray ScannedLibraries() const { return MembersOf(Load(Binary() + ".sbomdata")["dlls"], "dllName"); }

    /// Returns what kelmsbom printed.
    std::string BuildAndGenerate(const std::string& APlatform)
    {
        // Select decides which binary Options() names, so it precedes the build, and Binary() and
        // SbomFile() refer to this platform from here on.
        Select("Release", APlatform);
        EXPECT_TRUE(Project().GetProjectBuilder()->BuildProject(cmOTABuild, false)) << Log();
        return OutputOf(Testing::BinPath("kelmsbom"), {"-project=" + Example.Project(), "-platform=" + APlatform});
    }

    // Needs the files of a preceding BuildAndGenerate. The form is checked first, by a schema
    // check, by kelmsbom's strict validation and in the PDF, and then the content.
    void ExpectATrueAndValidSbom() const
    {
        OutputOf(Testing::NodeProgram(), {Testing::SourcePath("tests/peers/cyclonedx-schema-check.mjs"), SbomFile()});
        OutputOf(Testing::BinPath("kelmsbom"), {"-validate=" + SbomFile(), "-strict"});
        // Only the last extension is replaced: Invoice.cdx.json becomes Invoice.cdx.pdf.
        EXPECT_THAT(OutputOf("pdftotext", {ChangeFileExt(SbomFile(), ".pdf"), "-"}), HasSubstr("TinyMoney"));

        const auto sbom = Load(SbomFile());
        const auto& product = sbom["metadata"]["component"];
        EXPECT_EQ(product["purl"], "pkg:delphi/Invoice@1.0.0.0");
        // Exactly two hashes, SHA-256 before SHA-512. Their 256 and 512 bits are 64 and 128
        // hexadecimal digits, and the file name that follows them is cut off.
        EXPECT_THAT(MembersOf(product["hashes"], "content"),
                    ElementsAre(OutputOf("sha256sum", {Binary()}).substr(0, 64),
                                OutputOf("sha512sum", {Binary()}).substr(0, 128)));

        // The compiler is asked for its version, so the test holds with whichever one is
        // installed. The line break has to go before the text becomes part of a package URL.
        const auto version = Trim(OutputOf("fpc", {"-iV"}));
        const auto runtime = "pkg:generic/FreePascal@" + version;
        const std::string library = "pkg:generic/TinyMoney@1.2.0";
        // Other components are allowed here, because some tests link further libraries; those
        // tests check the full list themselves.
        EXPECT_THAT(MembersOf(sbom["components"], "purl"), IsSupersetOf({runtime, library}));
        // The whole entry is compared, so TinyMoney must depend on the runtime and on nothing
        // else.
        EXPECT_THAT(sbom["dependencies"].Items(),
                    testing::Contains(TJson::Object({{"ref", library}, {"dependsOn", TJson::Array({runtime})}})));
        ExpectWhatReallyBuiltIt(sbom, version);
    }

    /// The workbench and the compiler, and the runtime as the system's package describes it.
    static void ExpectWhatReallyBuiltIt(const TJson& ASbom, const std::string& AVersion)
    {
        const auto& tools = ASbom["metadata"]["tools"]["components"];
        EXPECT_THAT(MembersOf(tools, "name"),
                    ElementsAre("KELM SBOM Generator", "Kelm Workbench", "Free Pascal Compiler"));
        EXPECT_EQ(tools[1]["publisher"], "Quarnel Systems");
        EXPECT_THAT(tools[2]["version"].AsString(), StartsWith(AVersion));
        EXPECT_THAT(ASbom.ToString(), Not(AnyOf(HasSubstr("Delphi 37"), HasSubstr("Embarcadero"))));

        const auto& components = ASbom["components"].Items();
        const auto runtime =
            std::ranges::find(components, TJson("FreePascal"), [](auto& item) { return item["name"]; });
        // Leaves this function before the end iterator could be dereferenced below.
        ASSERT_NE(runtime, components.end());
        const auto units = TToolchain::Installed().UnitPath(ctLinux64);
        // The answer has the form "package: path" or "package:architecture: path", so the text
        // before the first colon is the package in both cases.
        const auto owner = OutputOf("dpkg-query", {"-S", ExtractFileDir(units) + "/rtl/system.ppu"});
        const auto package = owner.substr(0, owner.find(':'));
        const auto copyright = ReadFileBytes("/usr/share/doc/" + package + "/copyright");
        const auto licence = (*runtime)["licenses"][0]["license"]["name"].AsString();
        EXPECT_THAT(copyright, HasSubstr("\nLicense: " + licence + "\n")) << runtime->ToString();
        EXPECT_NE(licence, "");
        // The maintainer field reads "name <address>", so the " <" demands the complete name as
        // supplier.
        EXPECT_THAT(OutputOf("dpkg-query", {"-W", "-f=${Maintainer}", package}),
                    StartsWith((*runtime)["supplier"]["name"].AsString() + " <"));
    }

    TIdeInstallation FInstallation{Testing::BinPath("kelm-workbench")};
};

TEST_F(ExampleSbom, TheLinuxBuildLeavesNoGap)
{
    // The closing line is a plain "Done." only without gaps; otherwise it counts them, as the
    // Windows test expects.
    EXPECT_THAT(BuildAndGenerate("Linux64"), EndsWith("\nDone.\n"));
    ExpectATrueAndValidSbom();
    // The runtime and TinyMoney, both found by the check above, are thus the only components.
    EXPECT_EQ(Load(SbomFile())["components"].Count(), 2u);
}

TEST_F(ExampleSbom, UnitsOfTheProjectWithTheCompilersOwnExtensionAreTheProjects)
{
    // Copies of Free Pascal's own units, which the compiler takes from the project rather than from its packages.
    const auto folder = ExtractFileDir(Example.Program());
    const TStringArray copies = {"fpjson", "jsonscanner", "jsonreader", "jsonparser"};
    for (const auto& unit : copies)
        CopyFile(Testing::FreePascalSource("packages/fcl-json/src/" + unit + ".pp"), CombinePath(folder, unit + ".pp"));
    // This file is no unit, so it stays out of the list whose entries are looked up as modules
    // below.
    CopyFile(Testing::FreePascalSource("packages/fcl-json/src/fcl-json.inc"), CombinePath(folder, "fcl-json.inc"));
    Testing::WriteBytes(CombinePath(folder, "myhelper.pp"), "unit MyHelper;\ninterface\nfunction Greeting: string;\n"
                                                            "implementation\nfunction Greeting: string;\nbegin\n"
                                                            "  Result := 'Hello';\nend;\nend.\n");
    Edit(Example.Program(), "  SysUtils,", "  SysUtils, fpjson, jsonparser, MyHelper,");
    // The program really uses the added units: Greeting comes from MyHelper, and GetJSON from
    // fpjson, which parses through the handler that jsonparser registers.
    Edit(Example.Program(), "  PrintInvoice(Bill);",
         "  PrintInvoice(Bill);\n    Writeln(Greeting, GetJSON('[1]').Count);");
    Project().Refresh(true);

    EXPECT_THAT(BuildAndGenerate("Linux64"), EndsWith("\nDone.\n"));
    // BuildAndGenerate ran without -strict; the same build has to pass with it too.
    OutputOf(Testing::BinPath("kelmsbom"), {"-project=" + Example.Project(), "-platform=Linux64", "-strict"});
    std::map<std::string, std::string> places;
    const auto data = Load(Binary() + ".sbomdata");
    // Maps each module to "file in package". The keys are in lower case because the unit calls
    // itself MyHelper while the test asks for "myhelper". A missing module gives an empty text and
    // fails the comparison.
    for (const auto& module : data["modules"].Items())
        places[LowerCase(module["moduleName"].Text())] =
            module["filePath"].Text() + " in " + module["packageName"].Text();
    for (const auto& unit : copies)
        EXPECT_EQ(places[unit], CombinePath(folder, unit + ".pp") + " in Invoice") << unit;
    EXPECT_EQ(places["myhelper"], CombinePath(folder, "myhelper.pp") + " in Invoice");
}

TEST_F(ExampleSbom, ALinuxBuildNamesTheLibrariesItNeeds)
{
    // The import is placed ahead of Run, and the next edit calls it for the text of a bill line,
    // so the program depends on zlib in earnest.
    Edit(Example.Program(), "procedure Run;", R"({$LINKLIB c}
        function ZlibVersion: PAnsiChar; cdecl; external 'z' name 'zlibVersion';
        procedure Run;)");
    Edit(Example.Program(), "Bill.Add('Cable'", "Bill.Add(ZlibVersion");
    Project().Refresh(true);
    BuildAndGenerate("Linux64");
    ExpectATrueAndValidSbom();

    // readelf prints a line such as "(NEEDED) Shared library: [libz.so.1]" for each library; the
    // brackets hold the name.
    const auto needed = Captures(R"(\(NEEDED\).*\[(.+)\])", OutputOf("readelf", {"-d", Binary()}));
    EXPECT_THAT(ScannedLibraries(), UnorderedElementsAreArray(needed));
    EXPECT_THAT(needed, IsSupersetOf({"libc.so.6", "libz.so.1"}));
    // The scan lists the C library, but the SBOM must not present it as a component, whereas zlib
    // has to be one.
    EXPECT_THAT(MembersOf(Load(SbomFile())["components"], "name"),
                AllOf(testing::Contains("libz.so.1"), Each(Ne("libc.so.6"))));

    // They are found where the program loads them from, among the libraries of this machine's SDK.
    const auto loaded = OutputOf("ldd", {Binary()});
    std::string zlibFile;
    const auto data = Load(Binary() + ".sbomdata");
    for (const auto& library : data["dlls"].Items()) {
        // ldd prints "libz.so.1 => /path/libz.so.1 (address)", and the path is captured. The name
        // is escaped because its dots would otherwise match any character.
        const auto fromLoader = Captures(TRegex::Escape(library["dllName"].Text()) + R"( => (\S+) \()", loaded);
        ASSERT_EQ(fromLoader.size(), 1u) << library.ToString();
        // Two paths may lead to one file through links, so the files are compared and not the
        // texts.
        EXPECT_TRUE(SameFile(library["filePath"].Text(), fromLoader[0])) << library.ToString();
        if (library["dllName"] == "libz.so.1")
            zlibFile = library["filePath"].Text();
    }
    const auto sbom = Load(SbomFile());
    const auto& components = sbom["components"].Items();
    const auto zlib = std::ranges::find(components, TJson("libz.so.1"), [](auto& item) { return item["name"]; });
    ASSERT_NE(zlib, components.end());
    // The hash must be that of the very file which the loader was shown to use.
    EXPECT_EQ((*zlib)["hashes"][0]["content"], OutputOf("sha256sum", {zlibFile}).substr(0, 64));
}

TEST_F(ExampleSbom, TheWindowsBuildLacksOnlyWindowsOwnLibraries)
{
    const auto output = BuildAndGenerate("Win64");
    ExpectATrueAndValidSbom();

    // Each imported DLL counts as one gap: with three of them the output has to say "Done, with 3
    // gap(s)". Together with the runtime and TinyMoney they must make up the complete list of
    // components.
    auto imported = Captures(R"(Name: (\S+))", OutputOf("llvm-readobj", {"--coff-imports", Binary()}));
    EXPECT_THAT(imported, testing::Contains("kernel32.dll"));
    EXPECT_THAT(output, HasSubstr("Done, with " + std::to_string(imported.size()) + " gap(s)"));
    imported.insert(imported.end(), {"FreePascal", "TinyMoney"});
    EXPECT_THAT(MembersOf(Load(SbomFile())["components"], "name"), UnorderedElementsAreArray(imported));
}

TEST_F(ExampleSbom, APackageLeavesNoGapAndWithoutVersionInformationBearsItsFileTime)
{
    Ide.Workspace.OpenProject(Example.Path("MyComponents/MyComponents.dproj"), true);
    Node("Base").SetValue("DCC_AdditionalSwitches", "-G");
    Node("Base").SetBoolean("SBOM_Enabled", true);
    ASSERT_TRUE(Project().GetProjectBuilder()->BuildProject(cmOTABuild, false)) << Log();
    const auto map = ReadFileBytes(Binary() + ".map");
    // The link map has to mention MyThing's object file, and neither of the other two.
    EXPECT_THAT(map, AllOf(HasSubstr("/MyThing.o:("), Not(HasSubstr("/bplMyComponents.o:(")),
                           Not(HasSubstr("/KelmHeldUnits.o:("))));

    // Called directly, because BuildAndGenerate would describe the Invoice project and select its
    // Release build.
    EXPECT_THAT(
        OutputOf(Testing::BinPath("kelmsbom"), {"-project=" + Project().GetFileName(), "-config=Debug", "-strict"}),
        EndsWith("\nDone.\n"));
    // The file is named after the project here and not derived from the binary as in SbomFile().
    const auto sbom = Load(ExtractFilePath(Binary()) + "MyComponents.cdx.json");
    const auto& product = sbom["metadata"]["component"];
    // The version is a time in UTC, in which the eight characters after the "T" are hours, minutes
    // and seconds with their colons.
    EXPECT_THAT(product["version"].AsString(), MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}Z"));
    EXPECT_EQ(product["purl"], "pkg:delphi/MyComponents");
}

} // namespace
} // namespace Kelm::Workbench
