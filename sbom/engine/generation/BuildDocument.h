// The CycloneDX 1.7 document of a build.
#pragma once

#include <string>

namespace Kelm::Sbom {

class TGenerationGaps;
struct TScannedBuild;

/// The text to store: sorted, and without credentials in its addresses. Settles the bom-refs of the build's packages
/// on the way.
std::string BuildSBOMJson(TScannedBuild& ABuild, TGenerationGaps& AGaps);

} // namespace Kelm::Sbom
