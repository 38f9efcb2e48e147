// A whole kelmsbom run, PDF included, against merely hashing the binary and counting the lines of the other inputs.
#include "bench/sbom-support/ProcessCost.h"
#include "bench/support/Bench.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Hash.h"
#include "tests/support/TestSupport.h"

#include <fmt/core.h>

#include <algorithm>

using namespace Kelm;
using namespace Kelm::Bench;

namespace {

constexpr int UnitsPerPackage = 25;
constexpr int ClassesPerUnit = 8;
constexpr int MethodsPerClass = 5;
constexpr int BinaryMegabytes = 50;
constexpr int SmallRuns = 11;
constexpr int LargeRuns = 3;

std::string UnitName(int ANumber)
{
    return fmt::format("Lib{}.Unit{}", ANumber / UnitsPerPackage, ANumber);
}

/// About 350 lines, a third of them in the interface, which has to be read whole to find the second uses clause.
std::string UnitSource(int ANumber)
{
    std::string declarations;
    std::string bodies;
    for (int type = 0; type < ClassesPerUnit; ++type) {
        declarations += fmt::format("  TThing{} = class(TObject)\n  private\n    FCount: Integer;\n  public\n", type);
        for (int method = 0; method < MethodsPerClass; ++method) {
            declarations += fmt::format(
                "    {{ Says what it does. }}\n    function Step{}(const AName: string): Boolean;\n", method);
            bodies += fmt::format("function TThing{}.Step{}(const AName: string): Boolean;\nbegin\n  Inc(FCount);\n"
                                  "  Result := AName <> 'nothing';\nend;\n\n",
                                  type, method);
        }
        declarations += "  end;\n";
    }
    return fmt::format("unit {};\n\ninterface\n\nuses {}, Unit{};\n\ntype\n{}\nimplementation\n\nuses {};\n\n{}end.\n",
                       UnitName(ANumber), UnitName(ANumber / 2), ANumber / 3, declarations, UnitName(ANumber / 7),
                       bodies);
}

/// In the form of ld.lld, which is the larger one: two lines for each routine.
std::string MapLines(int ANumber)
{
    std::string lines;
    for (int routine = 0; routine < ClassesPerUnit * MethodsPerClass; ++routine)
        lines += fmt::format("{0:>16x} {0:>16x} {1:>8x} {2:>5}         obj/{3}.o:(.text.n_step{4})\n"
                             "{0:>16x} {0:>16x} {1:>8x} {2:>5}                 STEP{4}\n",
                             0x200000 + ANumber * 4096 + routine * 64, 64, 16, UnitName(ANumber), routine);
    return lines;
}

void WriteBuild(const Testing::TScratchFolder& AFolder, int AUnits)
{
    std::string searchPath;
    const auto map = AFolder.Write("App/App.map", "VMA LMA Size Align Out In Symbol\n");
    for (int unit = 0; unit < AUnits; ++unit) {
        const auto package = fmt::format("libs/Lib{}-1.0/src", unit / UnitsPerPackage);
        if (unit % UnitsPerPackage == 0)
            searchPath += "../" + package + ";";
        AFolder.Write(fmt::format("{}/{}.pas", package, UnitName(unit)), UnitSource(unit));
        AppendFileBytes(map, MapLines(unit));
    }
    AFolder.Write("App/App.dproj", fmt::format(R"(<Project><PropertyGroup Condition="'$(Base)'!=''">
        <SBOM_Enabled>True</SBOM_Enabled><DCC_UnitSearchPath>{}</DCC_UnitSearchPath></PropertyGroup></Project>)",
                                               searchPath));

    const auto binary = AFolder.Write("App/App", Testing::ReadBytes("/bin/true"));
    for (int megabyte = 0; megabyte < BinaryMegabytes; ++megabyte)
        AppendFileBytes(binary, RandomBytes(1'000'000));
    SetFileModified(map, CurrentTime());
}

TProcessCost Generate(const Testing::TScratchFolder& AFolder)
{
    // "-strict" makes sure that every unit was found.
    return MeasureProcess(
        {Testing::BinPath("kelmsbom"), "-project=" + AFolder.Path("App/App.dproj"), "-platform=Linux64", "-strict"}, 0,
        1);
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const Testing::TScratchFolder small;
    Testing::UsePrivateUserFolders(small);
    WriteBuild(small, 5'000);
    // Taking turns, so that a machine that gets busier or quieter meanwhile slows both alike. On a busy machine the
    // ratio of a single round varies by a third, so there are more rounds than elsewhere.
    double peakMiB = 0;
    const auto generateSmall = [&] { peakMiB = std::max(peakMiB, Generate(small).PeakMiB); };
    const auto [ours, tools] = MedianMillisecondsInTurns(
        generateSmall,
        [&] {
            MeasureProcess({"env", "-C", small.Path(), "sh", "-c",
                            "sha256sum App/App && sha512sum App/App && wc -l libs/*/src/*.pas App/App.map"},
                           0, 1);
        },
        SmallRuns);
    ReportAtMost({"5,000 units in 200 packages", ours}, 1.2, {"sha256sum, sha512sum and wc", tools});
    ReportLimit({"peak memory", peakMiB}, 100, "MiB");

    const Testing::TScratchFolder large;
    WriteBuild(large, 50'000);
    const auto [ofLarge, ofSmall] = MedianMillisecondsInTurns([&] { Generate(large); }, generateSmall, LargeRuns);
    ReportAtMost({"50,000 units in 2,000 packages", ofLarge}, 15, {"5,000 units", ofSmall});
}
