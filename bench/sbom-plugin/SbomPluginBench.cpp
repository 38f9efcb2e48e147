// What the SBOM plug-in adds to project_compile: for the example's Release build the SBOM, against a kelmsbom run for
// the same project, platform and configuration; for a Debug build, which gets none, nothing worth measuring.
#include "bench/support/Bench.h"
#include "host/tests/support/HostInstallation.h"
#include "platform/mcp/testing/McpClient.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>

#include <array>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

constexpr int Runs = 15;
constexpr int DebugRuns = 40;

void Compile(TMcpClient& AClient, std::string_view AConfiguration)
{
    const auto reply = AClient.CallTool("project_compile", TJson::Object({{"project", "InvoiceTests"},
                                                                          {"platform", "Linux64"},
                                                                          {"configuration", AConfiguration},
                                                                          {"mode", "build"},
                                                                          {"includeMessages", false}}));
    if (!reply.Json()["success"].AsBool())
        throw Exception(reply.Text);
}

/// A workbench with a copy of the example of its own, which loads only the MCP plug-in, and the SBOM plug-in when
/// asked.
class TBench
{
public:
    /// ASettingsFrom is a project file that replaces the example's, so that both build with the same options.
    explicit TBench(bool AWithSbomPlugin, const std::string& ASettingsFrom = {})
        : FHost(AWithSbomPlugin ? std::vector<std::string>{"Kelm_McpPlugin", "Kelm_SBOMPlugin"}
                                : std::vector<std::string>{"Kelm_McpPlugin"}),
          FProgram(CopiedProgram(FHost))
    {
        if (!ASettingsFrom.empty())
            CopyFile(ASettingsFrom, FExample.SecondProject(), TIfExists::ieReplace);
        FWorkbench.emplace(TChildOptions{.Arguments = {FExample.Group()}, .Program = FProgram});
        FClient.emplace(FWorkbench->Port());
        if (AWithSbomPlugin) {
            const auto data = TJson::Object({{"enabled", true}, {"configurations", TJson::Array({"Release"})}});
            const auto reply =
                FClient->CallTool("sbom_set_config", TJson::Object({{"project", "InvoiceTests"}, {"data", data}}));
            if (!reply.Json()["saved"].AsBool())
                throw Exception(reply.Text);
        }
        // The first build of a configuration prepares its runtime units, and with the plug-in its MAP file.
        Compile(*FClient, "Release");
        Compile(*FClient, "Debug");
    }

    double Time(std::string_view AConfiguration)
    {
        return MedianMilliseconds([&] { Compile(*FClient, AConfiguration); }, 1);
    }

    const TExample& Example() const { return FExample; }

private:
    /// The program loads the host, and the host the plug-ins, that lie beside it.
    static std::string CopiedProgram(const THostInstallation& AHost)
    {
        const auto program = AHost.Path("kelm-workbench");
        CopyFile(BinPath("kelm-workbench"), program);
        return program;
    }

    const TExample FExample;
    const THostInstallation FHost;
    const std::string FProgram;
    std::optional<TChildWorkbench> FWorkbench;
    std::optional<TMcpClient> FClient;
};

} // namespace

void Kelm::Bench::RunBenchmark()
{
    TBench with(true);
    TBench without(false, with.Example().SecondProject());
    // Taking turns, so that a machine that gets busier slows both alike. A Debug build costs the plug-in well under a
    // millisecond of a build of some 190 ms that varies by more than that from run to run, and the second build of a
    // round takes longer than the first, whichever workbench runs it. So rounds come in pairs of both orders, and the
    // cost is the median over the pairs of the mean difference within a pair.
    std::vector<double> release[2], debug[2], debugDifference;
    for (int run = 0; run < DebugRuns; ++run) {
        std::array<TBench*, 2> order{&with, &without};
        if (run % 2 == 1)
            std::swap(order[0], order[1]);
        double debugTime[2] = {};
        for (auto* bench : order) {
            if (run < Runs)
                release[bench == &without].push_back(bench->Time("Release"));
            debugTime[bench == &without] = bench->Time("Debug");
            debug[bench == &without].push_back(debugTime[bench == &without]);
        }
        debugDifference.push_back(debugTime[0] - debugTime[1]);
    }
    std::vector<double> debugCost;
    for (size_t pair = 0; pair + 1 < debugDifference.size(); pair += 2)
        debugCost.push_back((debugDifference[pair] + debugDifference[pair + 1]) / 2);
    if (!FileExists(with.Example().Path("InvoiceTests/Linux64/Release/InvoiceTests.cdx.json")))
        throw Exception("The Release build wrote no SBOM");
    const auto& example = with.Example();
    const auto kelmsbom = MedianMilliseconds(
        [&] {
            const auto result = RunAndCapture(
                {BinPath("kelmsbom"), {"-project=" + example.SecondProject(), "-platform=Linux64", "-config=Release"}});
            if (!result.Succeeded())
                throw Exception(result.Output);
        },
        Runs);
    fmt::print("project_compile of InvoiceTests, Linux64, mode build: Release {:.0f} ms with the plug-in, {:.0f} ms "
               "without; Debug {:.0f} ms with, {:.0f} ms without\n",
               Median(release[0]), Median(release[1]), Median(debug[0]), Median(debug[1]));
    ReportAtMost({"SBOM added to a Release build", Median(release[0]) - Median(release[1])}, 1.2,
                 {"kelmsbom for the same build", kelmsbom});
    ReportLimit({"plug-in's cost on a Debug build", Median(debugCost)}, 5, "ms");
}
