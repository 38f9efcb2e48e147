// The rule sets, each for a document that is a JSON object and a site at its root. Private to the validation.
#pragma once

#include "sbom/engine/validation/FindingSite.h"

namespace Kelm::Sbom {

void CheckCycloneDxDocument(const TFindingSite& ARoot, const TJson& ADocument);
void CheckBsiDocument(const TFindingSite& ARoot, const TJson& ADocument);
void CheckCisaDocument(const TFindingSite& ARoot, const TJson& ADocument);

} // namespace Kelm::Sbom
