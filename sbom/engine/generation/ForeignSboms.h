// Takes SBOMs that were written elsewhere into the document of a build.
#pragma once

#include "platform/runtime/Json.h"

namespace Kelm::Sbom {

class TGenerationGaps;
struct TScannedBuild;

/// First the components of each package's virtual SBOM, below that package. Then the external modules that the binary
/// imports or the settings name, embedded or as a link. An unusable SBOM becomes a warning and a gap.
void AddForeignSboms(TJson& ADocument, const TScannedBuild& ABuild, TGenerationGaps& AGaps);

} // namespace Kelm::Sbom
