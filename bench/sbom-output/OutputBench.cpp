// How the time of kelmreport, as a whole process, grows with the SBOM.
#include "bench/sbom-support/LargeSbom.h"
#include "bench/sbom-support/ProcessCost.h"
#include "bench/support/Bench.h"

using namespace Kelm;
using namespace Kelm::Bench;

namespace {

double Convert(const std::string& AFile, const std::string& AFormat, int ARuns)
{
    return MeasureProcess({Testing::BinPath("kelmreport"), "-sbom=" + AFile, "-format=" + AFormat}, 0, ARuns)
        .Milliseconds;
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TSbomSizes sboms;
    for (const std::string format : {"spdx", "pdf"})
        sboms.ReportGrowth(
            format, [&](const std::string& AFile, int ARuns) { return Convert(AFile, format, ARuns); }, 1);
}
