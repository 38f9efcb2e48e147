// The build-data file beside the binary records all that the scan found, also what the SBOM leaves out. The report and
// the IDE's views read it.
#pragma once

namespace Kelm::Sbom {

struct TScannedBuild;

/// A failure is logged and leaves the former file as it was.
void SaveDataFile(const TScannedBuild& ABuild);

} // namespace Kelm::Sbom
