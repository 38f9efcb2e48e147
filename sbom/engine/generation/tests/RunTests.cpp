#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/DateTime.h"
#include "sbom/engine/detection/tests/DetectionFixture.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/generation/Project.h"
#include "sbom/engine/generation/Tools.SBOMMerge.h"
#include "sbom/engine/validation/KelmSBom.Validation.h"

namespace Kelm::Sbom {
namespace {

using namespace testing;
using namespace std::chrono_literals;

/// A Windows project whose program uses the library Json, with its output in "App/Win64".
class GenerationRun : public TDetectionTest
{
protected:
    GenerationRun()
    {
        FTemp.Write("App/App.dpr", "program App; uses Json;");
        FTemp.Write("libs/Json-2.0/src/Json.pas", "unit Json;");
        WriteMap({"App", "Json"});
    }

    void WriteMap(const TStringArray& AUnits, std::string_view AName = "App.map") const
    {
        std::string map = "Detailed map of segments\r\n";
        for (const auto& unit : AUnits)
            map += " 0001:00000000 00000010 C=CODE S=.text G=(none) M=" + unit + " ALIGN=4\r\n";
        FTemp.Write("App/Win64/" + std::string(AName), map);
    }

    void Build(const TStringArray& AImports = {}) const { BuildWindowsProgram(Binary, AImports); }

    TGenerationOutcome Generate(const std::string& APlatform = "Win64", const std::string& AConfig = "Release")
    {
        std::string base = FProperties + "<DCC_ExeOutput>.\\$(Platform)</DCC_ExeOutput>";
        for (const auto& [name, value] : FSettings)
            base += fmt::format("<SBOM_{0}>{1}</SBOM_{0}>", name, value);
        const auto paths = Group("Base_Win64", "<DCC_UnitSearchPath>..\\LIBS\\json-2.0\\src</DCC_UnitSearchPath>");
        TProject run(FTemp.Write("App/App.dproj", ProjectXml(Group("Base", base) + paths)), FWriteReport);
        const auto outcome = run.AfterCompile(APlatform, AConfig);
        FGaps.clear();
        for (const auto& gap : run.GenerationGaps().Items())
            FGaps.push_back(gap.Kind + " " + gap.Name);
        return outcome;
    }

    TJson Load(std::string_view AName) const
    {
        return TJson::Parse(ReadFileBytes(FTemp / "App/Win64" + "/" + std::string(AName)));
    }

    /// Generates, and expects an SBOM without errors.
    TJson Sbom(const std::string& APlatform = "Win64")
    {
        EXPECT_EQ(Generate(APlatform), goSBOMWritten);
        auto sbom = Load("App.cdx.json");
        for (const auto& finding : ValidateCycloneDx(sbom).Findings)
            EXPECT_NE(finding.Severity, fsError) << finding.AsText();
        return sbom;
    }

    static TStringArray Refs(const TJson& ASbom)
    {
        TStringArray refs;
        for (const auto& component : ASbom["components"].Items())
            refs.push_back(component["bom-ref"].AsString());
        return refs;
    }

    static TJson Find(const TJson& AArray, std::string_view AMember, std::string_view AValue)
    {
        const auto found =
            std::ranges::find(AArray.Items(), AValue, [&](auto& item) { return item[AMember].AsString(); });
        return found == AArray.Items().end() ? TJson() : *found;
    }

    /// Name and content of everything in the output folder that a run writes.
    std::map<std::string, std::string> WrittenFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : ListDirectory(FTemp / "App/Win64"))
            if (!entry.Name.ends_with(".exe") && !entry.Name.ends_with(".map"))
                files[entry.Name] = ReadFileBytes(entry.Path);
        return files;
    }

    static constexpr char Binary[] = "App/Win64/App.exe";
    std::map<std::string, std::string> FSettings{{"Enabled", "True"}, {"ManufacturerName", "Acme"}};
    std::string FProperties;
    TReportWriter FWriteReport;
    TStringArray FGaps;
};

TEST_F(GenerationRun, TheMainComponentJoinsResourceSettingsAndHashes)
{
    BuildVersionedDll(Binary, "1.2.0.0",
                      {{"FileVersion", "1.2"},
                       {"FileDescription", "My App"},
                       {"CompanyName", "Acme Ltd"},
                       {"LegalCopyright", "(c) Acme"}});
    FSettings.insert({{"Namespace", "acme/tools"},
                      {"Ecosystem", "Generic"},
                      {"License", "mit"},
                      {"BsiProfile", "True"},
                      {"SupplierURLs", "https://acme.example; "},
                      {"SecurityEmail", "s@acme.example"},
                      {"ExternalRefs", "vcs=https://me:secret@acme.example/a.git"}});
    const auto sbom = Sbom();

    const auto hashes =
        fmt::format(R"([{{"alg": "SHA-256", "content": "{}"}}, {{"alg": "SHA-512", "content": "{}"}}])",
                    Tool({"sha256sum", Binary}).substr(0, 64), Tool({"sha512sum", Binary}).substr(0, 128));
    EXPECT_EQ(sbom["metadata"]["component"], TJson::Parse(ReplaceAll(R"({
        "type": "application", "name": "My App", "version": "1.2.0.0", "group": "acme/tools",
        "licenses": [{"license": {"id": "MIT", "acknowledgement": "declared"}},
                     {"license": {"id": "MIT", "acknowledgement": "concluded"}}],
        "manufacturer": {"name": "Acme Ltd", "url": ["https://acme.example"]},
        "supplier": {"name": "Acme Ltd", "url": ["https://acme.example"]}, "copyright": "\u0028c) Acme",
        "bom-ref": "pkg:generic/acme/tools/My_App@1.2.0.0", "purl": "pkg:generic/acme/tools/My_App@1.2.0.0",
        "hashes": HASHES,
        "properties": [{"name": "bsi:component:executable", "value": "executable"},
                       {"name": "bsi:component:archive", "value": "no archive"},
                       {"name": "bsi:component:structured", "value": "unstructured"},
                       {"name": "bsi:component:filename", "value": "App.exe"},
                       {"name": "bsi:component:effectiveLicence", "value": "MIT"}],
        "externalReferences": [{"type": "security-contact", "url": "mailto:s@acme.example"},
                               {"type": "vcs", "url": "https://acme.example/a.git"},
                               {"type": "distribution", "url": "App.exe", "hashes": HASHES}]})",
                                                                     "HASHES", hashes)));
    EXPECT_EQ(sbom["metadata"]["manufacturer"]["name"], "Acme");
    EXPECT_EQ(sbom["compositions"], TJson::Parse(R"([{"aggregate": "unknown",
        "dependencies": ["pkg:generic/acme/tools/My_App@1.2.0.0", "pkg:generic/Json@2.0"]}])"));
    EXPECT_THAT(FGaps, IsEmpty());
}

TEST_F(GenerationRun, TheToolsAreOnlyWhatBuiltTheProgram)
{
    const auto toolNames = [this] {
        TStringArray names;
        const auto sbom = Sbom();
        for (const auto& tool : sbom["metadata"]["tools"]["components"].Items())
            names.push_back(tool["name"].AsString());
        return names;
    };
    Build();
    EXPECT_THAT(toolNames(), ElementsAre("KELM SBOM Generator", "Delphi")) << "the IDE's is all that is known";
    ReplaceFileBytes(FTemp / Binary, ReadFileBytes(FTemp / Binary) + "FPC 3.2.2 [2021/05/16] for x86_64 - Win64");
    EXPECT_THAT(toolNames(), ElementsAre("KELM SBOM Generator", "Free Pascal Compiler")) << "no IDE is installed";
    InstallIde();
    EXPECT_THAT(toolNames(), ElementsAre("KELM SBOM Generator", "Delphi 37.0", "Free Pascal Compiler"));
}

TEST_F(GenerationRun, WithoutAResourceTheVersionComesFromTheProjectTheSettingsOrTheClock)
{
    Build();
    const auto identity = [&] {
        const auto main = Sbom()["metadata"]["component"];
        return fmt::format("{}|{}|{}", main["purl"].Text(), main["supplier"]["name"].Text(),
                           HasProperty(main, PropertyVersionSource));
    };
    EXPECT_EQ(identity(), "pkg:delphi/App||true");
    EXPECT_THAT(TakeProblems(), testing::Contains(HasSubstr("includes no version information for Release/Win64")));

    FProperties = "<VerInfo_IncludeVerInfo>TRUE</VerInfo_IncludeVerInfo><VerInfo_Keys>CompanyName=Keys Inc;"
                  "FileDescription=$(MSBuildProjectName) Tool;fileversion=3.1;ProductName= </VerInfo_Keys>";
    FSettings["NameFromFileInfo"] = "False";
    EXPECT_EQ(identity(), "pkg:delphi/App_Tool@3.1|Keys Inc|false");

    FSettings.insert({{"ProjectName", "Set"},
                      {"VersionFromFileInfo", "False"},
                      {"CompanyFromFileInfo", "False"},
                      {"CompanyName", "Set Inc"}});
    EXPECT_EQ(identity(), "pkg:delphi/Set|Set Inc|true");
}

TEST_F(GenerationRun, TwoRunsDifferOnlyInSerialNumberAndTimeWhateverThePlatformsCase)
{
    Build({"zlib1.dll"});
    const auto stable = [&](const std::string& APlatform) {
        auto sbom = Sbom(APlatform);
        sbom.Remove("serialNumber");
        sbom.Find("metadata")->Remove("timestamp");
        return sbom;
    };
    const auto first = stable("Win64");
    EXPECT_THAT(Refs(first), ElementsAre("pkg:generic/Json@2.0", "zlib1.dll"));
    WriteMap({"Json", "App"});
    EXPECT_EQ(stable("wIN64"), first);
}

TEST_F(GenerationRun, TheSbomOfAnEarlierRunMarksNoPackage)
{
    Build();
    for (const auto* folder : {"libs", "libs/Json-2.0"}) {
        FSettings["OutputDir"] = FTemp / folder;
        ASSERT_EQ(Generate(), goSBOMWritten);
        ASSERT_EQ(Generate(), goSBOMWritten);
        const auto file = FSettings["OutputDir"] + "/App.cdx.json";
        EXPECT_THAT(Refs(TJson::Parse(ReadFileBytes(file))), ElementsAre("pkg:generic/Json@2.0")) << folder;
        DeleteFile(file);
    }
}

TEST_F(GenerationRun, ARelativeOutputFolderStartsAtTheProjectNotWhereTheRunStarted)
{
    Build();
    ForceDirectories(FTemp / "App/sbom/out");
    FSettings["OutputDir"] = "sbom\\Out";
    ASSERT_EQ(Generate(), goSBOMWritten);
    EXPECT_TRUE(FileExists(FTemp / "App/sbom/out/App.cdx.json"));
}

TEST_F(GenerationRun, UnderTheBsiProfileALinuxProgramAndItsLibrariesAreExecutables)
{
    BuildLinuxProgram("App/Linux64/App", {"libz.so.1", "libacme.so"});
    FTemp.Write("App/Linux64/App.map", "Detailed map of segments\n 0001:0 M=App\n");
    FSettings["BsiProfile"] = "True";
    ASSERT_EQ(Generate("Linux64"), goSBOMWritten);

    const auto sbom = TJson::Parse(ReadFileBytes(FTemp / "App/Linux64/App.cdx.json"));
    std::map<std::string, std::string> executables;
    const auto& components = sbom["components"];
    for (const auto& component :
         {sbom["metadata"]["component"], Find(components, "name", "libz.so.1"), Find(components, "name", "libacme.so")})
        executables[component["name"].AsString()] =
            Find(component["properties"], "name", "bsi:component:executable")["value"].Text();
    EXPECT_THAT(executables, ElementsAre(Pair("App", "executable"), Pair("libacme.so", "executable"),
                                         Pair("libz.so.1", "executable")));
}

TEST_F(GenerationRun, EveryRefusalLeavesTheEarlierFilesAsTheyWere)
{
    Build();
    FTemp.Write("App/App.vex-source.json", R"({"vulnerabilities": []})");
    Sbom();
    const auto before = WrittenFiles();
    ASSERT_THAT(before, ElementsAre(Key("App.cdx.json"), Key("App.exe.sbomdata"), Key("App.vex.json")));
    const auto expectRefusal = [&](TGenerationOutcome AOutcome, const std::string& AReason,
                                   const char* APlatform = "Win64") {
        TakeLog();
        EXPECT_EQ(Generate(APlatform), AOutcome) << AReason;
        EXPECT_THAT(TakeProblems(), testing::Contains(StartsWith("Error: SBOM NOT written: " + AReason)));
        EXPECT_EQ(WrittenFiles(), before) << AReason;
    };

    expectRefusal(goPlatformUnsupported,
                  "platform OSX64 is not supported yet - the SBOM generator reads the binaries and "
                  "MAP files of Win32, Win64, Win64x, Linux64; an existing SBOM stays unchanged.",
                  "OSX64");
    expectRefusal(goMapMissing,
                  "no MAP file ~/App/Linux64/App.map - without it the SBOM would list no units or packages. Add -G",
                  "Linux64");
    const std::string longLine(3 << 20, 'M');
    for (const auto& unreadable :
         {std::string("\x7F"
                      "ELF\x02\x01\x00\xFF\xFE",
                      9),
          std::string("just some words\n"), longLine, "Detailed map of segments\n\n" + longLine + "\n"}) {
        FTemp.Write("App/Win64/App.map", unreadable);
        expectRefusal(goMapUnreadable, "no linked unit could be read from the MAP file ~/App/Win64/App.map - it is "
                                       "damaged or not a MAP file of the linker. Build again");
    }
    WriteMap({"App", "Json"});
    for (int step = 1; step <= 4; ++step) {
        const TWriteFault diskFull(step);
        expectRefusal(goWriteFailed, "");
    }
    FSettings["OutputDir"] = FTemp / "nowhere";
    expectRefusal(goWriteFailed, "");
    FSettings.erase("OutputDir");

    FTemp.Write(Binary, ReadFileBytes(FTemp / Binary).substr(0, 200));
    expectRefusal(goScanFailure, "the libraries of ~/App/Win64/App.exe could not be read completely (Section table");
    SetFileModified(FTemp / "App/Win64/App.map", CurrentTime() - 1h);
    expectRefusal(goMapStale, "the MAP file ~/App/Win64/App.map is from ");
    DeleteFile(FTemp / Binary);
    expectRefusal(goScanFailure, "the binary ~/App/Win64/App.exe does not exist");
    DeleteFile(FTemp / "App/Win64/App.map");
    expectRefusal(goMapMissing,
                  "no MAP file ~/App/Win64/App.map - without it the SBOM would list no units or packages. Set");
}

TEST_F(GenerationRun, WithGenerationOffOnlyTheBuildDataFollowsTheBuild)
{
    Build({"zlib1.dll"});
    FSettings["Configurations"] = "Release";
    EXPECT_EQ(Generate("OSX64", "Debug"), goDisabled);
    EXPECT_EQ(Generate("Win64", "Debug"), goDisabled);
    EXPECT_THAT(TakeLog(), Each(Not(StartsWith("Error"))));
    EXPECT_THAT(WrittenFiles(), ElementsAre(Key("App.exe.sbomdata")));

    const auto data = Load("App.exe.sbomdata");
    EXPECT_EQ(data["sbomEnabled"], false);
    EXPECT_EQ(Short(data["sbomFile"].Text()), "~/App/Win64/App.cdx.json");
    EXPECT_EQ(Short(data["modules"][1].ToString()), R"({"moduleName":"Json","filePath":"~/libs/Json-2.0/src/Json.pas",)"
                                                    R"("found":true,"packageName":"Json","packageType":0})");
    EXPECT_EQ(data["packages"][0]["kind"], "project");
    EXPECT_EQ(data["packages"][1].Count(), 12u);
    EXPECT_EQ(data["dlls"][0]["dllName"], "zlib1.dll");
}

TEST_F(GenerationRun, ALibraryFindsItsMapUnderTheProjectsNameAndAFailedReportDoesNoHarm)
{
    FProperties = "<GenDll>true</GenDll><DllSuffix>64</DllSuffix>";
    BuildWindowsProgram("App/Win64/APP64.DLL", {});
    FSettings["BsiProfile"] = "True";
    FWriteReport = [&](auto& sbom, auto& data, auto& profile) { throw Exception(Join({sbom, data, profile}, " ")); };
    EXPECT_EQ(Sbom()["metadata"]["component"]["type"], "library");
    EXPECT_EQ(TakeLog().back(),
              "Error: SBOM report failed: ~/App/Win64/App.cdx.json ~/App/Win64/APP64.DLL.sbomdata bsi");
}

TEST_F(GenerationRun, OnlyForeignLibrariesAreComponents)
{
    InstallIde();
    Build({"api-ms-win-core.dll", "rtl370.bpl", "borlndmm.dll", "own.dll", "missing.dll"});
    for (const auto* name : {"rtl370.bpl", "borlndmm.dll"})
        BuildVersionedDll(std::string("Studio/37.0/bin64/") + name, "1.0.0.0",
                          {{"CompanyName", "Embarcadero"}, {"FileVersion", "37.0"}});
    FTemp.Write("App/Win64/own.dll", "");

    const auto sbom = Sbom();
    EXPECT_THAT(Refs(sbom), ElementsAre("borlndmm.dll", "missing.dll", "pkg:generic/Json@2.0"));
    EXPECT_EQ(Find(sbom["dependencies"], "ref", "pkg:delphi/App")["dependsOn"], TJson::ArrayOf(Refs(sbom)));
    EXPECT_EQ(sbom["components"][0]["version"], "37.0");
    EXPECT_EQ(sbom["components"][0]["hashes"][1]["content"],
              Tool({"sha512sum", "Studio/37.0/bin64/borlndmm.dll"}).substr(0, 128));
    EXPECT_EQ(sbom["components"][1].ToString(),
              R"({"type":"library","bom-ref":"missing.dll","name":"missing.dll",)"
              R"("properties":[{"name":"kelm:sbom-origin","value":"third-party-analysis"}]})");
    EXPECT_THAT(FGaps, ElementsAre("dll-not-found missing.dll"));
}

TEST_F(GenerationRun, WhatCannotBeStatedBecomesAGapAndContradictsCompleteness)
{
    Build({"broken.dll"});
    FTemp.Write("App/Win64/broken.dll", "");
    FTemp.Write("App/Compiled.dcu", "");
    WriteMap({"App", "Compiled", "Ghost"});
    WriteData("VirtualSBOM/bad.cdx.json", "{");
    WriteData("ExternalModules/Broken.cdx.json", "[]");
    WriteData("ExternalModules/Broken.meta.json", R"({"files": ["broken.dll"]})");
    WriteData("ExternalModules/Hollow.cdx.json", "{}");
    FSettings.insert({{"ExternalPackages", "BROKEN; Hollow;Absent;"}, {"DependencyCompleteness", "complete"}});

    EXPECT_EQ(Sbom()["compositions"][0]["aggregate"], "complete");
    EXPECT_THAT(FGaps, ElementsAre("unresolved-unit Ghost", "module-sbom-unreadable Broken",
                                   "virtual-sbom-unreadable bad.cdx.json", "module-sbom-unreadable Hollow",
                                   "module-not-found absent"));
    auto log = TakeLog();
    std::erase_if(
        log, [](auto& line) { return !line.starts_with("Warning: Dependency completeness is set to \"complete\""); });
    EXPECT_THAT(log, ElementsAre(EndsWith("are not known: Ghost"), EndsWith("are not known: Compiled"),
                                 EndsWith("are not examined: broken.dll")));

    FSettings["DependencyCompleteness"] = "Complete";
    EXPECT_EQ(Sbom()["compositions"][0]["aggregate"], "unknown");
    EXPECT_THAT(TakeLog(), testing::Contains(HasSubstr("\"Complete\" is not one of unknown, incomplete, complete")));
}

TEST_F(GenerationRun, AVirtualSbomAddsItsComponentsBelowThePackage)
{
    Build({"Parser.dll"});
    FTemp.Write("App/Win64/parser.dll", "");
    WriteData("VirtualSBOM/Json.cdx.json", SbomOf(R"("name": "Json")", R"("components": [{"name": "parser.dll"},
        {"type": "library", "name": "Tables", "purl": "pkg:generic/tables", "hashes": [{}], "licenses": [{"license": {"id": "Zlib"}}]}])"));
    FSettings["BsiProfile"] = "True";

    const auto sbom = Sbom();
    EXPECT_THAT(Refs(sbom), ElementsAre("Parser.dll", "pkg:generic/Json@2.0", "pkg:generic/tables"));
    EXPECT_EQ(Find(sbom["dependencies"], "ref", "pkg:generic/Json@2.0")["dependsOn"],
              TJson::Array({"Parser.dll", "pkg:generic/tables"}));
    EXPECT_TRUE(sbom["components"][0].Has("hashes"));
    EXPECT_TRUE(HasProperty(sbom["components"][2], PropertySbomOrigin));
    EXPECT_TRUE(HasProperty(sbom["components"][2], PropertyEffectiveLicence));
}

TEST_F(GenerationRun, AnExternalModuleIsEmbeddedUnlessALinkIsWantedAndAllowed)
{
    Build({"codec.dll"});
    FTemp.Write("App/Win64/codec.dll", "");
    auto module = TJson::Parse(SbomOf(R"("type": "library", "name": "Codec", "bom-ref": "codec")",
                                      R"("components": [{"type": "library", "name": "Inner", "bom-ref": "inner"}])"));
    WriteData("ExternalModules/Codec.meta.json", R"({"files": ["codec.dll"], "isExternal": true})");
    const auto form = [&] {
        WriteData("ExternalModules/Codec.cdx.json", module.ToString());
        const auto components = Sbom()["components"];
        const auto codec = Find(components, "bom-ref", "codec");
        EXPECT_EQ(codec["isExternal"], true);
        return Find(components, "bom-ref", "inner").IsNull() ? codec["externalReferences"][0]["url"].Text()
                                                             : "embedded";
    };

    FSettings["ReferenceModuleSboms"] = "True";
    EXPECT_EQ(form(), "embedded");
    EXPECT_THAT(TakeProblems(), testing::Contains(HasSubstr("Codec has no usable serialNumber")));
    module.Add("serialNumber", "urn:uuid:0a1b2c3d-0000-4000-8000-00000000000f");
    EXPECT_EQ(form(), "urn:cdx:0a1b2c3d-0000-4000-8000-00000000000f/1#codec");
    FSettings["BsiProfile"] = "True";
    EXPECT_EQ(form(), "embedded");
    EXPECT_THAT(TakeProblems(), testing::Contains(HasSubstr("(TR 5.1); embedding instead")));
    FSettings["BsiProfile"] = FSettings["ReferenceModuleSboms"] = "False";
    EXPECT_EQ(form(), "embedded");
}

TEST_F(GenerationRun, TheVexDocumentBelongsToTheLatestSbomOrIsGone)
{
    Build();
    const auto writeVex = [&] {
        FTemp.Write("App/App.vex-source.json", R"({"vulnerabilities": [{"id": "CVE-2", "affects": [{"ref": "gone"}]},
            {"id": "CVE-1", "source": {"url": "https://me:secret@db.example/?id=1"}, "affects": [{"ref": "pkg:generic/Json"}]}]})");
        return Sbom();
    };
    const auto sbom = writeVex();
    const auto vex = Load("App.vex.json");
    EXPECT_EQ(vex["externalReferences"][0]["url"], BomLinkOf(sbom));
    EXPECT_EQ(vex["vulnerabilities"].ToString(),
              R"([{"id":"CVE-1","source":{"url":"https://db.example/?id=1"},"affects":[{"ref":")" +
                  BomLinkOf(sbom, "pkg:generic/Json@2.0") + R"("}]}])");
    EXPECT_THAT(FGaps, ElementsAre("vex-unresolved gone"));

    for (const auto* source : {"{", "[]", "{}"}) {
        writeVex();
        FTemp.Write("App/App.vex-source.json", source);
        Sbom();
        EXPECT_THAT(FGaps, ElementsAre("vex-not-written App.vex-source.json")) << source;
        EXPECT_FALSE(WrittenFiles().contains("App.vex.json")) << source;
    }
    writeVex();
    DeleteFile(FTemp / "App/App.vex-source.json");
    Sbom();
    EXPECT_THAT(FGaps, IsEmpty());
    EXPECT_FALSE(WrittenFiles().contains("App.vex.json"));
}

} // namespace
} // namespace Kelm::Sbom
