// How the time of kelmreport, as a whole process, grows with the SBOM.
#include "bench/sbom-support/LargeSbom.h"
#include "bench/sbom-support/ProcessCost.h"
#include "bench/support/Bench.h"
#include "tests/support/TestSupport.h"

#include <fmt/core.h>

using namespace Kelm;
using namespace Kelm::Bench;

int main()
{
    const Testing::TScratchFolder folder;
    Testing::UsePrivateUserFolders(folder);
    const auto small = folder.Path("small.cdx.json");
    const auto large = folder.Path("large.cdx.json");
    WriteLargeSbom(small, 10'000);
    WriteLargeSbom(large, 100'000);

    for (const std::string format : {"spdx", "pdf"}) {
        const auto measure = [&](const std::string& file, int runs) {
            return MeasureProcess({Testing::BinPath("kelmreport"), "-sbom=" + file, "-format=" + format}, 0, runs)
                .Milliseconds;
        };
        ReportAtMost({fmt::format("{}, 100,000 components", format), measure(large, 1)}, 15,
                     {"10,000 components", measure(small, 3)});
    }
}
