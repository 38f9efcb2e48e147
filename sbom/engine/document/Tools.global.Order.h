// One defined order for the lists of a CycloneDX document that have none of their own, so that two builds of the same
// project give the same bytes. Any thread.
#pragma once

#include "platform/runtime/Json.h"

namespace Kelm::Sbom {

using TJsonSortKey = std::function<std::string(const TJson& AElement)>;

// By key ignoring case, then by exact key, then by the element's JSON text. A value that is no array stays as it is.
void SortJsonArray(TJson& AArray, const TJsonSortKey& AKey);
// By bom-ref, name and version, at every depth.
void SortCycloneDxComponents(TJson& AComponents);
// Components, compositions and dependencies.
void SortCycloneDxDocument(TJson& ARoot);

} // namespace Kelm::Sbom
