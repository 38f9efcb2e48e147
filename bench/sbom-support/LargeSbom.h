// SBOMs of any size for the benchmarks: valid CycloneDX 1.7, about 600 bytes a component.
#pragma once

#include "tests/support/TestSupport.h"

#include <functional>
#include <string>

namespace Kelm::Bench {

// Streams the file, so that the benchmark's own memory stays small.
void WriteLargeSbom(const std::string& APath, int AComponents);

/// A scratch folder that is also the user's folders, with an SBOM of 10,000 components and one of 100,000.
class TSbomSizes
{
public:
    TSbomSizes();

    /// Reports how the time of the large SBOM grows against the small one's; ten times the components may take 15
    /// times as long. ARun handles one file once; each file is handled ARuns times, in turns with the other.
    void ReportGrowth(const std::string& AWhat, const std::function<void(const std::string&)>& ARun,
                      int ARuns = 3) const;

private:
    Testing::TScratchFolder FFolder;

public:
    const std::string Small = FFolder.Path("small.cdx.json");
    const std::string Large = FFolder.Path("large.cdx.json");
};

} // namespace Kelm::Bench
