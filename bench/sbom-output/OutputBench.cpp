// How the time of kelmreport, as a whole process, grows with the SBOM.
#include "bench/sbom-support/LargeSbom.h"
#include "bench/sbom-support/ProcessCost.h"
#include "bench/support/Bench.h"

using namespace Kelm;
using namespace Kelm::Bench;

namespace {

void Convert(const std::string& AFile, const std::string& AFormat)
{
    MeasureProcess({Testing::BinPath("kelmreport"), "-sbom=" + AFile, "-format=" + AFormat}, 0, 1);
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TSbomSizes sboms;
    for (const std::string format : {"spdx", "pdf"})
        sboms.ReportGrowth(format, [&](const std::string& AFile) { Convert(AFile, format); });
}
