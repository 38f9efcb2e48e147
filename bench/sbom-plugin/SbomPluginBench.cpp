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
#include <functional>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

constexpr int ReleaseRuns = 30;
constexpr int DebugRuns = 80;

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

/// The builds of one configuration in both workbenches, round by round.
struct TRounds
{
    std::vector<double> With, Without;

    /// Over pairs of rounds in both orders, the median of the mean difference within a pair: the second build of a
    /// round takes longer than the first, whichever workbench runs it.
    double Cost() const
    {
        std::vector<double> costs;
        for (size_t pair = 0; pair + 1 < With.size(); pair += 2)
            costs.push_back((With[pair] - Without[pair] + With[pair + 1] - Without[pair + 1]) / 2);
        return Median(std::move(costs));
    }
};

/// Taking turns, so that a machine that gets busier slows both alike; AAfterRound measures the yardstick in the same
/// rounds.
TRounds BuildInTurns(
    TBench& AWith, TBench& AWithout, std::string_view AConfiguration, int ARuns,
    const std::function<void()>& AAfterRound = [] {})
{
    TRounds rounds;
    for (int run = 0; run < ARuns; ++run) {
        std::array<TBench*, 2> order{&AWith, &AWithout};
        if (run % 2 == 1)
            std::swap(order[0], order[1]);
        for (auto* bench : order)
            (bench == &AWith ? rounds.With : rounds.Without).push_back(bench->Time(AConfiguration));
        AAfterRound();
    }
    return rounds;
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    TBench with(true);
    TBench without(false, with.Example().SecondProject());
    const auto& example = with.Example();
    // A build varies from run to run by more than the plug-in adds to it, and a Debug build costs the plug-in well
    // under a millisecond of some 190 ms: hence the pairs of rounds, and more of them than elsewhere. The Debug
    // builds have rounds of their own, so that the SBOM of a Release build weighs on none of them.
    std::vector<double> kelmsbom;
    const auto release = BuildInTurns(with, without, "Release", ReleaseRuns, [&] {
        kelmsbom.push_back(Milliseconds([&] {
            const auto result = RunAndCapture(
                {BinPath("kelmsbom"), {"-project=" + example.SecondProject(), "-platform=Linux64", "-config=Release"}});
            if (!result.Succeeded())
                throw Exception(result.Output);
        }));
    });
    if (!FileExists(example.Path("InvoiceTests/Linux64/Release/InvoiceTests.cdx.json")))
        throw Exception("The Release build wrote no SBOM");
    const auto debug = BuildInTurns(with, without, "Debug", DebugRuns);
    fmt::print("project_compile of InvoiceTests, Linux64, mode build: Release {:.0f} ms with the plug-in, {:.0f} ms "
               "without; Debug {:.0f} ms with, {:.0f} ms without\n",
               Median(release.With), Median(release.Without), Median(debug.With), Median(debug.Without));
    ReportAtMost({"SBOM added to a Release build", release.Cost()}, 1.2,
                 {"kelmsbom for the same build", Median(kelmsbom)});
    ReportLimit({"plug-in's cost on a Debug build", debug.Cost()}, 5, "ms");
}
