// How the cost of opening a project, and of one change of its options, grows with the number of its units.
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

/// A program that uses the units, each in its own file, as the IDE writes it.
std::string ProgramWith(const std::string& AName, int AUnits)
{
    return fmt::format("program {};\r\n\r\nuses\r\n  SysUtils{};\r\n\r\n{{$R *.res}}\r\n\r\nbegin\r\nend.\r\n", AName,
                       UsesEntries(AUnits));
}

/// The .dproj that goes with it: one reference per unit, and the configurations an option is written to.
std::string ProjectFileWith(const std::string& AName, int AUnits)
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
    return text + UnitReferences(AUnits) +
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

TTimes Measure(TMcpClient& AClient, const TScratchFolder& AFolder, int AUnits)
{
    const auto name = fmt::format("Big{}", AUnits);
    AFolder.Write(name + "/" + name + ".dproj", ProjectFileWith(name, AUnits));
    const auto program = AFolder.Write(name + "/" + name + ".dpr", ProgramWith(name, AUnits));
    const auto open = Milliseconds([&] {
        Succeed(AClient, "project_open", TJson::Object({{"path", program}, {"newGroup", false}}));
    });
    int change = 0;
    const auto setOption = [&] {
        Succeed(AClient, "project_set_options",
                TJson::Object({{"project", name},
                               {"option", "defines"},
                               {"mode", "replace"},
                               {"config", "Base"},
                               {"value", fmt::format("CHANGE{}", change++)}}));
    };
    return {open, MedianMilliseconds(setOption, 3)};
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
}
