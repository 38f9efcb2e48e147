// What the built product is called, which version it has and whose it is.
#pragma once

#include "sbom/engine/detection/paths/ProjectContext.h"
#include "sbom/engine/project/Tool.ProjectSettings.h"

namespace Kelm::Sbom {

struct TBuiltProduct
{
    TProjectContext Project;
    std::string Binary;
};

/// From the binary's version resource, or from the project's version keys when it has none; the settings may override
/// each value. The time stamp is left to the caller.
TSBOMMetadata ReadProductMetadata(const TBuiltProduct& AProduct, const TSBOMGenerationSettings& ASettings);

} // namespace Kelm::Sbom
