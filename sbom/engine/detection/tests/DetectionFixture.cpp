#include "sbom/engine/detection/tests/DetectionFixture.h"

#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "sbom/engine/detection/paths/IdeSettings.h"

namespace Kelm::Sbom {

std::string Group(std::string_view AKey, std::string_view AProperties)
{
    return fmt::format("<PropertyGroup Condition=\"'$({})'!=''\">{}</PropertyGroup>", AKey, AProperties);
}

std::string ProjectXml(std::string_view AGroups)
{
    return fmt::format(R"(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <PropertyGroup Condition="'$(Config)'=='Nightly' or '$(Cfg_3)'!=''"><CfgParent>Cfg_2</CfgParent></PropertyGroup>
  {}
  <ItemGroup>
    <BuildConfiguration Include="Debug"><Key>Cfg_1</Key></BuildConfiguration>
    <BuildConfiguration Include="Release"><Key>Cfg_2</Key></BuildConfiguration>
    <BuildConfiguration Include="Nightly"><Key>Cfg_3</Key></BuildConfiguration>
  </ItemGroup>
</Project>)",
                       AGroups);
}

std::string SbomOf(std::string_view AComponentMembers, std::string_view ARootMembers)
{
    return fmt::format(R"({{"bomFormat": "CycloneDX", "metadata": {{"component": {{{}}}}}{}{}}})", AComponentMembers,
                       ARootMembers.empty() ? "" : ",", ARootMembers);
}

TDetectionTest::TDetectionTest()
{
    ResetIdeSettings();
    SetDataDirOverride(FTemp / "data");
    GetConfig().SetPackageDetection(DefaultSkipDirs(), DefaultSkipDirs(), {FTemp.Path()});
    GetConfig().SaveConfig();
    GetBDSRoot();
    TakeLog();
}

TDetectionTest::~TDetectionTest()
{
    ResetIdeSettings();
}

void TDetectionTest::SetVariable(std::string_view AName, const std::string& AValue)
{
    FVariables.emplace_front(AName, AValue);
}

void TDetectionTest::InstallIde()
{
    ForceDirectories(FTemp / "Studio/37.0");
    SetVariable("BDS", FTemp / "Studio/37.0");
    SetVariable("BDSCOMMONDIR", FTemp / "Common");
    ResetBDSRoot();
}

std::string TDetectionTest::WriteData(std::string_view AName, std::string_view ABytes) const
{
    return FTemp.Write(CombinePath("data", AName), ABytes);
}

std::string TDetectionTest::WriteScript(std::string_view AName, std::string_view ACommands) const
{
    const auto script = FTemp.Write(AName, fmt::format("#!/bin/sh\n{}\n", ACommands));
    SetFileExecutable(script);
    return script;
}

std::string TDetectionTest::Tool(const TStringArray& ACommand, std::string_view AFolder) const
{
    const auto result = RunAndCapture({.Program = ACommand.front(),
                                       .Arguments = {ACommand.begin() + 1, ACommand.end()},
                                       .WorkingFolder = FTemp / AFolder});
    if (!result.Succeeded())
        throw Exception(Join(ACommand, " ") + " failed: " + result.Output);
    return Trim(result.Output);
}

std::string TDetectionTest::BuildVersionedDll(std::string_view AName, std::string_view AVersion,
                                              const std::vector<std::pair<std::string, std::string>>& AStrings) const
{
    auto script = fmt::format("1 VERSIONINFO FILEVERSION {} {{\n", ReplaceAll(AVersion, ".", ","));
    if (!AStrings.empty()) {
        script += "BLOCK \"StringFileInfo\" { BLOCK \"040904E4\" {\n";
        for (const auto& [name, value] : AStrings)
            script += fmt::format("VALUE \"{}\", \"{}\"\n", name, value);
        script += "} }\nBLOCK \"VarFileInfo\" { VALUE \"Translation\", 0x409, 1252 }\n";
    }
    FTemp.Write("build/version.rc", script + "}\n");
    const auto library = FTemp.Write(AName, "");
    Tool({"x86_64-w64-mingw32-windres", "version.rc", "version.o"}, "build");
    Tool({"x86_64-w64-mingw32-ld", "--dll", "-e0", "-s", "-o", library, "version.o"}, "build");
    return library;
}

std::string TDetectionTest::BuildWindowsProgram(std::string_view AName, const TStringArray& AImports,
                                                const TStringArray& ADelayed, const std::string& AMachine) const
{
    const auto program = FTemp.Write(AName, "");
    TStringArray link{"lld-link", "/entry:start", "/subsystem:console", "/safeseh:no", "/out:" + program, "main.o"};
    std::string source = "void* __stdcall __delayLoadHelper2(void* a, void* b) { return 0; }\nvoid start(void) {\n";
    auto libraries = AImports;
    libraries.insert(libraries.end(), ADelayed.begin(), ADelayed.end());
    for (size_t index = 0; index < libraries.size(); ++index) {
        FTemp.Write("build/import.def", fmt::format("LIBRARY \"{}\"\nEXPORTS\nf{}\n", libraries[index], index));
        link.push_back(fmt::format("import{}.lib", index));
        Tool({"llvm-dlltool", "-m", AMachine == "i686" ? "i386" : "i386:x86-64", "-d", "import.def", "-l", link.back()},
             "build");
        source += fmt::format("__declspec(dllimport) void f{0}(void); f{0}();\n", index);
    }
    for (const auto& library : ADelayed)
        link.push_back("/delayload:" + library);
    FTemp.Write("build/main.c", source + "}\n");
    Tool({AMachine + "-w64-mingw32-gcc", "-c", "main.c"}, "build");
    Tool(link, "build");
    return program;
}

std::string TDetectionTest::BuildLinuxProgram(std::string_view AName, const TStringArray& ANeeded) const
{
    const auto program = FTemp.Write(AName, "");
    FTemp.Write("needed/main.c", "int main(void) { return 0; }\n");
    TStringArray link{"gcc", "-fuse-ld=lld", "-s", "-Wl,--no-as-needed", "-o", program, "main.c"};
    for (const auto& name : ANeeded) {
        Tool({"gcc", "-shared", "-Wl,-soname," + name, "-o", name, "main.c"}, "needed");
        link.push_back("./" + name);
    }
    Tool(link, "needed");
    return program;
}

TStringArray TDetectionTest::Short(TStringArray ATexts) const
{
    for (auto& text : ATexts)
        text = Short(text);
    return ATexts;
}

TStringArray TDetectionTest::TakeProblems()
{
    auto lines = TakeLog();
    std::erase_if(lines,
                  [](const auto& line) { return !line.starts_with("Warning: ") && !line.starts_with("Error: "); });
    return lines;
}

} // namespace Kelm::Sbom
