#include "platform/os/BinaryReader.h"
#include "platform/os/ElfFile.h"
#include "platform/os/FileWrite.h"
#include "platform/os/PeFile.h"
#include "sbom/engine/detection/imports/ImportReaders.h"
#include "sbom/engine/detection/imports/Tools.ExternalModules.h"
#include "sbom/engine/detection/imports/Tools.PEScanner.h"
#include "sbom/engine/detection/tests/DetectionFixture.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"

namespace Kelm::Sbom {
namespace {

using namespace testing;
using namespace std::chrono_literals;

template <typename T>
std::string Patched(std::string ABytes, size_t AOffset, T AValue)
{
    return ABytes.replace(AOffset, sizeof AValue, reinterpret_cast<const char*>(&AValue), sizeof AValue);
}

class Imports : public TDetectionTest
{
protected:
    using TReader = std::string (*)(const std::string&, TDLLList&);

    /// The names, with "*" after a delayed one, followed by the failure.
    static std::string Read(TReader AReader, const std::string& AFile)
    {
        TDLLList list;
        const auto failure = AReader(AFile, list);
        std::string text;
        for (const auto& library : list.Items())
            text += library.DLLName + (library.Delayed ? "* " : " ");
        return Trim(text + failure);
    }

    std::string ReadBytes(TReader AReader, std::string_view ABytes) const
    {
        return Read(AReader, FTemp.Write("damaged", ABytes));
    }

    /// Whatever is cut off or overwritten, the reader returns; and a cut file never passes with a shorter list.
    void ExpectToSurviveDamage(TReader AReader, const std::string& AFile)
    {
        const auto bytes = ReadFileBytes(AFile);
        TDLLList whole;
        ASSERT_EQ(AReader(AFile, whole), "");
        for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
            TDLLList cut;
            if (AReader(FTemp.Write("cut", bytes.substr(0, at)), cut).empty()) {
                ASSERT_EQ(cut.Count(), whole.Count()) << "cut at " << at;
            }
            ReadBytes(AReader, Patched(bytes, at, 0xFFFFFFFF));
            TakeLog();
        }
    }

    /// "name category path package" for each library.
    TStringArray Scan(const std::string& ABinary, const std::string& APlatform) const
    {
        const auto scan = ScanBinaryImports(ABinary, FTemp / "out", APlatform, TVirtualSBOMIndex(GetVirtualSBOMDir()));
        EXPECT_EQ(scan.Failure, "");
        TStringArray lines;
        for (const auto& library : scan.Libraries.Items())
            lines.push_back(Trim(fmt::format("{} {} {} {}", library.DLLName, static_cast<int>(library.Category),
                                             Short(library.FilePath), library.PackageName)));
        return lines;
    }
};

TEST_F(Imports, BothTablesOfRealWindowsProgramsAreRead)
{
    for (const auto& [machine, kind] : {std::pair("i686", "PE32"), std::pair("x86_64", "PE32+")}) {
        const auto program = BuildWindowsProgram("App.exe", {"KERNEL32.dll", "rtl370.bpl"}, {"later.dll"}, machine);
        EXPECT_EQ(Read(ReadPEImportsMemMap, program), "KERNEL32.dll later.dll* rtl370.bpl");
        EXPECT_THAT(TakeLog(), ElementsAre(fmt::format("[PEScanner.PEMemMap] Found 3 DLL imports ({})", kind)));
    }
}

TEST_F(Imports, DamagedWindowsProgramsGiveTheirError)
{
    const auto program = BuildWindowsProgram("App.exe", {"a.dll", "b.dll"}, {"c.dll"});
    const auto bytes = ReadFileBytes(program);
    const auto header = *ValueAt<std::uint32_t>(bytes, 60);
    const TPeFile image(program);
    const auto table = *image.OffsetOfRva(image.Directory(TPeDirectory::Imports)->Rva);

    const std::pair<std::string, const char*> cases[] = {
        {"", "CreateFileMapping failed (Win32 error 1006)"},
        {bytes.substr(0, 10), "File too small for a DOS header (10 bytes)"},
        {"ZM" + bytes.substr(2), "Invalid DOS signature ($4D5A, expected $5A4D)"},
        {Patched(bytes, 60, 0x80000000), "PE header offset $80000000 outside the file"},
        {Patched(bytes, header, 0x4551), "Invalid PE signature ($00004551 at _lfanew $"},
        {Patched<std::uint16_t>(bytes, header + 24, 0x107), "Unknown OptionalHeader magic $0107 - no imports read"},
        {Patched<std::uint16_t>(bytes, header + 6, 9999), "Section table (9999 entries at offset $"},
        {Patched<std::uint16_t>(Patched<std::uint16_t>(bytes, header + 6, 0), header + 20, 0).substr(0, header + 26),
         "DataDirectory count at offset $"},
        {Patched(bytes, header + 144, 0xABC000),
         "c.dll* Import table at RVA $00ABC000 lies in no section with file data"},
        {Patched(bytes, table + 12, 0xABC000),
         "b.dll c.dll* Import table entry 0: DLL name at RVA $00ABC000 is not readable"}};
    for (const auto& [damaged, expected] : cases)
        EXPECT_THAT(ReadBytes(ReadPEImportsMemMap, damaged), StartsWith(expected));
    EXPECT_THAT(ReadBytes(ReadPEImportsMemMap, bytes.substr(0, table + 10)),
                HasSubstr("runs past its section after 0 entries"));
    EXPECT_EQ(Read(ReadPEImportsMemMap, FTemp / "gone.exe"), "CreateFile failed (Win32 error 2)");
    ExpectToSurviveDamage(ReadPEImportsMemMap, program);
}

TEST_F(Imports, NeededLibrariesOfRealLinuxProgramsKeepTheirNames)
{
    EXPECT_EQ(Read(ReadElfImports, BuildLinuxProgram("app", {"libz.so.1", "plugin"})), "libc.so.6 libz.so.1 plugin");
    Tool({"gcc", "-static", "-o", "../static", "main.c"}, "needed");
    EXPECT_EQ(Read(ReadElfImports, FTemp / "static"), "");
    EXPECT_THAT(TakeLog(), ElementsAre("[ELFScanner] Found 3 needed libraries (ELF64 x86-64): ~/app",
                                       HasSubstr("a statically linked file needs no libraries")));
}

TEST_F(Imports, DamagedLinuxProgramsGiveTheirError)
{
    const auto program = BuildLinuxProgram("app", {"liba.so"});
    const auto bytes = ReadFileBytes(program);
    const auto segments = TElfFile(program).Segments();
    const auto dynamic = std::ranges::find(segments, TElfSegment::Dynamic, &TElfSegment::Type);
    const auto dynamicHeader = 64 + (dynamic - segments.begin()) * sizeof(TElfSegment);
    const auto entry = [&](std::int64_t ATag) {
        auto at = dynamic->Offset;
        while (ValueAt<std::int64_t>(bytes, at).value() != ATag)
            at += 16;
        return at;
    };

    const std::pair<std::string, const char*> cases[] = {
        {bytes.substr(0, 20), "File too small for an ELF64 header (20 bytes)"},
        {Patched<char>(bytes, 4, 1), "ELF class 1 is not supported - only ELF64"},
        {Patched<char>(bytes, 5, 2), "ELF data encoding 2 is not supported - only little endian"},
        {Patched<std::uint16_t>(bytes, 56, 0xFFFF), "Program header count is stored in the section headers"},
        {Patched<std::uint16_t>(bytes, 54, 32), "Program header entry size 32 is smaller than 56"},
        {Patched<std::int64_t>(bytes, 32, -8), "Program header 0 at offset $FFFFFFFFFFFFFFF8 lies outside the file"},
        {Patched(bytes, dynamicHeader + 32, 2 << 20), "Dynamic segment at offset $"},
        {Patched(bytes, entry(5), 99), "2 needed libraries, but no string table (DT_STRTAB)"},
        {Patched(bytes, entry(5) + 8, 0xABC000), "String table at address $ABC000 lies in no segment with file data"},
        {Patched(bytes, entry(1) + 8, 70000), "libc.so.6 Needed library name at string offset 70000 lies outside the"},
        {Patched(bytes, entry(1) + 8, 0), "libc.so.6 Needed library name at string offset 0 is not readable"}};
    for (const auto& [damaged, expected] : cases)
        EXPECT_THAT(ReadBytes(ReadElfImports, damaged), StartsWith(expected));
    EXPECT_EQ(ReadBytes(ReadElfImports, Patched(bytes, entry(10) + 8, 0)), "liba.so libc.so.6");
    ExpectToSurviveDamage(ReadElfImports, program);
}

TEST_F(Imports, TheDumpToolGetsTheFileAsOneArgument)
{
    const auto program = FTemp.Write("out/a \"b\" $(c).exe", "MZ");
    EXPECT_THAT(Read(ReadPEImportsTdump, program), StartsWith("RAD Studio root not found"));
    InstallIde();
    EXPECT_EQ(Short(Read(ReadPEImportsTdump, program)), "tdump.exe not found: ~/Studio/37.0/bin/tdump.exe");

    WriteScript("Studio/37.0/bin/tdump", R"([ $# = 2 ] && [ "$1" = -em ] && [ -f "$2" ] || exit 1
printf ' import:  KERNEL32=Sleep\r\nIMPORT:\nDELAY: WINMM.dll\nDELAY: kernel32.dll\nDelayed Imports from VERSION.dll\nx\n')");
    EXPECT_EQ(Read(ReadPEImportsTdump, program), "KERNEL32.dll VERSION.dll* WINMM.dll*");
    GetConfig().SetPEScanMethod("TDUMP");
    EXPECT_THAT(Scan(program, "Win32"), SizeIs(3));

    WriteScript("Studio/37.0/bin/tdump", "echo IMPORT: a.dll; exit 3");
    EXPECT_THAT(Read(ReadPEImportsTdump, program), StartsWith("No output from tdump for "));
}

TEST_F(Imports, WindowsLibrariesAreClassifiedByPlaceMakerAndDescription)
{
    InstallIde();
    const auto program =
        BuildWindowsProgram("out/App.exe", {"KERNEL32.dll", "api-ms-win-core.dll", "driver.dll", "rtl370.bpl",
                                            "own.dll", "ssl.dll", "module.dll", "broken.dll", "only32.dll"});
    for (const auto* folder : {"Windows/system32", "Windows/SysWOW64"})
        BuildVersionedDll(fmt::format("{}/kernel32.dll", folder), "10.0.0.1",
                          {{"CompanyName", "Microsoft Corporation"}});
    BuildVersionedDll("Studio/37.0/bin64/rtl370.bpl", "37.0.0.0", {{"CompanyName", "Embarcadero Technologies, Inc."}});
    for (const auto* file : {"Windows/system32/driver.dll", "Windows/system32/own.dll", "out/own.dll", "out/ssl.dll",
                             "out/broken.dll", "Studio/37.0/bin/only32.dll", "tools/module.dll"})
        FTemp.Write(file, "");
    WriteData("VirtualSBOM/ssl.cdx.json", SbomOf(R"("name": "Crypto")", R"("components": [{"name": "SSL.DLL"}])"));
    WriteData("ExternalModules/M.cdx.json", SbomOf(R"("name": "Module")"));
    WriteData("ExternalModules/M.meta.json", R"({"files": ["bin\\Module.dll", "ssl.dll", "kernel32.dll"]})");
    WriteData("ExternalModules/Broken.cdx.json", "[]");
    WriteData("ExternalModules/Broken.meta.json", R"({"files": ["broken.dll"]})");
    SetVariable("WINDIR", FTemp / "Windows");
    SetVariable("PATH", FTemp / "Studio/37.0/bin" + ":" + FTemp / "tools");

    EXPECT_THAT(Scan(program, "win64"),
                ElementsAre("api-ms-win-core.dll 1", "broken.dll 0 ~/out/broken.dll",
                            "driver.dll 0 ~/Windows/system32/driver.dll",
                            "KERNEL32.dll 1 ~/Windows/system32/kernel32.dll", "module.dll 5 ~/tools/module.dll Module",
                            "only32.dll 0", "own.dll 3 ~/out/own.dll", "rtl370.bpl 2 ~/Studio/37.0/bin64/rtl370.bpl",
                            "ssl.dll 4 ~/out/ssl.dll Crypto"));
    EXPECT_THAT(TakeProblems(),
                ElementsAre(HasSubstr("broken.dll not assigned to Broken, its module SBOM is unreadable"),
                            HasSubstr("[DLL] own.dll is in the output folder")));
    EXPECT_THAT(Scan(program, "Win32"), IsSupersetOf({"KERNEL32.dll 1 ~/Windows/SysWOW64/kernel32.dll",
                                                      "only32.dll 0 ~/Studio/37.0/bin/only32.dll", "rtl370.bpl 0"}));
}

TEST_F(Imports, LinuxSystemLibrariesAreKnownByName)
{
    const auto program = BuildLinuxProgram("out/app", {"libmine.so", "api-other.so.1"});
    FTemp.Write("out/libmine.so", "");
    FTemp.Write("out/libc.so.6", "");
    EXPECT_THAT(Scan(program, "Linux64"),
                ElementsAre("api-other.so.1 0", "libc.so.6 6 ~/out/libc.so.6", "libmine.so 3 ~/out/libmine.so"));
    EXPECT_THAT(TakeProblems(), testing::Contains(HasSubstr("No Linux64 SDK found")));
}

TEST_F(Imports, ExternalModulesAreListedEvenWhenUnreadable)
{
    WriteData("ExternalModules/A.cdx.json", SbomOf(R"("name": "Alpha", "version": "1", "isExternal": "TRUE")"));
    WriteData("ExternalModules/B.cdx.json", "{");
    WriteData("ExternalModules/B.meta.json", R"({"files": ["b.dll", {}, 7], "isExternal": true})");
    WriteData("ExternalModules/C.cdx.json", "{}");
    WriteData("ExternalModules/C.meta.json", "nonsense");

    const auto modules = LoadExternalModules();
    ASSERT_EQ(modules.size(), 3u);
    EXPECT_THAT(modules[0], FieldsAre(_, _, "Alpha", "1", "", IsEmpty(), "", true));
    EXPECT_THAT(modules[1], FieldsAre(_, _, "B", "", "", ElementsAre("b.dll", "7"), HasSubstr("not valid JSON"), true));
    EXPECT_THAT(modules[2], FieldsAre(_, _, "C", "", "", IsEmpty(), "", false));
    EXPECT_THAT(TakeProblems(), testing::Contains(HasSubstr("meta parse error (~/data/ExternalModules/C.meta.json)")));
}

TEST_F(Imports, TheReportNamesOnlyLibrariesThatTheSbomLeavesOut)
{
    const auto data = FTemp.Write("App.sbomdata", R"({"dlls": [{"dllName": "libc.so.6", "category": 6}, 1,
        {"dllName": "USER32.dll", "category": 1}, {"dllName": "x.dll", "category": 4}, {"dllName": "y.dll"}]})");
    EXPECT_THAT(ExcludedDllLines(data),
                ElementsAre("USER32.dll - Windows system library", "libc.so.6 - Linux base system library"));
}

TEST_F(Imports, AMapBelongsToTheBinaryWithinAMinute)
{
    const auto bytes = ReadFileBytes(BuildWindowsProgram("App.exe", {}));
    const auto linked = FromUtc({2024, 5, 6, 7, 8, 9});
    const auto mismatch = [&](std::uint32_t AStamp, std::chrono::milliseconds AMapLater) {
        const auto program = FTemp.Write("App.exe", Patched(bytes, *ValueAt<std::uint32_t>(bytes, 60) + 8, AStamp));
        SetFileModified(program, linked + 1h);
        SetFileModified(FTemp.Write("App.map", ""), linked + AMapLater);
        return Short(MapBinaryMismatch(FTemp / "App.map", program));
    };
    const auto stamp = static_cast<std::uint32_t>(std::chrono::system_clock::to_time_t(linked));
    EXPECT_EQ(mismatch(stamp, 60'900ms), "");
    EXPECT_EQ(mismatch(stamp, -61s), "the MAP file ~/App.map is from 2024-05-06 07:07:08 UTC, the binary ~/App.exe was "
                                     "built at 2024-05-06 07:08:09 UTC (link time in the PE header) - 61 s apart, they "
                                     "belong to different builds");
    EXPECT_THAT(mismatch(0, 0s), HasSubstr("(file time) - 3600 s apart"));
    EXPECT_EQ(mismatch(0xFFFFFFFF, 1h), "");
    EXPECT_EQ(MapBinaryMismatch(FTemp / "App.map", FTemp / "gone.exe"), "");
}

} // namespace
} // namespace Kelm::Sbom
