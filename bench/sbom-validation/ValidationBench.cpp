// kelmsbom against a schema check in Node, and how its time grows with the SBOM. Needs `npm ci` in tests/peers.
#include "bench/sbom-support/LargeSbom.h"
#include "bench/sbom-support/ProcessCost.h"
#include "bench/support/Bench.h"

#include <algorithm>

using namespace Kelm;
using namespace Kelm::Bench;

namespace {

TProcessCost Validate(const std::string& AFile, const std::string& AProfile)
{
    // The sample names no creators, so the stricter profiles report errors for every component.
    const int exitCode = AProfile == "cyclonedx" ? 0 : 2;
    return MeasureProcess({Testing::BinPath("kelmsbom"), "-validate=" + AFile, "-profile=" + AProfile}, exitCode, 1);
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TSbomSizes sboms;
    // Taking turns, so that a machine that gets busier meanwhile slows both alike; our run is short enough for a busy
    // machine to stretch most of five samples, so the median is taken of more.
    constexpr int Runs = 11;
    double peakMiB = 0;
    const auto [ours, node] = MedianMillisecondsInTurns(
        [&] { peakMiB = std::max(peakMiB, Validate(sboms.Small, "cyclonedx").PeakMiB); },
        [&] {
            MeasureProcess(
                {Testing::NodeProgram(), Testing::SourcePath("tests/peers/cyclonedx-schema-check.mjs"), sboms.Small}, 0,
                1);
        },
        Runs);
    ReportAtMost({"validate 10,000 components", ours}, 0.2, {"Node with Ajv", node});
    ReportLimit({"peak memory", peakMiB}, 100, "MiB");

    for (const std::string profile : {"cyclonedx", "bsi", "cisa-2026"})
        sboms.ReportGrowth(profile, [&](const std::string& AFile) { Validate(AFile, profile); });
}
