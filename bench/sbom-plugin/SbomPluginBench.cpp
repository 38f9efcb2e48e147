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

constexpr int ReleaseRuns = 20;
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

/// Over pairs of rounds in both orders, the median of the mean difference within a pair: the second build of a round
/// takes longer than the first, whichever workbench runs it.
double CostOverPairs(const std::vector<double>& ADifferences)
{
    std::vector<double> costs;
    for (size_t pair = 0; pair + 1 < ADifferences.size(); pair += 2)
        costs.push_back((ADifferences[pair] + ADifferences[pair + 1]) / 2);
    return Median(std::move(costs));
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    TBench with(true);
    TBench without(false, with.Example().SecondProject());
    const auto& example = with.Example();
    const auto runKelmsbom = [&] {
        const auto result = RunAndCapture(
            {BinPath("kelmsbom"), {"-project=" + example.SecondProject(), "-platform=Linux64", "-config=Release"}});
        if (!result.Succeeded())
            throw Exception(result.Output);
    };
    // Taking turns, so that a machine that gets busier slows all alike: a build varies from run to run by more than
    // the plug-in adds to it, and a Debug build costs the plug-in well under a millisecond of some 190 ms. So the
    // rounds come in pairs of both orders, the kelmsbom run that the Release build's SBOM is held against takes its
    // turn in each of the first rounds, and each cost is a median over the pairs.
    std::vector<double> release[2], debug[2], releaseDifference, debugDifference, kelmsbom;
    for (int run = 0; run < DebugRuns; ++run) {
        std::array<TBench*, 2> order{&with, &without};
        if (run % 2 == 1)
            std::swap(order[0], order[1]);
        double releaseTime[2] = {}, debugTime[2] = {};
        for (auto* bench : order) {
            const int index = bench == &without;
            if (run < ReleaseRuns)
                release[index].push_back(releaseTime[index] = bench->Time("Release"));
            debug[index].push_back(debugTime[index] = bench->Time("Debug"));
        }
        if (run < ReleaseRuns) {
            releaseDifference.push_back(releaseTime[0] - releaseTime[1]);
            kelmsbom.push_back(Milliseconds(runKelmsbom));
        }
        debugDifference.push_back(debugTime[0] - debugTime[1]);
    }
    if (!FileExists(example.Path("InvoiceTests/Linux64/Release/InvoiceTests.cdx.json")))
        throw Exception("The Release build wrote no SBOM");
    fmt::print("project_compile of InvoiceTests, Linux64, mode build: Release {:.0f} ms with the plug-in, {:.0f} ms "
               "without; Debug {:.0f} ms with, {:.0f} ms without\n",
               Median(release[0]), Median(release[1]), Median(debug[0]), Median(debug[1]));
    ReportAtMost({"SBOM added to a Release build", CostOverPairs(releaseDifference)}, 1.2,
                 {"kelmsbom for the same build", Median(kelmsbom)});
    ReportLimit({"plug-in's cost on a Debug build", CostOverPairs(debugDifference)}, 5, "ms");
}
