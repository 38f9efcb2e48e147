// How the cost of opening a project, of one change of its options, and of adding, removing and saving a unit grows
// with the number of its units.
#include "bench/support/Bench.h"
#include "bench/support/GeneratedUnits.h"
#include "bench/support/ToolCalls.h"
#include "platform/mcp/testing/McpClient.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

std::string PlainUnit(const std::string& AName)
{
    return fmt::format("unit {};\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n", AName);
}

/// A program that uses the units, each in its own file, as the IDE writes it.
std::string ProgramWith(const std::string& AName, int AUnits)
{
    return fmt::format("program {};\r\n\r\nuses\r\n  SysUtils{};\r\n\r\n{{$R *.res}}\r\n\r\nbegin\r\nend.\r\n", AName,
                       UsesEntries(AUnits));
}

/// The .dproj that goes with it: one reference per unit, and the configurations an option is written to.
std::string ProjectFileWith(const std::string& AName, int AUnits, int AOtherCaseEvery = 0)
{
    auto text = fmt::format(
        "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n"
        "    <PropertyGroup>\r\n        <MainSource>{}.dpr</MainSource>\r\n"
        "        <Config Condition=\"'$(Config)'==''\">Debug</Config>\r\n    </PropertyGroup>\r\n"
        "    <PropertyGroup Condition=\"'$(Config)'=='Base' or '$(Base)'!=''\">\r\n"
        "        <Base>true</Base>\r\n    </PropertyGroup>\r\n"
        "    <PropertyGroup Condition=\"'$(Config)'=='Debug' or '$(Cfg_1)'!=''\">\r\n"
        "        <Cfg_1>true</Cfg_1>\r\n        <CfgParent>Base</CfgParent>\r\n        <Base>true</Base>\r\n"
        "    </PropertyGroup>\r\n    <PropertyGroup Condition=\"'$(Base)'!=''\">\r\n"
        "        <DCC_Define>BASE</DCC_Define>\r\n    </PropertyGroup>\r\n"
        "    <ItemGroup>\r\n        <DelphiCompile Include=\"$(MainSource)\">\r\n"
        "            <MainSource>MainSource</MainSource>\r\n        </DelphiCompile>\r\n",
        AName);
    return text + UnitReferences(AUnits, AOtherCaseEvery) +
           "        <BuildConfiguration Include=\"Base\">\r\n            <Key>Base</Key>\r\n"
           "        </BuildConfiguration>\r\n        <BuildConfiguration Include=\"Debug\">\r\n"
           "            <Key>Cfg_1</Key>\r\n            <CfgParent>Base</CfgParent>\r\n"
           "        </BuildConfiguration>\r\n    </ItemGroup>\r\n</Project>\r\n";
}

struct TTimes
{
    double Open;
    double Option;
};

/// Writes the project and its program. A real project has its units on disk, and a project made on Windows often
/// spells some references in another letter case than the disk does.
std::string WriteProject(const TScratchFolder& AFolder, const std::string& AName, int AUnits, bool AAsReal = false)
{
    AFolder.Write(AName + "/" + AName + ".dproj", ProjectFileWith(AName, AUnits, AAsReal ? 10 : 0));
    if (AAsReal)
        for (int unit = 0; unit < AUnits; ++unit)
            AFolder.Write(fmt::format("{}/src/Unit{:05}.pas", AName, unit), PlainUnit(fmt::format("Unit{:05}", unit)));
    return AFolder.Write(AName + "/" + AName + ".dpr", ProgramWith(AName, AUnits));
}

void Open(TMcpClient& AClient, const std::string& AProgram)
{
    Succeed(AClient, "project_open", TJson::Object({{"path", AProgram}, {"newGroup", false}}));
}

void SetDefines(TMcpClient& AClient, const std::string& AProject, const std::string& AValue)
{
    Succeed(AClient, "project_set_options",
            TJson::Object({{"project", AProject},
                           {"option", "defines"},
                           {"mode", "replace"},
                           {"config", "Base"},
                           {"value", AValue}}));
}

TTimes Measure(TMcpClient& AClient, const TScratchFolder& AFolder, int AUnits)
{
    const auto name = fmt::format("Big{}", AUnits);
    const auto program = WriteProject(AFolder, name, AUnits);
    const auto open = Milliseconds([&] { Open(AClient, program); });
    int change = 0;
    const auto setOption = [&] { SetDefines(AClient, name, fmt::format("CHANGE{}", change++)); };
    return {open, MedianMilliseconds(setOption, 3)};
}

/// A user's round on a real project: open it, change an option, add units, remove others and save. Each project has
/// a workbench of its own, so that the other project's tree costs nothing.
class TFileRound
{
public:
    TFileRound(const TScratchFolder& AFolder, int AUnits)
        : FFolder(AFolder), FName(fmt::format("Edit{}", AUnits)), FProgram(WriteProject(AFolder, FName, AUnits, true)),
          FRemoved(AUnits / 2)
    {}

    void Open() { ::Open(FClient, FProgram); }
    void SetOption() { ::SetDefines(FClient, FName, "CHANGED"); }
    void Add()
    {
        const auto unit = fmt::format("Added{}", FAdded++);
        const auto path = FFolder.Write(fmt::format("{}/src/{}.pas", FName, unit), PlainUnit(unit));
        Succeed(FClient, "project_add_file", TJson::Object({{"path", path}, {"project", FName}}));
    }
    void Remove()
    {
        const auto path = fmt::format("{}/{}/src/Unit{:05}.pas", FFolder.Path(), FName, FRemoved++);
        Succeed(FClient, "project_remove_file", TJson::Object({{"path", path}, {"project", FName}}));
    }
    void Save() { Succeed(FClient, "editor_save_all"); }

private:
    const TScratchFolder& FFolder;
    std::string FName;
    std::string FProgram;
    TChildWorkbench FWorkbench;
    TMcpClient FClient{FWorkbench.Port()};
    int FAdded = 0;
    int FRemoved;
};

/// The two rounds take turns at each step, so that a machine that gets busier meanwhile slows both alike.
void CompareFileRounds(const TScratchFolder& AFolder)
{
    TFileRound fewer(AFolder, 1'000);
    TFileRound more(AFolder, 3'000);
    const auto report = [](std::string_view ALabel, const std::pair<double, double>& ATimes) {
        // Three times the units may cost at most four and a half times as much.
        ReportAtMost({ALabel, ATimes.second}, 4.5, {"1,000 units", ATimes.first});
    };
    report("project_open: 3,000 real units", MedianMillisecondsInTurns([&] { fewer.Open(); }, [&] { more.Open(); }, 1));
    report("project_set_options: 3,000 real units",
           MedianMillisecondsInTurns([&] { fewer.SetOption(); }, [&] { more.SetOption(); }, 1));
    report("project_add_file: 3,000 real units",
           MedianMillisecondsInTurns([&] { fewer.Add(); }, [&] { more.Add(); }, 7));
    report("project_remove_file: 3,000 real units",
           MedianMillisecondsInTurns([&] { fewer.Remove(); }, [&] { more.Remove(); }, 7));
    report("editor_save_all: 3,000 real units",
           MedianMillisecondsInTurns([&] { fewer.Save(); }, [&] { more.Save(); }, 1));
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TScratchFolder folder;
    const TChildWorkbench workbench;
    TMcpClient client(workbench.Port());
    const auto small = Measure(client, folder, 2'000);
    const auto large = Measure(client, folder, 20'000);
    // Ten times the units may cost at most fifteen times as much.
    ReportAtMost({"project_open: 20,000 units", large.Open}, 15, {"2,000 units", small.Open});
    ReportAtMost({"project_set_options: 20,000 units", large.Option}, 15, {"2,000 units", small.Option});

    CompareFileRounds(folder);
}
